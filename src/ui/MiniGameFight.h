#pragma once

#include <functional>
#include <string>

#include "core/PrototypeOf.h"
#include "core/Range.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Menu.h"
#include "ui/TapTimingGame.h"

namespace Menus::MiniGameFights {

/// A mark that pops where the player taps: it fades and grows in over one drawn duration, then
/// goes back to its template's pool (after real time, whatever the time scale).
class Tap final : public BrelkTools::Core::DesignPatterns::Prototype<Tap> {
    GRAVIK_OBJECT(Tap, BrelkTools::Core::DesignPatterns::Prototype<Tap>)

public:
    /// Clones the template (or this mark's template) at `position`; returns the clone.
    Tap* Pop(const Platform::Vec3& position);

    void OnDestroy() override;

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    NimbKit::Range durationRange{1, 1.25f};
    NimbKit::Range scaleRange{1, 1.5f};
    NimbKit::Range rotationRange{-15, 15};
    Platform::Curve alphaAnimationCurve = Platform::Curve::Linear(0, 0, 1, 1);
    Platform::Curve scaleAnimationCurve = Platform::Curve::Linear(0, 0, 1, 1);

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("canvasGroup", canvasGroup);
        v("durationRange", durationRange);
        v("scaleRange", scaleRange);
        v("rotationRange", rotationRange);
        v("alphaAnimationCurve", alphaAnimationCurve);
        v("scaleAnimationCurve", scaleAnimationCurve);
    }

private:
    Platform::Tween fade;
    Platform::Tween grow;
    Platform::Tween back;
};

} // namespace Menus::MiniGameFights

namespace Menus {

/// The end-of-level fight screen: both sides' life, the opponent's name, a call to action, tap
/// marks, and in dash mode the tap-timing gauge. It decides nothing: a caller sets the mode,
/// forwards taps, feeds life values and reads the gauge.
class MiniGameFight final : public BrelkTools::Menus::Menu {
    GRAVIK_OBJECT(MiniGameFight, BrelkTools::Menus::Menu)

public:
    enum class Modes { Fight = 0, Dash = 1 };

    void SetMode(Modes mode);
    /// Stops the gauge and calls back with its zone's multiplier over 5, clamped to 0..1 (0 when
    /// the needle never reached a zone).
    void TapOnTapTimingGame(std::function<void(float)> callback);
    /// Life on a 0..100 scale: the text shows the value, the rectangle covers the lost part.
    void UpdatePlayerLife(int value);
    void UpdateOpponentLife(int value);
    void SetOpponentName(const std::string& name);
    /// Ends the demonstration taps and pops a mark at `position` (scattered with `random`).
    void DisplayTap(const Platform::Vec3& position, bool random = false);
    void DisplayLoosePoint(const Platform::Vec3& position, bool random = false);

    void OnShowStart() override;
    void Update() override;

    Platform::Ref<Platform::GameObject> fightHud;
    Platform::Ref<Platform::GameObject> dashHud;
    Platform::Ref<Platform::Text> playerLifeText;
    Platform::Ref<Platform::RectTransform> playerLifeRectTransform;
    Platform::Ref<Platform::Text> opponentLifeText;
    Platform::Ref<Platform::RectTransform> opponentLifeRectTransform;
    Platform::Ref<Platform::Text> opponentNameText;
    Platform::Ref<MiniGameFights::Tap> tap;
    Platform::Ref<MiniGameFights::Tap> loosePoint;
    NimbKit::Range randomTapRadiusRange{50, 150};
    Platform::Ref<Platform::Transform> tutoTapTransform;
    NimbKit::Range tutoTapRadiusRange{100, 250};
    NimbKit::Range tutoTapEvery{0.5f, 1};
    bool tuto = false;
    float tutoTapNext = 0;
    Platform::Ref<TapTimingGames::TapTimingGame> tapTimingGame;
    Platform::Ref<Platform::Text> tutoText;

    template <class V> void Reflect(V& v) {
        Menu::Reflect(v);
        v("fightHud", fightHud);
        v("dashHud", dashHud);
        v("playerLifeText", playerLifeText);
        v("playerLifeRectTransform", playerLifeRectTransform);
        v("opponentLifeText", opponentLifeText);
        v("opponentLifeRectTransform", opponentLifeRectTransform);
        v("opponentNameText", opponentNameText);
        v("tap", tap);
        v("loosePoint", loosePoint);
        v("randomTapRadiusRange", randomTapRadiusRange);
        v("tutoTapTransform", tutoTapTransform);
        v("tutoTapRadiusRange", tutoTapRadiusRange);
        v("tutoTapEvery", tutoTapEvery);
        v("tuto", tuto);
        v("tutoTapNext", tutoTapNext);
        v("tapTimingGame", tapTimingGame);
        v("tutoText", tutoText);
    }

private:
    static void Pop(MiniGameFights::Tap* templ, Platform::Vec3 position, bool random,
                    const NimbKit::Range& radius);
};

/// The on-screen direction a scattered mark goes: up turned by a random angle about forward.
Platform::Vec3 RandomScreenDirection();
/// The part of a life bar a value has lost: 1 - clamp(value / 100, 0, 1).
float LostLifeFill(int value);

} // namespace Menus
