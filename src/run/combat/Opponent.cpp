/*
 * Carries an opponent from its registration and place on the track to its death. Start sets the
 * state and subscribes a wake-up to the level's progression; the wake-up turns Idle into Moving,
 * and movement steps then act on that state. Shoot and Explode are the ways in for damage: they
 * refuse a dead opponent, call the kind's own handler and add haptics, sound and camera shake. The
 * kinds build their deaths from the shared steps here. Flash and Darken both write the rim colour,
 * so they share state that decides which of them owns it at a given moment.
 */
#include "run/combat/Opponent.h"

#include <cmath>
#include <unordered_set>

#include "cameras/Shake.h"
#include "game/Game.h"
#include "game/Setting.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "platform/spline/Spline.h"
#include "platform/tween/Tweens.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/OpponentManager.h"
#include "run/flow/RunLevel.h"
#include "services/GameSounds.h"
#include "services/HapticManager.h"

namespace Gravik::Opponents {

GRAVIK_REGISTER(Opponent)

using Platform::Log;

namespace {

// Null outside a running game: the camera shakes are then skipped, while Darken goes through
// SettingOrShipped below.
const NimbGame::Games::Setting* GameSetting() {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    return game ? game->GetSetting() : nullptr;
}

// Outside a running game (tests, tools) the shipped settings stand in; looked up once.
const NimbGame::Games::Setting* SettingOrShipped() {
    if (const NimbGame::Games::Setting* s = GameSetting()) return s;
    static Platform::Ref<NimbGame::Games::Setting> shipped;
    if (!shipped.Get()) {
        shipped = static_cast<NimbGame::Games::Setting*>(
            Platform::Resources::TryLoadObject("GameSetting", &NimbGame::Games::Setting::StaticType()));
    }
    return shipped.Get();
}

} // namespace

Interactables::InteractableOpponent* Opponent::GetInteractableOpponent() const {
    return interactableOpponent.Get();
}

void Opponent::SetInteractableOpponent(Interactables::InteractableOpponent* value) {
    interactableOpponent = value;
}

void Opponent::OnEnable() {
    if (OpponentManager* manager = OpponentManager::Instance()) manager->AddOpponent(*this);
    if (Platform::Animator* a = animator.Get())
        a->SetFloat("CycleOffset", Platform::Random::Range(0.0f, 1.0f));
    // Drawn anew on each enable. The default range is negative, so such opponents walk towards
    // lower z.
    movementSpeed = movementSpeedRange.Random();
}

void Opponent::OnDisable() {
    // The manager may already be gone when the whole scene goes down.
    if (OpponentManager* manager = OpponentManager::LiveInstance()) manager->RemoveOpponent(*this);
}

void Opponent::Start() {
    state = initialState;
    if (Platform::Animator* a = animator.Get()) {
        switch (state) {
        case States::Moving:
            a->SetTrigger("Move");
            a->SetFloat("Speed", 1);
            break;
        case States::Attacking:
            a->SetTrigger("Attack");
            break;
        // Idle uses the same trigger as Moving but with Speed 0; WakeUp later raises it to 1.
        case States::Idle:
            a->SetTrigger("Move");
            a->SetFloat("Speed", 0);
            break;
        case States::Dead:
            break;
        }
    }
    // Comes after the state is set, because WakeUp acts only on an opponent that is Idle.
    SubscribeToLevel();
}

void Opponent::PlaceOnTrack(Platform::Spline& track) {
    spline = &track;
    Platform::Transform& st = track.GetTransform();
    // The search runs in the track's local space, so the world position is converted first, and
    // the results are converted back to world space below.
    float t = track.NearestParameter(st.InverseTransformPoint(GetTransform().Position()));
    // Stored as a distance along the track, not as the spline's parameter, so that
    // SubscribeToLevel can subtract another distance from it.
    onSplinePosition = track.ParameterToDistance(t);
    Platform::Vec3 p, tangent;
    track.Evaluate(track.DistanceToParameter(onSplinePosition), p, tangent);
    bPosition = st.TransformPoint(p);
    bTangent = st.TransformDirection(tangent);
    // Where the track does not move (a single point) there is no tangent: look along world forward.
    bTangentRotation =
        Platform::Math::LookRotation(Platform::Math::SafeNormalize(bTangent, Platform::Vec3(0, 0, 1)));
}

Levels::RunLevel* Opponent::Level() const {
    return Levels::RunLevel::Of(GetGameObject());
}

void Opponent::SubscribeToLevel() {
    Levels::RunLevel* level = Level();
    if (!level) return;
    if (Platform::Spline* track = level->Spline()) PlaceOnTrack(*track);
    // A weak link: the controller may outlive this opponent (a group regenerated, a giant's
    // content destroyed), and then the event must do nothing.
    Platform::Ref<Opponent> self(this);
    // An opponent at distance 120 with movingWhenPlayerIsAt 50 subscribes at 70. The place on the
    // track must be taken first; on a level without a track, onSplinePosition keeps the value it
    // had.
    level->SubscribeProgressionEvent(onSplinePosition - movingWhenPlayerIsAt, [self] {
        if (Opponent* o = self.Get()) o->WakeUp();
    });
}

void Opponent::Haptic(bool medium) {
    if (Utils::HapticManager* haptics = Utils::HapticManager::Instance()) {
        if (medium)
            haptics->MediumImpact();
        else
            haptics->LightImpact();
    }
}

void Opponent::GiveScore() {
    if (Levels::RunLevel* level = Level()) level->EarnScore(scoreValue);
}

void Opponent::Darken() {
    const NimbGame::Games::Setting* s = SettingOrShipped();
    if (!s) return;
    // The order body, shadow, rim is shared by `to`, darkenFrom and darkenTo; index 2 is the rim
    // in the flash handling too.
    Utils::ColorableRenderer* bodies[3] = {&bodyColorableRenderer, &bodyColorableRendererShadow,
                                           &bodyColorableRendererRim};
    const Platform::Color to[3] = {s->DeathColor(), s->DeathColorShadow(), s->DeathColorRim()};
    for (int i = 0; i < 3; ++i) {
        darkenFrom[i] = bodies[i]->FirstColor();
        darkenTo[i] = to[i];
    }
    // A flash under way is no colour of the body's own: the fade starts from the one before it.
    if (flashing) darkenFrom[2] = flashRestore;
    // Stays set from here on, so a flash that ends later returns to the fade and not to the old
    // colour.
    darkening = true;
    Platform::Ref<Opponent> self(this);
    // The tween runs t from 0 to 1 over the setting's duration and is linked to this object. The
    // colours live in members, so the callback needs only the weak link.
    Platform::Tweens::Value(0.0f, 1.0f, s->DeathColorDuration(), [self](float t) {
        if (Opponent* o = self.Get()) o->ApplyDarken(t);
    }).SetLink(GetGameObject());
}

void Opponent::ApplyDarken(float t) {
    // Remembered even while a flash hides the rim's fade, because EndFlash needs to know how far
    // it has got.
    darkenAt = t;
    bodyColorableRenderer.SetColor(Platform::Color::Lerp(darkenFrom[0], darkenTo[0], t));
    bodyColorableRendererShadow.SetColor(Platform::Color::Lerp(darkenFrom[1], darkenTo[1], t));
    // The flash owns the rim while it lasts; writing here would wipe out the white.
    if (!flashing) bodyColorableRendererRim.SetColor(Platform::Color::Lerp(darkenFrom[2], darkenTo[2], t));
}

void Opponent::Flash() {
    if (bodyColorableRendererRim.IsEmpty()) return;
    // Saved only when no flash is under way. A second hit during a flash would otherwise store
    // white as the colour to return to.
    if (!flashing) flashRestore = bodyColorableRendererRim.FirstColor();
    flashing = true;
    bodyColorableRendererRim.SetColor(Platform::Color(1, 1, 1, 1));
    Platform::Ref<Opponent> self(this);
    Platform::Tweens::DelayedCall(flashDuration, [self] {
        if (Opponent* o = self.Get()) o->EndFlash();
    }).SetLink(GetGameObject());
}

void Opponent::EndFlash() {
    // Overlapping flashes each schedule a call. The first to arrive ends the flash, and one that
    // comes when none is running stops here.
    if (!flashing) return;
    flashing = false;
    // If the fade has reached 0.25 when the flash ends, the rim resumes a quarter of the way to
    // its death colour, in step with body and shadow.
    bodyColorableRendererRim.SetColor(darkening ? Platform::Color::Lerp(darkenFrom[2], darkenTo[2], darkenAt)
                                                : flashRestore);
}

void Opponent::WakeUp() {
    // The progression event can arrive after the opponent was killed or when it started in another
    // state; neither may be set moving by it.
    if (state != States::Idle) return;
    state = States::Moving;
    if (Platform::Animator* a = animator.Get()) {
        a->SetTrigger("Move");
        a->SetFloat("Speed", 1);
    }
}

void Opponent::OnPlayFixedUpdate(float fixedDelta) {
    if (state != States::Moving) return;
    Platform::Transform& t = GetTransform();
    Platform::Vec3 p = t.Position();
    // At a speed of -4 and a 0.02 s step, z falls by 0.08. Only z changes; the track is not
    // followed.
    p.z += movementSpeed * fixedDelta;
    t.SetPosition(p);
}

void Opponent::OnBecameVisible() {
    if (Platform::Animator* a = animator.Get()) a->SetEnabled(true);
    isVisible = true;
}

void Opponent::OnBecameInvisible() {
    if (Platform::Animator* a = animator.Get()) a->SetEnabled(false);
    isVisible = false;
}

void Opponent::Shoot() {
    if (state == States::Dead) return;
    // Comes before OnShoot: if the kind starts Darken there, the flash is already marked and the
    // fade takes its rim colour from flashRestore, not from white.
    Flash();
    OnShoot();
    Haptic(false);
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Hit);
    if (const NimbGame::Games::Setting* s = GameSetting())
        if (BrelkTools::CameraManager::Shake* shake = s->ShakeShootOpponent()) shake->Play();
}

