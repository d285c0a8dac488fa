#pragma once

#include "physics/NimbCharacter.h"
#include "platform/physics/CapsuleCollider.h"

namespace NimbEngines::NimbCharacters {

/// A character standing in a capsule whose base is the character's origin. Its radius and height
/// can be changed over time: the change advances only while the capsule has room, so a resize into
/// a blocked space waits at its current size and goes on once the space clears.
class NimbCharacterCapsule : public NimbCharacter {
    GRAVIK_OBJECT(NimbCharacterCapsule, NimbCharacter)

public:
    /// The capsule (on the character's object when left empty).
    Platform::Ref<Platform::CapsuleCollider> capsuleCollider;
    float defaultCapsuleRadius = 0.5f;
    float defaultCapsuleHeight = 2;
    bool inLerpCapsuleDimension = false;
    float timeLerpCapsuleDimension = 0;
    float timeProgressionLerpCapsuleDimension = 0;
    float startCapsuleRadius = 0;
    float startCapsuleHeight = 0;
    float endCapsuleRadius = 0;
    float endCapsuleHeight = 0;

    Platform::CapsuleCollider* CapsuleCollider() const { return capsuleCollider.Get(); }
    float CapsuleRadius() const;
    float CapsuleHeight() const;

    /// Resizes from the current size to (radius, height) over `lerpTime` seconds of the engine
    /// clock (at the next step when 0 or less). A negative or non-finite size is refused with one
    /// warning, as is a character without a capsule.
    void SetCapsuleDimensions(float radius, float height, float lerpTime);
    void SetCapsuleDimensionsToDefault(float lerpTime);
    /// The missing dimension takes its default.
    void SetCapsuleRadius(float radius, float lerpTime);
    void SetCapsuleHeight(float height, float lerpTime);
    /// True when a capsule of that size, standing on the character's origin along its own up,
    /// overlaps nothing on `collideLayerMask` but the character's own colliders (triggers ignored;
    /// the radius is widened by the setting's `collisionOffsetExtra`).
    bool CheckCapsuleDimensions(float radius, float height) const;
    bool CheckCapsuleRadius(float radius) const;
    bool CheckCapsuleHeight(float height) const;
    bool CheckCapsuleDimensionsToDefault() const;

    void Awake() override;
    void Simulate(float deltaFixed) override;

    template <class V> void Reflect(V& v) {
        NimbCharacter::Reflect(v);
        v("capsuleCollider", capsuleCollider);
        v("defaultCapsuleRadius", defaultCapsuleRadius);
        v("defaultCapsuleHeight", defaultCapsuleHeight);
    }

private:
    void AdvanceResize(float deltaFixed);
};

} // namespace NimbEngines::NimbCharacters
