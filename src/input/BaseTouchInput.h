#pragma once

#include "input/FingerTouch.h"
#include "platform/engine/Component.h"

namespace BrelkTools::TouchInput {

/// Base of components that react to the touch manager: while enabled, OnDown follows
/// OnTouchDown, OnHeld OnTouchHeld, OnUp OnTouchUp and OnTap OnTap. The handlers do nothing here.
class BaseTouchInput : public Platform::Behaviour {
    GRAVIK_OBJECT(BaseTouchInput, Platform::Behaviour)

public:
    virtual void OnDown(const FingerTouch& finger);
    virtual void OnHeld(const FingerTouch& finger);
    virtual void OnUp(const FingerTouch& finger);
    virtual void OnTap(const FingerTouch& finger);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }

protected:
    BaseTouchInput() = default;
};

} // namespace BrelkTools::TouchInput