void Opponent::Explode() {
    // Also keeps an opponent from dying twice when several crowd members touch it, once its kind
    // has run DeathSteps.
    if (state == States::Dead) return;
    OnExplode();
    Haptic(true);
    Gravik::Audio::GameSounds::Play(Gravik::Audio::GameSound::Explosion);
    if (const NimbGame::Games::Setting* s = GameSetting())
        if (BrelkTools::CameraManager::Shake* shake = s->ShakeExplodeOpponent()) shake->Play();
}

void Opponent::DeathSteps() {
    // Set before the objects are switched off, so a Shoot or Explode arriving from then on is
    // refused.
    state = States::Dead;
    if (Interactables::InteractableOpponent* i = interactableOpponent.Get()) i->SetActive(false);
    if (Platform::GameObject* go = triggerOpponentGameObject.Get()) go->SetActive(false);
}

void Opponent::Fall() {
    float angle = Platform::Random::Range(-45.0f, 45.0f);
    Platform::Vec3 back =
        Platform::Math::AngleAxis(angle, Platform::Vec3(0, 1, 0)) * Platform::Vec3(0, 0, -1);
    // Turns the world direction into the opponent's own frame. For one turned 180 degrees about y
    // and an angle of 0, world (0, 0, -1) becomes local (0, 0, 1), so it falls towards its own
    // front.
    Platform::Vec3 dir = glm::inverse(GetTransform().Rotation()) * back;
    dir.y = 0;
    // An opponent lying on its side has no horizontal backward: fall straight back.
    dir = Platform::Math::SafeNormalize(dir, Platform::Vec3(0, 0, -1));
    if (Platform::Animator* a = animator.Get()) {
        a->SetFloat("FallDirectionX", dir.x);
        // The animator's second axis is the horizontal z, not the height, which was set to 0
        // above.
        a->SetFloat("FallDirectionY", dir.z);
        a->SetTrigger("Fall");
    }
}

