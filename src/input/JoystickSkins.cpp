/*
 * Draws a virtual joystick as a base ring and a knob. Activation computes pixel sizes from the
 * movement radius, and each update places the parts from the joystick's start and current
 * positions. Touch and release only fade the canvas group, and only for stick types that hide at
 * rest. Initialize must come first, because the hooks reach the joystick through the reference it
 * stores.
 */
#include "input/JoystickSkins.h"

#include <cmath>

#include "input/VirtualJoystick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::VirtualJoysticks::Skins {

using Platform::RectTransform;
using Platform::Vec2;
using Platform::Vec3;

GRAVIK_REGISTER(Skin)
GRAVIK_REGISTER(Default)
GRAVIK_REGISTER(Stretchy)

namespace {

void SetAlpha(Platform::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}
void PlaceAt(RectTransform* rect, Vec2 screen) {
    if (rect) rect->GetGameObject().GetTransform().SetPosition({screen.x, screen.y, 0});
}
void Resize(RectTransform* rect, float size) {
    if (rect) rect->SetSizeDelta({size, size});
}

} // namespace

void Skin::Initialize(VirtualJoystick& joystick) {
    // Stored before the hook runs, so OnInitialize can already use Joystick().
    virtualJoystick = &joystick;
    OnInitialize();
}

VirtualJoystick* Skin::Joystick() const {
    return virtualJoystick.Get();
}

float Skin::SafeScaleX(const RectTransform& rect) {
    const float scale = rect.GetGameObject().GetTransform().LossyScale().x;
    if (scale == 0 || !std::isfinite(scale)) {
        Platform::Log::Warning("Joystick skin: '{}' has a world scale x of {}, sizing it as if 1",
                               rect.GetGameObject().Name(), scale);
        return 1;
    }
    return scale;
}

void Skin::FadeTo(Platform::CanvasGroup* group, float alpha, float duration) {
    // Killed before the null check, so a running fade stops even when there is no new group to
    // fade.
    displaySequence.Kill();
    if (!group) return;
    displaySequence = Platform::Tweens::Fade(*group, alpha, duration);
}

bool KnobSkin::ShowsOnlyWhileTouched() const {
    VirtualJoystick* j = Joystick();
    return j && (j->JoystickType() == JoystickTypes::Default || j->JoystickType() == JoystickTypes::Follow);
}

void KnobSkin::OnInitialize() {
    // Stays invisible until OnActivate has sized the parts.
    SetAlpha(mainCanvasGroup.Get(), 0);
}
void KnobSkin::OnDeactivate() {
    // A fade still running would write its own alpha over the zero set next.
    displaySequence.Kill();
    SetAlpha(mainCanvasGroup.Get(), 0);
}

void KnobSkin::OnDown() {
    if (ShowsOnlyWhileTouched()) FadeTo(mainCanvasGroup.Get(), 1, displayAnimationDuration);
}
void KnobSkin::OnUp() {
    if (ShowsOnlyWhileTouched()) FadeTo(mainCanvasGroup.Get(), 0, displayAnimationDuration);
}

bool KnobSkin::BaseDiameter(int& diameter) const {
    VirtualJoystick* j = Joystick();
    RectTransform* center = centerRectTransfrom.Get();
    if (!j || !center) return false;
    const float scale = SafeScaleX(*center);
    // Twice the radius in centimetres becomes screen pixels, and dividing by the world scale gives
    // the rectangle's own units. A radius of 1 at 100 pixels per cm and scale 2 gives 100.
    diameter = Platform::Math::RoundToInt(j->MovementRadius() * 2 * VirtualJoystick::PxPerCm() / scale);
    return true;
}

void Default::OnActivate() {
    SetAlpha(mainCanvasGroup.Get(), 1);
    int a = 0;
    if (BaseDiameter(a)) {
        // The knob is sized from the unadjusted diameter, so the limit type changes only the ring.
        // With a = 200 and a factor of 0.5 the knob is 100, and the ring is 100 for EdgeIn, 200
        // for Center and 300 for EdgeOut.
        const int b = Platform::Math::RoundToInt(stickFactorRadius * static_cast<float>(a));
        if (limitType == LimitTypes::EdgeIn) a -= b;
        if (limitType == LimitTypes::EdgeOut) a += b;
        Resize(centerRectTransfrom.Get(), static_cast<float>(a));
        Resize(stickRectTransfrom.Get(), static_cast<float>(b));
    }
    // Types that show only while touched end activation hidden; OnDown fades them in.
    if (ShowsOnlyWhileTouched()) SetAlpha(mainCanvasGroup.Get(), 0);
}

void Default::OnUpdate() {
    VirtualJoystick* j = Joystick();
    if (!j) return;
    PlaceAt(centerRectTransfrom.Get(), j->StartPosition());
    PlaceAt(stickRectTransfrom.Get(), j->CurrentPosition());
}

void Stretchy::OnActivate() {
    SetAlpha(mainCanvasGroup.Get(), 1);
    // A factor of zero or less gives 0 instead of a division by zero, and the knob then never
    // stretches.
    scaleFactor = stickFactorRadius > 0 ? 1 / stickFactorRadius : 0;
    int a = 0;
    if (BaseDiameter(a)) {
        const auto b =
            static_cast<float>(Platform::Math::RoundToInt(stickFactorRadius * static_cast<float>(a)));
        // Ring and knob get the same size, so at rest the knob exactly covers the ring's square.
        Resize(centerRectTransfrom.Get(), b);
        Resize(stickRectTransfrom.Get(), b);
    }
    if (ShowsOnlyWhileTouched()) SetAlpha(mainCanvasGroup.Get(), 0);
}

void Stretchy::OnUpdate() {
    VirtualJoystick* j = Joystick();
    if (!j) return;
    PlaceAt(centerRectTransfrom.Get(), j->StartPosition());
    // The knob stays at the start position too; scale and rotation alone make it reach towards the
    // finger.
    PlaceAt(stickRectTransfrom.Get(), j->StartPosition());
    if (RectTransform* stick = stickRectTransfrom.Get()) {
        Platform::Transform& t = stick->GetGameObject().GetTransform();
        // Full input lengthens the knob by one base diameter: with a factor of 0.5, base 200 and
        // knob 100, the y scale is 2 × 1 + 1 = 3, so 300 long.
        t.SetLocalScale({1, scaleFactor * j->InputMagnitude() + 1, 1});
        const Vec2 n = j->InputNormalized();
        // The knob's up axis (0, 1) turned by θ about +Z is (−sin θ, cos θ).
        const float degrees = n == Vec2(0) ? 0.0f : std::atan2(-n.x, n.y) * 57.29578f;
        t.SetRotation(Platform::Math::Euler({0, 0, degrees}));
    }
}

} // namespace BrelkTools::VirtualJoysticks::Skins
