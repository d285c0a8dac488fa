#pragma once

#include <functional>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace BrelkTools::Menus {
class Menu;
}

namespace BrelkTools::Menus::Transitions {

/// How a menu's body animates when it is shown or hidden: a shareable data asset, one asset may
/// play on many menus at once. Every tween starts from its start value at once, so the body jumps
/// to the start pose when Play is called.
class Transition : public Platform::Asset {
    GRAVIK_OBJECT(Transition, Platform::Asset)

public:
    /// Animates the menu's body and calls `callback` (when set) once the whole sequence finished.
    virtual void Play(Menu& menu, std::function<void()> callback) = 0;
    /// Puts the body at the start pose at once.
    virtual void SetToFrom(Menu& menu) = 0;
    /// Puts the body at the end pose at once.
    virtual void SetToTo(Menu& menu) = 0;

    /// The sequence the last Play started.
    Platform::Sequence playSequence;

    template <class V> void Reflect(V& v) { Platform::Asset::Reflect(v); }

protected:
    Transition() = default;
    /// A new sequence that calls `callback` when it completes, kept in playSequence.
    Platform::Sequence Begin(const std::function<void()>& callback);
};

/// Fades the body's group from `fadeFrom` to `fadeTo`.
class Fade final : public Transition {
    GRAVIK_OBJECT(Fade, Transition)

public:
    float duration = 0.25f;
    float fadeFrom = 0;
    float fadeTo = 1;
    Platform::Ease fadeEase = Platform::Ease::Linear;

    void Play(Menu& menu, std::function<void()> callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    template <class V> void Reflect(V& v) {
        Transition::Reflect(v);
        v("duration", duration);
        v("fadeFrom", fadeFrom);
        v("fadeTo", fadeTo);
        v("fadeEase", fadeEase);
    }
};

/// Moves the body (in units of its own size) while fading it; the fade starts at
/// `duration × fadeDelay` and lasts `duration × fadeDuration`.
class MoveFade final : public Transition {
    GRAVIK_OBJECT(MoveFade, Transition)

public:
    float duration = 0.25f;
    Platform::Vec2 moveFrom{1, 0};
    Platform::Vec2 moveTo{0, 0};
    Platform::Ease moveEase = Platform::Ease::Linear;
    float fadeFrom = 0;
    float fadeTo = 1;
    Platform::Ease fadeEase = Platform::Ease::Linear;
    float fadeDuration = 0.5f;
    float fadeDelay = 0;

    void Play(Menu& menu, std::function<void()> callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    template <class V> void Reflect(V& v) {
        Transition::Reflect(v);
        v("duration", duration);
        v("moveFrom", moveFrom);
        v("moveTo", moveTo);
        v("moveEase", moveEase);
        v("fadeFrom", fadeFrom);
        v("fadeTo", fadeTo);
        v("fadeEase", fadeEase);
        v("fadeDuration", fadeDuration);
        v("fadeDelay", fadeDelay);
    }
};

/// Scales the body uniformly while fading it (fade timing as MoveFade).
class ScaleFade final : public Transition {
    GRAVIK_OBJECT(ScaleFade, Transition)

public:
    float duration = 0.25f;
    float scaleFrom = 0;
    float scaleTo = 1;
    Platform::Ease scaleEase = Platform::Ease::OutBack;
    float fadeFrom = 0;
    float fadeTo = 1;
    Platform::Ease fadeEase = Platform::Ease::Linear;
    float fadeDuration = 0.5f;
    float fadeDelay = 0;

    void Play(Menu& menu, std::function<void()> callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    template <class V> void Reflect(V& v) {
        Transition::Reflect(v);
        v("duration", duration);
        v("scaleFrom", scaleFrom);
        v("scaleTo", scaleTo);
        v("scaleEase", scaleEase);
        v("fadeFrom", fadeFrom);
        v("fadeTo", fadeTo);
        v("fadeEase", fadeEase);
        v("fadeDuration", fadeDuration);
        v("fadeDelay", fadeDelay);
    }
};

/// Sets a parameter on the first active animator of the menu (its object or below), then waits
/// `duration` whatever the animation does.
class Animator final : public Transition {
    GRAVIK_OBJECT(Animator, Transition)

public:
    enum class ParameterTypes { Float, Int, Bool, Trigger };

    float duration = 0.25f;
    ParameterTypes parameterType = ParameterTypes::Trigger;
    std::string parameterName;
    float parameterValueFloat = 0;
    int parameterValueInt = 0;
    bool parameterValueBool = true;

    void Play(Menu& menu, std::function<void()> callback) override;
    void SetToFrom(Menu&) override {}
    void SetToTo(Menu&) override {}

    template <class V> void Reflect(V& v) {
        Transition::Reflect(v);
        v("duration", duration);
        v("parameterType", parameterType);
        v("parameterName", parameterName);
        v("parameterValueFloat", parameterValueFloat);
        v("parameterValueInt", parameterValueInt);
        v("parameterValueBool", parameterValueBool);
    }
};

/// Waits `duration`.
class Wait final : public Transition {
    GRAVIK_OBJECT(Wait, Transition)

public:
    float duration = 0.25f;

    void Play(Menu& menu, std::function<void()> callback) override;
    void SetToFrom(Menu&) override {}
    void SetToTo(Menu&) override {}

    template <class V> void Reflect(V& v) {
        Transition::Reflect(v);
        v("duration", duration);
    }
};

} // namespace BrelkTools::Menus::Transitions

GRAVIK_ENUM_NAMES(BrelkTools::Menus::Transitions::Animator::ParameterTypes,
                  {BrelkTools::Menus::Transitions::Animator::ParameterTypes::Float, "Float"},
                  {BrelkTools::Menus::Transitions::Animator::ParameterTypes::Int, "Int"},
                  {BrelkTools::Menus::Transitions::Animator::ParameterTypes::Bool, "Bool"},
                  {BrelkTools::Menus::Transitions::Animator::ParameterTypes::Trigger, "Trigger"});