void Opponent::Release(const std::vector<Platform::Ref<Opponent>>& contained) {
    Platform::Transform* parent = GetTransform().Parent();
    for (const auto& ref : contained) {
        Opponent* o = ref.Get();
        if (!o) continue;
        // Moved out before being activated, so it no longer hangs below this opponent's object and
        // does not share its later deactivation or destruction.
        o->GetTransform().SetParent(parent, true);
        o->GetGameObject().SetActive(true);
    }
}

int Opponent::CountNotDead(const std::vector<Platform::Ref<Opponent>>& list, const Platform::Object& owner,
                           std::string_view ownerName) {
    // Shared by all callers and kept for the whole run; owners are told apart by instance id.
    static std::unordered_set<std::uint64_t> reported;
    int alive = 0;
    int unassigned = 0;
    for (const auto& ref : list) {
        // Separates an entry that was never assigned from one whose opponent has since been
        // destroyed. The latter is skipped without a warning.
        if (!ref.WasSet()) {
            ++unassigned;
            continue;
        }
        // For a list with one unassigned, one destroyed, one Dead and one Moving entry the result
        // is 1, and the warning counts 1.
        if (const Opponent* o = ref.Get(); o && o->State() != States::Dead) ++alive;
    }
    // The owner is recorded only when something is unassigned, so a call with a complete list does
    // not use up its single warning.
    if (unassigned > 0 && reported.insert(owner.InstanceId()).second)
        Log::Warning("{}: {} linked opponent entr{} unassigned; skipped", ownerName, unassigned,
                     unassigned == 1 ? "y is" : "ies are");
    return alive;
}

} // namespace Gravik::Opponents
