/*
 * Drives the fight screen's display and its pooled tap marks. Callers push in mode, life values,
 * names and taps; the gauge result goes back through a callback. Every mark, from a caller or from
 * the demonstration loop in Update, is made by Tap::Pop, which clones a template, animates the
 * clone and schedules its return. The tuto flag keeps that loop running until DisplayTap clears
 * it.
 */
#include "ui/MiniGameFight.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/tween/Tweens.h"
#include "presentation/NimbTime.h"
#include "ui/Body.h"

namespace Menus::MiniGameFights {

using namespace Platform;

GRAVIK_REGISTER(Tap, "Menus.MiniGameFights.Tap")

Tap* Tap::Pop(const Vec3& position) {
    Tap* copy = Clone();
    if (!copy) return nullptr;
    Transform& t = copy->GetTransform();
    t.SetPosition(position);
    t.SetLocalRotation(Math::AngleAxis(copy->rotationRange.Random(), Axis::forward));
    const float duration = std::max(0.0f, copy->durationRange.Random());
    // Clones are reused from a pool, so one may still carry tweens from its last use; left
    // running, they could disturb the new ones or return the mark early.
    copy->fade.Kill();
    copy->grow.Kill();
    copy->back.Kill();
    if (CanvasGroup* group = copy->canvasGroup.Get()) {
        group->SetAlpha(0);
        copy->fade = Tweens::Fade(*group, 1.0f, duration).SetEase(copy->alphaAnimationCurve);
    }
    // The grow tween starts from the current scale, so a reused mark has to be reset first.
    t.SetLocalScale(Vec3(0));
    copy->grow =
        Tweens::Scale(t, Vec3(copy->scaleRange.Random()), duration).SetEase(copy->scaleAnimationCurve);
    // The lambda holds a raw pointer, so the call is linked to the clone and also killed in
    // OnDestroy.
    copy->back = Tweens::DelayedCall(
                     duration, [copy] { copy->Unclone(); }, true)
                     .SetLink(copy);
    return copy;
}

void Tap::OnDestroy() {
    fade.Kill();
    grow.Kill();
    back.Kill();
    Base::OnDestroy();
}

} // namespace Menus::MiniGameFights

