#include "design/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "run/combat/OpponentGiant.h"
#include "run/combat/OpponentManager.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelSceneDefault.h"
#include "services/BrelkInternal.h"
#include "services/DebugAdvertisementManager.h"
#include "services/DebugInterstitial.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"

namespace Gravik::Bot {

using Gravik::Games::PlayerController;
using Gravik::Games::PlayerVisual;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using Gravik::Opponents::Opponent;
using Platform::TouchPhase;
using Platform::Vec3;

namespace {

// How the bot plays. Distances are world units along the track ahead of the head.
constexpr double introLookSeconds = 0.4; // a person reads the intro before tapping
constexpr float fingerHeight = 0.3f;     // share of the screen height the finger holds
constexpr float edgeShare = 0.04f;       // the finger is lifted and put back before a screen edge
// How fast the finger can move: in game time, so that the bot plays the same at any frame rate.
constexpr float dragPerSecond = 1.2f;     // most screen widths the finger moves in a second
constexpr float obstacleLook = 14;        // an obstacle this close ahead is steered around
constexpr float obstacleClearance = 0.4f; // kept between the head's sphere and an obstacle
constexpr float shootLook = 45;           // opponents this close ahead are aimed at
constexpr float bulletReach = 2.5f;       // lateral gap at which aiming stops paying
constexpr float threatLook = 9;           // opponents this close ahead are about to touch the crowd
constexpr float threatGap = 1.8f;         // lateral gap at which they touch it
constexpr int choices = 25;               // lateral places weighed across the track
constexpr double secondsPerChoice = 1.0 / 30.0;

float HorizontalDistance2(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The players who do not look: a person reads the intro for this long, and the weave swings the
// head this share of the track either side of where it started, once a period.
constexpr double introLookLeast = 0.3, introLookMost = 0.9;
constexpr float weavePeriodLeast = 1.6f, weavePeriodMost = 3.2f;
constexpr float weaveSwingLeast = 0.25f, weaveSwingMost = 0.42f;
constexpr float weaveFingerMost = 0.42f; // screen widths either side of the middle

struct StyleNameEntry {
    Bot::Style style;
    const char* name;
};
constexpr StyleNameEntry styleNames[] = {{Bot::Style::Idle, "idle"},
                                         {Bot::Style::Hold, "hold"},
                                         {Bot::Style::Weave, "weave"},
                                         {Bot::Style::Play, "bot"}};

} // namespace

const char* Bot::StyleName(Style s) {
    for (const StyleNameEntry& e : styleNames)
        if (e.style == s) return e.name;
    return "bot";
}

bool Bot::ParseStyle(const std::string& name, Style& out) {
    for (const StyleNameEntry& e : styleNames)
        if (name == e.name) {
            out = e.style;
            return true;
        }
    return false;
}

Bot::Bot(Platform::Engine& e, Style s, std::uint32_t playerSeed) : engine(e), style(s) {
    if (style != Style::Play) {
        // A generator of its own: the game's draws stay what they would be with any player.
        std::mt19937 random(playerSeed);
        auto unit = [&random] {
            return static_cast<double>(random() - random.min()) / (random.max() - random.min());
        };
        introLook = introLookLeast + (introLookMost - introLookLeast) * unit();
        weavePeriod = weavePeriodLeast + (weavePeriodMost - weavePeriodLeast) * static_cast<float>(unit());
        weaveReach = weaveSwingLeast + (weaveSwingMost - weaveSwingLeast) * static_cast<float>(unit());
        weavePhase = unit() < 0.5 ? 0.0f : std::numbers::pi_v<float>;
    }
    track.reserve(1024);
    obstacles.reserve(64);
    allies.reserve(64);
    guards.reserve(64);
    // Before the touch list is built, so the finger counts from this very frame.
    hook = engine.AddHook(Platform::EngineStage::Input, Platform::HookOrder::InputTouches - 1,
                          [this] { OnInput(); });
}

Bot::~Bot() {
    hook.Reset();
}

void Bot::Press(float x, float y) {
    finger = {x, y};
    engine.Get<Platform::InputSystem>().FeedFinger(rawFingerId, TouchPhase::Began, x, y);
    down = true;
}

void Bot::Release() {
    if (!down) return;
    engine.Get<Platform::InputSystem>().FeedFinger(rawFingerId, TouchPhase::Ended, finger.x, finger.y);
    down = false;
}

Brelk::Internal::DebugAds::DebugInterstitial* Bot::ShownAd() const {
    using Brelk::Internal::DebugAds::DebugAdvertisementManager;
    auto* sdk = engine.TryGet<Brelk::Internal::BrelkInternal>();
    auto* network = sdk ? dynamic_cast<DebugAdvertisementManager*>(sdk->Advertisement().Adapter()) : nullptr;
    auto* ad = network ? network->Showing() : nullptr;
    return ad && ad->GetGameObject().ActiveInHierarchy() ? ad : nullptr;
}

bool Bot::CloseAd() {
    using Brelk::Internal::DebugAds::DebugInterstitial;
    using Brelk::Internal::DebugAds::HideButton;
    // The stand-in network knows the overlay it put up (one at a time); asking it spares a search
    // of the whole scene in every frame.
    DebugInterstitial* ad = ShownAd();
    if (!ad) {
        if (adFinger) Release();
        adFinger = false;
        return false;
    }
    // A tap lasts one frame; a finger held from play is lifted first.
    if (down) {
        Release();
        adFinger = false;
        return true;
    }
    HideButton* close = ad->GetHideButton();
    auto* rect = close ? close->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (!close || !rect || !close->Usable()) return true;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Press((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    adFinger = true;
    ++adsClosed;
    return true;
}

void Bot::OnInput() {
    if (CloseAd()) return;
    LevelSceneDefault* level = LevelSceneDefault::Instance();
    const LevelSceneBase::States state = level ? level->State() : LevelSceneBase::States::Load;
    const float screenWidth = static_cast<float>(engine.ScreenData().width);
    const float screenHeight = static_cast<float>(engine.ScreenData().height);
    if (state != LevelSceneBase::States::Intro) {
        introShownAt = -1;
        tapped = false;
    }
    if (state != LevelSceneBase::States::Intro && state != LevelSceneBase::States::Play) {
        Release();
        return;
    }
    if (state == LevelSceneBase::States::Intro) {
        // A tap lasts one frame: down, then up on the next.
        if (down) {
            Release();
            return;
        }
        if (tapped) return;
        auto* menus = Platform::FindObjectOfType<BrelkTools::Menus::MenuManager>();
        ::Menus::IntroSimple* intro = menus ? menus->MenuList().IntroSimple() : nullptr;
        // Without an intro screen the level starts play on its own.
        if (!intro || !intro->IsDisplayed()) return;
        const double now = engine.TimeData().unscaledTime;
        if (introShownAt < 0) introShownAt = now;
        if (now - introShownAt < (style == Style::Play ? introLookSeconds : introLook)) return;
        Press(screenWidth * 0.5f, screenHeight * fingerHeight);
        tapped = true;
        ++taps;
        return;
    }

    PlayerController* controller = level->PlayerController();
    if (style == Style::Idle || !controller || !level->Spline() || screenWidth <= 0) {
        Release();
        weaveStartedAt = -1;
        return;
    }
    const float factor = controller->inputDeltaFactorDefault > 0 ? controller->inputDeltaFactorDefault : 1.0f;
    if (style == Style::Hold || style == Style::Weave) {
        if (seenLevel.Get() != level) {
            seenLevel = level;
            weaveStartedAt = -1;
        }
        // The finger that started play stays down and never leaves the glass.
        if (!down) {
            Press(screenWidth * 0.5f, screenHeight * fingerHeight);
            weaveStartedAt = engine.TimeData().time;
            return;
        }
        if (style == Style::Weave) Weave(screenWidth, factor);
        return;
    }
    if (seenLevel.Get() != level) Look(*level);
    // The finger that started play stays down: from here on it is the hold that shoots.
    if (!down) {
        Press(screenWidth * 0.5f, screenHeight * fingerHeight);
        return;
    }
    const float delta = engine.TimeData().deltaTime;
    sinceChoice += delta;
    if (sinceChoice + 1e-6 >= secondsPerChoice) {
        sinceChoice = 0;
        goal = Choose(*level);
    }
    // The head goes where the drags since its last step point: drag by what is still missing.
    float drag = (goal - controller->XPositionTarget()) / factor * screenWidth;
    const float most = dragPerSecond * delta * screenWidth;
    drag = std::clamp(drag, -most, most);
    if (std::abs(drag) < 0.5f || !std::isfinite(drag)) return;
    const float x = finger.x + drag;
    if (x < edgeShare * screenWidth || x > (1 - edgeShare) * screenWidth) {
        // Out of room on the glass: lift the finger and put it back in the middle next frame.
        Release();
        ++regrabs;
        return;
    }
    finger.x = x;
    engine.Get<Platform::InputSystem>().FeedFinger(rawFingerId, TouchPhase::Moved, finger.x, finger.y);
}

void Bot::Weave(float screenWidth, float factor) {
    // The finger swings about the middle of the glass on a sine, whatever lies ahead.
    if (weaveStartedAt < 0) weaveStartedAt = engine.TimeData().time;
    const float t = static_cast<float>(engine.TimeData().time - weaveStartedAt);
    const float swing = std::min(weaveReach / factor, weaveFingerMost);
    const float x =
        screenWidth * (0.5f + swing * std::sin(2 * std::numbers::pi_v<float> * t / weavePeriod + weavePhase));
    if (std::abs(x - finger.x) < 0.5f || !std::isfinite(x)) return;
    finger.x = x;
    engine.Get<Platform::InputSystem>().FeedFinger(rawFingerId, TouchPhase::Moved, finger.x, finger.y);
}

void Bot::Look(LevelSceneDefault& level) {
    seenLevel = &level;
    track.clear();
    obstacles.clear();
    allies.clear();
    goal = 0.5f;
    sinceChoice = secondsPerChoice;
    Platform::Spline& spline = *level.Spline();
    Platform::Transform& frame = spline.GetTransform();
    width = level.SplineWidth() > 0 ? level.SplineWidth() : 1.0f;
    const float length = spline.Length();
    const int count = std::max(2, static_cast<int>(length / spacing) + 2);
    for (int i = 0; i < count; ++i) {
        Vec3 position, tangent;
        spline.Evaluate(spline.DistanceToParameter(static_cast<float>(i) * spacing), position, tangent);
        TrackSample s;
        s.position = frame.TransformPoint(position);
        s.forward = Platform::Math::SafeNormalize(frame.TransformDirection(tangent), Vec3(0, 0, 1));
        s.right = Platform::Math::SafeNormalize(glm::cross(Vec3(0, 1, 0), s.forward), Vec3(1, 0, 0));
        track.push_back(s);
    }

    // Obstacles: solid colliders on the layers the head is stopped by.
    const Platform::LayerMask mask = level.PlayerController()->collisionLayerMask;
    std::vector<Platform::Collider*> colliders;
    engine.FindObjectsOfType(colliders);
    for (Platform::Collider* collider : colliders) {
        if (collider->IsTrigger() || !collider->IsEnabled() ||
            !mask.Contains(collider->GetGameObject().Layer()))
            continue;
        Platform::Bounds bounds = collider->GetBounds();
        Placed at = Project(bounds.center, -1);
        const TrackSample& s =
            track[std::clamp(static_cast<std::size_t>(std::max(0.0f, at.distance / spacing)), std::size_t{0},
                             track.size() - 1)];
        auto across = [&](const Vec3& axis) {
            return std::abs(bounds.extents.x * axis.x) + std::abs(bounds.extents.y * axis.y) +
                   std::abs(bounds.extents.z * axis.z);
        };
        Obstacle o;
        o.distance = at.distance;
        o.lateral = at.lateral;
        o.halfLength = across(s.forward);
        o.halfLateral = across(s.right) / width;
        // The ground and walls beside the track are not in the way.
        if (o.halfLateral >= 0.95f || std::abs(o.lateral - 0.5f) > 0.5f + o.halfLateral) continue;
        obstacles.push_back(o);
    }

    std::vector<PlayerVisual*> visuals;
    engine.FindObjectsOfType(visuals);
    for (PlayerVisual* visual : visuals)
        if (visual->State() == PlayerVisual::States::InDanger) allies.emplace_back(visual);
}

Bot::Placed Bot::Project(const Vec3& point, float distanceHint) const {
    Placed out;
    if (track.empty()) return out;
    const int last = static_cast<int>(track.size()) - 1;
    int i = 0;
    if (distanceHint >= 0) {
        i = std::clamp(static_cast<int>(std::lround(distanceHint / spacing)), 0, last);
    } else {
        // No hint: the nearest sample of the whole track.
        float best = HorizontalDistance2(point, track[0].position);
        for (int k = 1; k <= last; ++k) {
            float d = HorizontalDistance2(point, track[static_cast<std::size_t>(k)].position);
            if (d < best) best = d, i = k;
        }
    }
    // Walk to the nearest sample from the hint (the track bends gently).
    float here = HorizontalDistance2(point, track[static_cast<std::size_t>(i)].position);
    for (int direction : {1, -1}) {
        while (i + direction >= 0 && i + direction <= last) {
            float next = HorizontalDistance2(point, track[static_cast<std::size_t>(i + direction)].position);
            if (next >= here) break;
            here = next;
            i += direction;
        }
    }
    const TrackSample& s = track[static_cast<std::size_t>(i)];
    Vec3 offset = point - s.position;
    out.distance =
        static_cast<float>(i) * spacing + std::clamp(glm::dot(offset, s.forward), -spacing, spacing);
    out.lateral = glm::dot(offset, s.right) / width + 0.5f;
    return out;
}

float Bot::Choose(LevelSceneDefault& level) {
    PlayerController& controller = *level.PlayerController();
    const float head = controller.OnSplineDistance();
    const Vec3 headPosition = controller.GetTransform().Position();
    const Vec3 headForward = controller.OnSplineForward();
    const float now = controller.XPositionTarget();
    const int crowd = controller.PlayerVisualCount();
    const float radius = controller.collisionRadius;
    const float margin = std::min(radius / width, 0.5f);

    std::array<float, choices> place{}, score{};
    std::array<int, choices> threats{};
    for (int i = 0; i < choices; ++i)
        place[static_cast<std::size_t>(i)] =
            margin + (1 - 2 * margin) * static_cast<float>(i) / static_cast<float>(choices - 1);

    for (const Obstacle& o : obstacles) {
        float ahead = o.distance - head;
        if (ahead + o.halfLength < -radius || ahead - o.halfLength > obstacleLook) continue;
        float reach = o.halfLateral + (radius + obstacleClearance) / width;
        for (int i = 0; i < choices; ++i)
            if (std::abs(place[static_cast<std::size_t>(i)] - o.lateral) < reach)
                score[static_cast<std::size_t>(i)] -= 1000;
    }

    guards.clear();
    for (const auto& ref : allies) {
        const PlayerVisual* ally = ref.Get();
        if (!ally || ally->State() != PlayerVisual::States::InDanger) continue;
        for (const auto& guard : ally->linkedOpponents)
            if (const Opponent* o = guard.Get(); o && o->State() != Opponent::States::Dead)
                guards.push_back(o);
    }

    if (Opponents::OpponentManager* manager = Opponents::OpponentManager::LiveInstance()) {
        for (const auto& ref : manager->Opponents()) {
            const Opponent* o = ref.Get();
            if (!o || o->State() == Opponent::States::Dead || !o->GetGameObject().ActiveInHierarchy())
                continue;
            const Vec3 position = o->GetTransform().Position();
            Placed at = Project(position, head + glm::dot(position - headPosition, headForward));
            float ahead = at.distance - head;
            if (ahead < -1 || ahead > shootLook) continue;
            bool guard = std::find(guards.begin(), guards.end(), o) != guards.end();
            float value = guard ? 40.0f : dynamic_cast<const Opponents::OpponentGiant*>(o) ? 12.0f : 6.0f;
            for (int i = 0; i < choices; ++i) {
                auto k = static_cast<std::size_t>(i);
                float gap = std::abs(place[k] - at.lateral) * width;
                if (ahead > 3) score[k] += value * std::max(0.0f, 1 - gap / bulletReach) * (1 - ahead / 60);
                if (ahead < threatLook && gap < threatGap) ++threats[k];
            }
        }
    }

    int best = 0;
    for (int i = 0; i < choices; ++i) {
        auto k = static_cast<std::size_t>(i);
        score[k] -= 12.0f * static_cast<float>(threats[k]);
        if (threats[k] >= crowd) score[k] -= 400;
        // Moving costs a little, so the head does not wander for nothing; the middle is safest.
        score[k] -= 0.8f * std::abs(place[k] - now) * width + 0.2f * std::abs(place[k] - 0.5f) * width;
        if (score[k] > score[static_cast<std::size_t>(best)]) best = i;
    }
    return place[static_cast<std::size_t>(best)];
}

} // namespace Gravik::Bot
