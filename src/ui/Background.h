#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/Menu.h"

namespace Menus {

/// The full-screen loading curtain with an animated icon. The first show can use a splash look
/// (`autoSplashScreen`): the splash colour and icon, until the first hide ends.
///
/// The animations advance by the game's frame step, at most `maxDelta` per frame, so a frame
/// hitch never jumps them. Their callbacks always come: an animation started while the curtain
/// is not active, or still running when it is switched off, jumps to its end pose and calls back
/// at once.
class Background final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(Background, BrelkTools::Menus::Menu)

public:
    using Callback = std::function<void()>;
    using LoopCallback = std::function<void(float)>;
    static constexpr float defaultMaxDelta = 0.05f;

    /// Counts the show; the splash look is on for this show only when it is the first one and
    /// `autoSplashScreen` is set. The loading panel starts transparent.
    void OnShowStart() override;
    /// The splash look ends with the first hide.
    void OnHideEnd() override;

    /// Splash colour and icon on, or the default colour with the splash icon off.
    void SetSplashScreen(bool value);
    /// Fades the loading panel in over `duration` seconds.
    void ShowLoadingPanel(float duration);
    /// Opaque curtain, icon at scale 0.
    void SetBackgroundShown();
    /// Transparent curtain, icon at scale 1.
    void SetBackgroundHidden();

    /// Steps once per frame: elapsed += min(maxDelta, frame step), `loopCallback(progress)` with
    /// progress = clamp(elapsed / duration, 0, 1); one step after progress 1, `callback`. A
    /// `maxDelta` of 0 or less (or not finite) uses defaultMaxDelta, with one warning; a negative
    /// or non-finite `duration` counts as 0. Returns the routine (null when it ended at once).
    Platform::RoutineHandle AnimationLoop(float duration, float maxDelta, LoopCallback loopCallback,
                                          Callback callback);
    /// Icon to `position` (world space) or its local origin; curtain alpha by fadeInCurve and icon
    /// scale by scaleInCurve over `duration`; then `callback`.
    void AnimateShowIcon(std::optional<Platform::Vec3> position, float duration, Callback callback);
    /// The same with fadeOutCurve and scaleOutCurve.
    void AnimateHideIcon(std::optional<Platform::Vec3> position, float duration, Callback callback);
    /// Icon at its origin and scale 0; curtain alpha by fadeInCurve only.
    void AnimateShowFade(float duration, Callback callback);
    /// The same with fadeOutCurve.
    void AnimateHideFade(float duration, Callback callback);

    int BackgroundShowCount() const { return backgroundShowCount; }
    /// Animations started and not yet called back.
    int RunningAnimations() const;

    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("maxDelta", maxDelta);
        v("iconRectTransform", iconRectTransform);
        v("backgroundCanvasGroup", backgroundCanvasGroup);
        v("fadeInCurve", fadeInCurve);
        v("fadeOutCurve", fadeOutCurve);
        v("scaleInCurve", scaleInCurve);
        v("scaleOutCurve", scaleOutCurve);
        v("autoSplashScreen", autoSplashScreen);
        v("backgroundShowCount", backgroundShowCount);
        v("iconSplashScreen", iconSplashScreen);
        v("backgroundImage", backgroundImage);
        v("backgroundColorSplashScreen", backgroundColorSplashScreen);
        v("backgroundColorDefault", backgroundColorDefault);
        v("loadingCanvasGroup", loadingCanvasGroup);
    }

    float maxDelta = defaultMaxDelta;
    Platform::Ref<Platform::RectTransform> iconRectTransform;
    Platform::Ref<Platform::CanvasGroup> backgroundCanvasGroup;
    Platform::Curve fadeInCurve = Platform::Curve::Linear(0, 0, 1, 1);
    Platform::Curve fadeOutCurve = Platform::Curve::Linear(0, 1, 1, 0);
    Platform::Curve scaleInCurve = Platform::Curve::Linear(0, 1, 1, 0);
    Platform::Curve scaleOutCurve = Platform::Curve::Linear(0, 0, 1, 1);
    bool autoSplashScreen = false;
    int backgroundShowCount = 0;
    Platform::Ref<Platform::Graphic> iconSplashScreen;
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Color backgroundColorSplashScreen = Platform::Color::White();
    Platform::Color backgroundColorDefault = Platform::Color::White();
    Platform::Ref<Platform::CanvasGroup> loadingCanvasGroup;

private:
    struct Loop {
        float duration = 0;
        float maxDelta = defaultMaxDelta;
        float elapsed = 0;
        LoopCallback loopCallback;
        Callback callback;
        bool finished = false;
    };
    Platform::Routine Run(std::shared_ptr<Loop> loop);
    static void Finish(Loop& loop);
    void PlaceIcon(std::optional<Platform::Vec3> position);
    void SetCurtainAlpha(float alpha);
    void SetIconScale(float scale);
    void Animate(std::optional<Platform::Vec3> position, bool iconPose, float duration,
                 const Platform::Curve* fade, const Platform::Curve* scale, Callback callback);

    std::vector<std::shared_ptr<Loop>> loops;
    Platform::Tween loadingTween;
};

} // namespace Menus