namespace Menus {

using namespace Platform;
using MiniGameFights::Tap;
using TapTimingGames::Case;

GRAVIK_REGISTER(MiniGameFight, "Menus.MiniGameFight")

namespace {
// Scene files drive the screen with these: a show event picks the mode, a full-screen button
// stops the gauge (the result goes to the log, as no fight runs behind a staged screen).
const bool sceneMethods = [] {
    SceneMethods::Register<MiniGameFight>("SetModeFight",
                                          [](MiniGameFight& m) { m.SetMode(MiniGameFight::Modes::Fight); });
    SceneMethods::Register<MiniGameFight>("SetModeDash",
                                          [](MiniGameFight& m) { m.SetMode(MiniGameFight::Modes::Dash); });
    SceneMethods::Register<MiniGameFight>("TapOnTapTimingGame", [](MiniGameFight& m) {
        // Held as a Ref so that the callback can test whether the gauge still exists when it runs.
        Ref<TapTimingGames::TapTimingGame> game = m.tapTimingGame;
        m.TapOnTapTimingGame([game](float result) {
            // The multiplier the player sees on the zone, then the result handed on.
            const Case* zone = game ? game->CurrentCase() : nullptr;
            if (zone)
                Log::Message("Fight gauge stopped on x{} ({:.2f})", zone->multiplicator, result);
            else
                Log::Message("Fight gauge stopped outside the zones ({:.2f})", result);
        });
    });
    return true;
}();
} // namespace

Vec3 RandomScreenDirection() {
    return Math::AngleAxis(360.0f * Random::Value(), Axis::forward) * Axis::up;
}

// Dividing as float keeps the fraction: 75 gives 0.25. Outside 0 to 100 the result saturates, so
// -10 gives 1 and 150 gives 0.
float LostLifeFill(int value) {
    return 1.0f - std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
}

namespace {

void ShowLife(Text* text, RectTransform* bar, int value) {
    if (text) text->SetText(std::to_string(value));
    if (bar) bar->GetTransform().SetLocalScale(Vec3(LostLifeFill(value), 1, 1));
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

// Overwrites both life displays with 100, so a caller must feed its own values after the show has
// started.
void MiniGameFight::OnShowStart() {
    Menu::OnShowStart();
    UpdatePlayerLife(100);
    UpdateOpponentLife(100);
    if (Text* t = tutoText.Get()) t->GetGameObject().SetActive(true);
}

// Swaps the two HUDs and the call to action; only Dash starts the gauge. A value outside the enum
// changes nothing.
void MiniGameFight::SetMode(Modes mode) {
    const char* call = nullptr;
    switch (mode) {
    case Modes::Fight:
        SetActive(fightHud.Get(), true);
        SetActive(dashHud.Get(), false);
        call = "TAP TO ATTACK";
        break;
    case Modes::Dash:
        SetActive(fightHud.Get(), false);
        SetActive(dashHud.Get(), true);
        if (TapTimingGames::TapTimingGame* game = tapTimingGame.Get()) game->Play();
        call = "TAP TO DESTROY";
        break;
    default:
        return;
    }
    if (Text* t = tutoText.Get()) t->SetText(call);
}

void MiniGameFight::TapOnTapTimingGame(std::function<void(float)> callback) {
    TapTimingGames::TapTimingGame* game = tapTimingGame.Get();
    if (!game) {
        if (callback) callback(0);
        return;
    }
    // Stop is called even with an empty callback, so the gauge is still told to halt. A
    // multiplicator of 3 gives 0.6; 5 or more gives 1.
    game->Stop([callback = std::move(callback)](const Case* c) {
        if (!callback) return;
        callback(c ? std::clamp(static_cast<float>(c->multiplicator) / 5.0f, 0.0f, 1.0f) : 0.0f);
    });
}

void MiniGameFight::UpdatePlayerLife(int value) {
    ShowLife(playerLifeText.Get(), playerLifeRectTransform.Get(), value);
}

void MiniGameFight::UpdateOpponentLife(int value) {
    ShowLife(opponentLifeText.Get(), opponentLifeRectTransform.Get(), value);
}

void MiniGameFight::SetOpponentName(const std::string& name) {
    if (Text* t = opponentNameText.Get()) t->SetText(name);
}

// The position is a copy, so scattering does not move the caller's point.
void MiniGameFight::Pop(Tap* templ, Vec3 position, bool random, const NimbKit::Range& radius) {
    if (!templ) return;
    if (random) position += RandomScreenDirection() * radius.Random();
    templ->Pop(position);
}

void MiniGameFight::DisplayTap(const Vec3& position, bool random) {
    if (Text* t = tutoText.Get()) t->GetGameObject().SetActive(false);
    tuto = false;
    Pop(tap.Get(), position, random, randomTapRadiusRange);
}

void MiniGameFight::DisplayLoosePoint(const Vec3& position, bool random) {
    Pop(loosePoint.Get(), position, random, randomTapRadiusRange);
}

void MiniGameFight::Update() {
    // IsDisplayed also holds during the show and hide transitions, so demonstration marks keep
    // popping then.
    if (!tuto || !IsDisplayed()) return;
    const float now = NimbTime::Current();
    if (now < tutoTapNext) return;
    // Counted from now, not from the old deadline, so a long frame yields one mark instead of a
    // burst: at 10 s, a draw of 0.7 sets the next to 10.7.
    tutoTapNext = now + tutoTapEvery.Random();
    Transform* centre = tutoTapTransform.Get();
    if (Tap* templ = tap.Get()) {
        const Vec3 origin = centre ? centre->Position() : GetTransform().Position();
        templ->Pop(origin + RandomScreenDirection() * tutoTapRadiusRange.Random());
    }
}

} // namespace Menus
