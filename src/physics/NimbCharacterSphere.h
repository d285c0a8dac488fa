#pragma once

#include "physics/NimbCharacter.h"
#include "platform/physics/SphereCollider.h"

namespace NimbEngines::NimbCharacters {

/// A character in a sphere resting on the character's origin; its radius changes over time like
/// the capsule character's size, waiting while there is no room.
class NimbCharacterSphere : public NimbCharacter {
    GRAVIK_OBJECT(NimbCharacterSphere, NimbCharacter)

public:
    /// The sphere (on the character's object when left empty).
    Platform::Ref<Platform::SphereCollider> sphereCollider;
    float defaultSphereRadius = 0.5f;
    bool inLerpSphereDimension = false;
    float timeLerpSphereDimension = 0;
    float timeProgressionLerpSphereDimension = 0;
    float startSphereRadius = 0;
    float endSphereRadius = 0;

    Platform::SphereCollider* SphereCollider() const { return sphereCollider.Get(); }
    float SphereRadius() const;

    /// Resizes to `radius` over `lerpTime` seconds (at the next step when 0 or less). A negative
    /// or non-finite radius, or a character without a sphere, is refused with one warning.
    void SetSphereRadius(float radius, float lerpTime);
    void SetSphereDimensionsToDefault(float lerpTime);
    /// True when a sphere of that radius resting on the origin (along the character's up) overlaps
    /// nothing on `collideLayerMask` but the character's own colliders.
    bool CheckSphereDimensions(float radius) const;
    bool CheckSphereRadius(float radius) const { return CheckSphereDimensions(radius); }
    bool CheckSphereDimensionsToDefault() const { return CheckSphereDimensions(defaultSphereRadius); }

    void Awake() override;
    void Simulate(float deltaFixed) override;

    template <class V> void Reflect(V& v) {
        NimbCharacter::Reflect(v);
        v("sphereCollider", sphereCollider);
        v("defaultSphereRadius", defaultSphereRadius);
    }

private:
    void AdvanceResize(float deltaFixed);
};

} // namespace NimbEngines::NimbCharacters
