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

/// A base ring and a knob. `Default` and `Follow` sticks show only while touched.
class Default final : public Skin {
    GRAVIK_OBJECT(Default, Skin)

public:
    /// Where the knob stops: its centre on the ring (`Center`), its edge on the ring's outside
    /// (`EdgeOut`) or its edge on the ring's inside (`EdgeIn`).
    enum class LimitTypes { Center = 0, EdgeOut = 1, EdgeIn = 2 };

    void SetLimitType(LimitTypes type) { limitType = type; }

    void OnInitialize() override;
    void OnActivate() override;
    void OnDown() override;
    void OnUpdate() override;
    void OnUp() override;
    void OnDeactivate() override;
    Platform::RectTransform* InitialPosition() override { return rootRectTransfrom.Get(); }
    void OnDestroy() override { displaySequence.Kill(); }

    template <class V> void Reflect(V& v) {
        Skin::Reflect(v);
        v("stickFactorRadius", stickFactorRadius);
        v("mainCanvasGroup", mainCanvasGroup);
        v("rootRectTransfrom", rootRectTransfrom);
        v("centerRectTransfrom", centerRectTransfrom);
        v("stickRectTransfrom", stickRectTransfrom);
        v("limitType", limitType);
        v("displayAnimationDuration", displayAnimationDuration);
    }

    /// Knob diameter as a fraction of the base diameter.
    float stickFactorRadius = 0.5f;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup;
    Platform::Ref<Platform::RectTransform> rootRectTransfrom;
    Platform::Ref<Platform::RectTransform> centerRectTransfrom;
    Platform::Ref<Platform::RectTransform> stickRectTransfrom;
    LimitTypes limitType = LimitTypes::Center;
    float displayAnimationDuration = 0.1f;

private:
    bool ShowsOnlyWhileTouched() const;
};

/// A knob that stretches from the base towards the finger.
class Stretchy final : public Skin {
    GRAVIK_OBJECT(Stretchy, Skin)

public:
    void OnInitialize() override;
    void OnActivate() override;
    void OnDown() override;
    void OnUpdate() override;
    void OnUp() override;
    void OnDeactivate() override;
    Platform::RectTransform* InitialPosition() override { return rootRectTransfrom.Get(); }
    void OnDestroy() override { displaySequence.Kill(); }

    template <class V> void Reflect(V& v) {
        Skin::Reflect(v);
        v("stickFactorRadius", stickFactorRadius);
        v("mainCanvasGroup", mainCanvasGroup);
        v("rootRectTransfrom", rootRectTransfrom);
        v("centerRectTransfrom", centerRectTransfrom);
        v("stickRectTransfrom", stickRectTransfrom);
        v("displayAnimationDuration", displayAnimationDuration);
    }

    float stickFactorRadius = 0.5f;
    /// 1 ÷ stickFactorRadius, set on activation.
    float scaleFactor = 0;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup;
    Platform::Ref<Platform::RectTransform> rootRectTransfrom;
    Platform::Ref<Platform::RectTransform> centerRectTransfrom;
    Platform::Ref<Platform::RectTransform> stickRectTransfrom;
    float displayAnimationDuration = 0.1f;

private:
    bool ShowsOnlyWhileTouched() const;
};

} // namespace BrelkTools::VirtualJoysticks::Skins

GRAVIK_ENUM_NAMES(BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes,
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::Center, "Center"},
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::EdgeOut, "EdgeOut"},
                  {BrelkTools::VirtualJoysticks::Skins::Default::LimitTypes::EdgeIn, "EdgeIn"});
