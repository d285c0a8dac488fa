/*
 * Resizes a character's sphere collider step by step, keeping its lowest point on the character's
 * origin. SetSphereRadius stores the start, target and duration, and Simulate then applies one
 * interpolated radius per step, if that radius has room, before the abilities and modules run.
 */
#include "physics/NimbCharacterSphere.h"

#include <algorithm>
#include <cmath>

#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace NimbEngines::NimbCharacters {

using namespace Platform;

GRAVIK_REGISTER(NimbCharacterSphere)

void NimbCharacterSphere::Awake() {
    NimbCharacter::Awake();
    if (!sphereCollider) sphereCollider = GetGameObject().GetComponent<Platform::SphereCollider>();
    if (!sphereCollider)
        Log::Warning("NimbCharacterSphere on '{}': no sphere collider; it cannot be resized",
                     GetGameObject().Name());
}

float NimbCharacterSphere::SphereRadius() const {
    const auto* c = sphereCollider.Get();
    return c ? c->Radius() : defaultSphereRadius;
}

void NimbCharacterSphere::SetSphereRadius(float radius, float lerpTime) {
    const auto* c = sphereCollider.Get();
    // NaN would pass the radius < 0 test, so finiteness is tested separately.
    if (!c || !std::isfinite(radius) || radius < 0) {
        Log::Warning("NimbCharacterSphere.SetSphereRadius on '{}': {}; radius kept", GetGameObject().Name(),
                     c ? fmt::format("{} is no radius", radius) : "no sphere");
        return;
    }
    inLerpSphereDimension = true;
    timeLerpSphereDimension = std::isfinite(lerpTime) ? lerpTime : 0;
    timeProgressionLerpSphereDimension = 0;
    startSphereRadius = c->Radius();
    endSphereRadius = radius;
}

void NimbCharacterSphere::SetSphereDimensionsToDefault(float lerpTime) {
    SetSphereRadius(defaultSphereRadius, lerpTime);
}

bool NimbCharacterSphere::CheckSphereDimensions(float radius) const {
    // Both ends given to HasRoom are the same point, which makes the tested shape a sphere; the
    // extra offset widens it but does not lift the centre.
    const Vec3 centre = GetTransform().Position() + Vec3(0, radius, 0);
    return HasRoom(centre, centre, radius + Physics::CurrentSetting().collisionOffsetExtra);
}

void NimbCharacterSphere::AdvanceResize(float f) {
    auto* c = sphereCollider.Get();
    if (!inLerpSphereDimension || !c) return;
    timeProgressionLerpSphereDimension += f;
    const float a = timeLerpSphereDimension > 0
                        ? std::min(timeProgressionLerpSphereDimension / timeLerpSphereDimension, 1.0f)
                        : 1.0f;
    const float r = startSphereRadius + (endSphereRadius - startSphereRadius) * a;
    if (!CheckSphereDimensions(r)) {
        // Taking the step's time back means waiting uses up none of the duration, so the radius
        // goes on from where it stopped when room returns.
        timeProgressionLerpSphereDimension -= f;
        return;
    }
    c->SetRadius(r);
    // The centre sits one radius up: at radius 0.8 the sphere spans 0 to 1.6 above the origin.
    c->SetCenter(Vec3(0, r, 0));
    if (a >= 1) inLerpSphereDimension = false;
}

void NimbCharacterSphere::Simulate(float f) {
    AdvanceResize(f);
    SimulateCharacter(f);
}

} // namespace NimbEngines::NimbCharacters
