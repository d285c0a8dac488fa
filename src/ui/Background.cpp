/*
 * Runs the menu backdrop: a curtain that fades, an icon that scales, a splash look for the first
 * showing and a loading panel. The Animate functions place the icon and hand a per-frame step to
 * AnimationLoop, which runs it as a routine on game time and calls back at the end. Running loops
 * are kept in a shared list so that disabling the component can finish them. The `finished` flag
 * is what makes a loop's callback run at most once, whichever path ends it.
 */
#include "ui/Background.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/NimbTime.h"
#include "ui/Body.h"

namespace Menus {

using namespace Platform;

GRAVIK_REGISTER(Background, "Menus.Background")

namespace {

/// The frame's game step: NimbTime's, or the engine's when the game clock is not running.
float FrameStep() {
    // A stopped clock, a negative step or NaN gives 0, so animations hold their place instead of
    // jumping or running backwards.
    const float d = NimbTime::Instance() ? NimbTime::Delta() : Time::DeltaTime();
    return std::isfinite(d) && d > 0 ? d : 0.0f;
}

} // namespace

void Background::OnShowStart() {
    Menu::OnShowStart();
    // The count before this showing decides: only the first showing, with autoSplashScreen on,
    // gets the splash look.
    const int shown = backgroundShowCount;
    ++backgroundShowCount;
    SetSplashScreen(shown == 0 && autoSplashScreen);
    if (CanvasGroup* loading = loadingCanvasGroup.Get()) {
        // A fade still running would raise the alpha again after the reset.
        loadingTween.Kill();
        loading->SetAlpha(0);
    }
}

void Background::OnHideEnd() {
    Menu::OnHideEnd();
    // A count of 1 means the first showing is the one ending, the only one that turned the splash
    // on by itself.
    if (backgroundShowCount == 1 && autoSplashScreen) SetSplashScreen(false);
}

void Background::SetSplashScreen(bool value) {
    if (Image* image = backgroundImage.Get())
        image->SetColor(value ? backgroundColorSplashScreen : backgroundColorDefault);
    if (Graphic* icon = iconSplashScreen.Get()) icon->GetGameObject().SetActive(value);
}

void Background::ShowLoadingPanel(float duration) {
    CanvasGroup* loading = loadingCanvasGroup.Get();
    if (!loading) return;
    loadingTween.Kill();
    // Negative and NaN durations both become 0. The panel stays up until the next OnShowStart
    // clears it.
    loadingTween = Tweens::Fade(*loading, 1.0f, std::max(0.0f, duration));
}

void Background::SetBackgroundShown() {
    SetIconScale(0);
    SetCurtainAlpha(1);
}

void Background::SetBackgroundHidden() {
    SetIconScale(1);
    SetCurtainAlpha(0);
}

// Finished loops stay in the list until the next AnimationLoop call, so the size alone would count
// too many.
int Background::RunningAnimations() const {
    return static_cast<int>(
        std::count_if(loops.begin(), loops.end(), [](const auto& l) { return !l->finished; }));
}

void Background::Finish(Loop& loop) {
    if (loop.finished) return;
    // Set before the callbacks run, so neither the routine nor a nested OnDisable can complete
    // this loop again.
    loop.finished = true;
    // Moved out first: a callback may start the next animation.
    LoopCallback step = std::move(loop.loopCallback);
    Callback done = std::move(loop.callback);
    if (step) step(1.0f);
    if (done) done();
}

// Takes the shared pointer by value, which keeps the loop alive in the coroutine even after it
// leaves the list. The end test comes before the step, so the final pose lasts a frame before the
// callback. With a duration of 0.25 and steps of 0.1, progress is 0.4, 0.8 and 1, and the callback
// follows on the next frame.
Routine Background::Run(std::shared_ptr<Loop> loop) {
    while (!loop->finished) {
        if (loop->elapsed > loop->duration) {
            // Marked and emptied before the callback, which may start another animation and so
            // drop this loop from the list.
            loop->finished = true;
            Callback done = std::move(loop->callback);
            loop->loopCallback = nullptr;
            if (done) done();
            co_return;
        }
        // The limit stops a long frame from skipping the animation: with a limit of 0.05, a 0.5
        // second hitch advances it by 0.05.
        loop->elapsed += std::min(loop->maxDelta, FrameStep());
        const float progress =
            loop->duration > 0 ? std::clamp(loop->elapsed / loop->duration, 0.0f, 1.0f) : 1.0f;
        if (loop->loopCallback) loop->loopCallback(progress);
        co_await Wait::NextFrame();
    }
}

RoutineHandle Background::AnimationLoop(float duration, float maxDeltaValue, LoopCallback loopCallback,
                                        Callback callback) {
    auto loop = std::make_shared<Loop>();
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("Background: animation duration {} is not usable; it ends at once", duration);
        duration = 0;
    }
    if (!std::isfinite(maxDeltaValue) || maxDeltaValue <= 0) {
        Log::Warning("Background: animation step limit {} is not positive; using {} s", maxDeltaValue,
                     defaultMaxDelta);
        maxDeltaValue = defaultMaxDelta;
    }
    loop->duration = duration;
    loop->maxDelta = maxDeltaValue;
    loop->loopCallback = std::move(loopCallback);
    loop->callback = std::move(callback);
    // Finished loops are dropped here, so the list stays as short as the animations in flight.
    std::erase_if(loops, [](const auto& l) { return l->finished; });
    if (!IsActiveAndEnabled()) {
        // Routines of an inactive component never run: jump to the end so the caller goes on.
        Finish(*loop);
        // The empty handle means there is nothing to wait for: the last step and the callback ran
        // before this return.
        return {};
    }
    // Listed so that OnDisable can finish it if the component is switched off midway.
    loops.push_back(loop);
    return StartRoutine(Run(loop));
}

