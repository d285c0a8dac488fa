#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::VirtualJoysticks {
class VirtualJoystick;
}

namespace BrelkTools::VirtualJoysticks::Skins {

/// The look of a virtual joystick, found by the joystick among its children. The joystick calls
/// `Initialize` once when it wakes, then the hooks as the stick is activated, touched, updated
/// (every frame while active), released and deactivated.
class Skin : public Platform::Behaviour {
    GRAVIK_OBJECT(Skin, Platform::Behaviour)

public:
    /// Stores the owner, then `OnInitialize`.
    void Initialize(VirtualJoystick& joystick);
    virtual void OnInitialize() {}
    virtual void OnActivate() {}
    virtual void OnDown() {}
    virtual void OnUpdate() {}
    virtual void OnUp() {}
    virtual void OnDeactivate() {}
    /// The rectangle that marks the stick's rest position, or null.
    virtual Platform::RectTransform* InitialPosition() { return nullptr; }

    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }

protected:
    Skin() = default;
    VirtualJoystick* Joystick() const;
    /// The world scale x of `rect`, 1 (with a warning) when it is zero or not finite, so sizes in
    /// pixels never divide by zero.
    static float SafeScaleX(const Platform::RectTransform& rect);
    /// Replaces the running display animation by a fade of `group` to `alpha`.
    void FadeTo(Platform::CanvasGroup* group, float alpha, float duration);

    Platform::Ref<VirtualJoystick> virtualJoystick;
    Platform::Tween displaySequence;
};

/// What the two built-in looks share: a base ring and a knob in one canvas group, shown only
/// while touched for `Default` and `Follow` sticks, faded in on touch and out on release. Not a
/// type of its own in scene files: they name `Default` or `Stretchy`.
class KnobSkin : public Skin {
public:
    void OnInitialize() override;
    void OnDown() override;
    void OnUp() override;
    void OnDeactivate() override;
    Platform::RectTransform* InitialPosition() override { return rootRectTransfrom.Get(); }
    void OnDestroy() override { displaySequence.Kill(); }

    /// The fields both looks save first, in this order; each look adds its own after them.
    template <class V> void Reflect(V& v) {
        Skin::Reflect(v);
        v("stickFactorRadius", stickFactorRadius);
        v("mainCanvasGroup", mainCanvasGroup);
        v("rootRectTransfrom", rootRectTransfrom);
        v("centerRectTransfrom", centerRectTransfrom);
        v("stickRectTransfrom", stickRectTransfrom);
    }

    /// Knob diameter as a fraction of the base diameter.
    float stickFactorRadius = 0.5f;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup;
    Platform::Ref<Platform::RectTransform> rootRectTransfrom;
    Platform::Ref<Platform::RectTransform> centerRectTransfrom;
    Platform::Ref<Platform::RectTransform> stickRectTransfrom;
    float displayAnimationDuration = 0.1f;

protected:
    KnobSkin() = default;
    bool ShowsOnlyWhileTouched() const;
    /// The ring's diameter in the centre rectangle's pixels (the movement radius at the screen's
    /// density, rounded); false without a joystick or a centre rectangle.
    bool BaseDiameter(int& diameter) const;
};

/// A base ring and a knob. `Default` and `Follow` sticks show only while touched.
class Default final : public KnobSkin {
    GRAVIK_OBJECT(Default, KnobSkin)

public:
    /// Where the knob stops: its centre on the ring (`Center`), its edge on the ring's outside
    /// (`EdgeOut`) or its edge on the ring's inside (`EdgeIn`).
    enum class LimitTypes { Center = 0, EdgeOut = 1, EdgeIn = 2 };

    void SetLimitType(LimitTypes type) { limitType = type; }

    void OnActivate() override;
    void OnUpdate() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("limitType", limitType);
        v("displayAnimationDuration", displayAnimationDuration);
    }

    LimitTypes limitType = LimitTypes::Center;
};

/// A knob that stretches from the base towards the finger.
class Stretchy final : public KnobSkin {
    GRAVIK_OBJECT(Stretchy, KnobSkin)

public:
    void OnActivate() override;
    void OnUpdate() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("displayAnimationDuration", displayAnimationDuration);
    }

    /// 1 ÷ stickFactorRadius, set on activation.
    float scaleFactor = 0;
};

} // namespace BrelkTools::VirtualJoysticks::Skins

GRAVIK_ENUM_NAMES(BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes,
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::Center, "Center"},
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::EdgeOut, "EdgeOut"},
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::EdgeIn, "EdgeIn"});
