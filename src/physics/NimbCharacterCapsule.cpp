/*
 * Changes the size of a character's capsule collider gradually, one physics step at a time. A
 * resize request only records the start size, the target and the duration. Each later Simulate
 * works out the next size in between, tests it for room and writes it to the collider only when it
 * fits, before the abilities and modules run.
 */
#include "physics/NimbCharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace NimbEngines::NimbCharacters {

using namespace Platform;

GRAVIK_REGISTER(NimbCharacterCapsule)

void NimbCharacterCapsule::Awake() {
    NimbCharacter::Awake();
    if (!capsuleCollider) capsuleCollider = GetGameObject().GetComponent<Platform::CapsuleCollider>();
    if (!capsuleCollider)
        Log::Warning("NimbCharacterCapsule on '{}': no capsule collider; it cannot be resized",
                     GetGameObject().Name());
}

float NimbCharacterCapsule::CapsuleRadius() const {
    const auto* c = capsuleCollider.Get();
    return c ? c->Radius() : defaultCapsuleRadius;
}

float NimbCharacterCapsule::CapsuleHeight() const {
    const auto* c = capsuleCollider.Get();
    return c ? c->Height() : defaultCapsuleHeight;
}

void NimbCharacterCapsule::SetCapsuleDimensions(float radius, float height, float lerpTime) {
    const auto* c = capsuleCollider.Get();
    // Refusal returns before any field is written, so a resize already under way keeps its old
    // target.
    if (!c || !std::isfinite(radius) || !std::isfinite(height) || radius < 0 || height < 0) {
        Log::Warning("NimbCharacterCapsule.SetCapsuleDimensions on '{}': {}; size kept",
                     GetGameObject().Name(),
                     c ? fmt::format("radius {} and height {} are no size", radius, height) : "no capsule");
        return;
    }
    inLerpCapsuleDimension = true;
    // An infinite or NaN duration becomes 0, so the whole change happens in the next step that has
    // room.
    timeLerpCapsuleDimension = std::isfinite(lerpTime) ? lerpTime : 0;
    timeProgressionLerpCapsuleDimension = 0;
    // Starting from the collider's present size lets a new request replace a running one without a
    // jump.
    startCapsuleRadius = c->Radius();
    startCapsuleHeight = c->Height();
    endCapsuleRadius = radius;
    endCapsuleHeight = height;
}

void NimbCharacterCapsule::SetCapsuleDimensionsToDefault(float lerpTime) {
    SetCapsuleDimensions(defaultCapsuleRadius, defaultCapsuleHeight, lerpTime);
}
void NimbCharacterCapsule::SetCapsuleRadius(float radius, float lerpTime) {
    SetCapsuleDimensions(radius, defaultCapsuleHeight, lerpTime);
}
void NimbCharacterCapsule::SetCapsuleHeight(float height, float lerpTime) {
    SetCapsuleDimensions(defaultCapsuleRadius, height, lerpTime);
}

bool NimbCharacterCapsule::CheckCapsuleDimensions(float radius, float height) const {
    // Along world up, whatever the character's tilt: the collider grows from its feet upwards.
    const Vec3 up(0, 1, 0);
    const Vec3 p = GetTransform().Position();
    // The height is held to at least two radii: radius 0.5 and height 2 put the end spheres 0.5
    // and 1.5 above the origin, while height 0.6 is tested as 1, a single sphere at 0.5.
    const float h = std::max(height, 2 * radius);
    return HasRoom(p + up * radius, p + up * (h - radius),
                   radius + Physics::CurrentSetting().collisionOffsetExtra);
}

bool NimbCharacterCapsule::CheckCapsuleRadius(float radius) const {
    return CheckCapsuleDimensions(radius, defaultCapsuleHeight);
}
bool NimbCharacterCapsule::CheckCapsuleHeight(float height) const {
    return CheckCapsuleDimensions(defaultCapsuleRadius, height);
}
bool NimbCharacterCapsule::CheckCapsuleDimensionsToDefault() const {
    return CheckCapsuleDimensions(defaultCapsuleRadius, defaultCapsuleHeight);
}

void NimbCharacterCapsule::AdvanceResize(float f) {
    auto* c = capsuleCollider.Get();
    if (!inLerpCapsuleDimension || !c) return;
    timeProgressionLerpCapsuleDimension += f;
    // Share of the way done, held at 1 when the last step overshoots; a duration of 0 or less
    // skips the division. From height 2 to 1 over 0.5 seconds, 0.1 seconds in gives 0.2 and height
    // 1.8.
    const float a = timeLerpCapsuleDimension > 0
                        ? std::min(timeProgressionLerpCapsuleDimension / timeLerpCapsuleDimension, 1.0f)
                        : 1.0f;
    const float r = startCapsuleRadius + (endCapsuleRadius - startCapsuleRadius) * a;
    const float h = startCapsuleHeight + (endCapsuleHeight - startCapsuleHeight) * a;
    if (!CheckCapsuleDimensions(r, h)) {
        // No room yet: wait here and try the same size again next step.
        timeProgressionLerpCapsuleDimension -= f;
        return;
    }
    // The same lower bound as in CheckCapsuleDimensions, so the height written is the height
    // tested.
    const float clamped = std::max(h, 2 * r);
    c->SetRadius(r);
    c->SetHeight(clamped);
    // The centre follows the height the capsule really has.
    c->SetCenter(Vec3(0, clamped / 2, 0));
    if (a >= 1) inLerpCapsuleDimension = false;
}

void NimbCharacterCapsule::Simulate(float f) {
    AdvanceResize(f);
    SimulateCharacter(f);
}

} // namespace NimbEngines::NimbCharacters