void Background::OnDisable() {
    Menu::OnDisable();
    // The routines end with the component: callers waiting on them still get their callback.
    auto pending = std::move(loops);
    // The callbacks below may call AnimationLoop, which edits `loops`; iterating over the
    // moved-out list keeps that from disturbing this loop.
    loops.clear();
    // During destruction the callbacks are dropped without being called.
    if (GetGameObject().IsDestroying()) return;
    for (auto& loop : pending) Finish(*loop);
}

// A given position is in world space; without one the icon goes to its parent's origin.
void Background::PlaceIcon(std::optional<Vec3> position) {
    RectTransform* icon = iconRectTransform.Get();
    if (!icon) return;
    if (position)
        icon->GetTransform().SetPosition(*position);
    else
        icon->GetTransform().SetLocalPosition(Vec3(0));
}

void Background::SetCurtainAlpha(float alpha) {
    if (CanvasGroup* group = backgroundCanvasGroup.Get()) group->SetAlpha(alpha);
}

void Background::SetIconScale(float scale) {
    if (RectTransform* icon = iconRectTransform.Get()) icon->GetTransform().SetLocalScale(Vec3(scale));
}

// Without iconPose the position is ignored and the icon is centred at scale 0, leaving only the
// curtain visible. The step keeps the curve pointers, so the curves must outlive the animation; a
// null `scale` leaves the icon's size alone.
void Background::Animate(std::optional<Vec3> position, bool iconPose, float duration, const Curve* fade,
                         const Curve* scale, Callback callback) {
    if (iconPose) {
        PlaceIcon(position);
    } else {
        PlaceIcon(std::nullopt);
        SetIconScale(0);
    }
    AnimationLoop(
        duration, maxDelta,
        [this, fade, scale](float p) {
            SetCurtainAlpha(fade->Evaluate(p));
            if (scale) SetIconScale(scale->Evaluate(p));
        },
        std::move(callback));
}

void Background::AnimateShowIcon(std::optional<Vec3> position, float duration, Callback callback) {
    Animate(position, true, duration, &fadeInCurve, &scaleInCurve, std::move(callback));
}

void Background::AnimateHideIcon(std::optional<Vec3> position, float duration, Callback callback) {
    Animate(position, true, duration, &fadeOutCurve, &scaleOutCurve, std::move(callback));
}

void Background::AnimateShowFade(float duration, Callback callback) {
    Animate(std::nullopt, false, duration, &fadeInCurve, nullptr, std::move(callback));
}

void Background::AnimateHideFade(float duration, Callback callback) {
    Animate(std::nullopt, false, duration, &fadeOutCurve, nullptr, std::move(callback));
}

} // namespace Menus
