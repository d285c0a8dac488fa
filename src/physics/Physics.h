#pragma once

#include <span>
#include <utility>

#include "physics/Setting.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace NimbEngines {

/// Static collision helpers of the character physics, over the current engine's collision world.
/// They share two preallocated buffers and a few scratch values, so a call allocates nothing once
/// the buffers exist; main thread only, one validation at a time.
class Physics {
public:
    Physics() = delete;

    /// Moves `position` by `movement` unless the sphere (placed with `rotation`) would end inside
    /// something on `layerMask`: the end point is pushed out of every collider the sweep meets,
    /// for up to `iteration` rounds (the setting's default when 0 or less). True with `position`
    /// at the (pushed-out) end point; false, `position` untouched, when the end point still
    /// overlaps after the last round. The sphere's own collider is never an obstacle. A NaN or
    /// infinite movement (or position) is refused: false, `position` untouched, one warning.
    static bool SphereValidateMovement(Platform::Vec3& position, const Platform::Quat& rotation,
                                       const Platform::Vec3& movement,
                                       const Platform::SphereCollider& sphereCollider,
                                       Platform::LayerMask layerMask, Platform::TriggerPolicy triggerPolicy,
                                       int iteration);
    /// The same for a capsule, described by the centres of its two end spheres.
    static bool CapsuleValidateMovement(Platform::Vec3& position, const Platform::Quat& rotation,
                                        const Platform::Vec3& movement,
                                        const Platform::CapsuleCollider& capsuleCollider,
                                        Platform::LayerMask layerMask, Platform::TriggerPolicy triggerPolicy,
                                        int iteration);

    /// Drops the hits at distance 0 or less among the first `count` (the last hit takes the
    /// dropped one's place, so the order changes), shortens the others by the setting's
    /// backstep and gives the nearest of them in `closest` (empty when none is left).
    static void FilterHit(int& count, Platform::RaycastHit& closest, std::span<Platform::RaycastHit> hits);

    /// Line casts along an arc of `angle` degrees about `axis` through `center`, starting at
    /// `center` + `startDirection` (normalised) × `radius`, in `rayNumber` pieces. True with the
    /// first piece's hit; false with an empty hit when none hits or `rayNumber` is 0 or less.
    static bool CircularCast(const Platform::Vec3& center, const Platform::Vec3& axis, float radius,
                             const Platform::Vec3& startDirection, float angle, int rayNumber,
                             Platform::RaycastHit& hit, Platform::LayerMask layerMask,
                             Platform::TriggerPolicy triggers);

    /// How far `child` is carried by its parent's move since (parentPositionBefore,
    /// parentRotationBefore): the world movement, and the rotation to compose on the child's side.
    static std::pair<Platform::Vec3, Platform::Quat>
    MovementFromParent(const Platform::Transform& child, const Platform::Transform& parent,
                       const Platform::Vec3& parentPositionBefore,
                       const Platform::Quat& parentRotationBefore);

    /// The setting the helpers use: the NimbEngine instance's. With no engine or no setting, one
    /// error line (per engine run) and the design defaults.
    static const Setting& CurrentSetting();

    /// The shared overlap buffer (`collisionMax` entries) and cast-hit buffer (`raycastHitMax`
    /// entries), made on first use and remade only when the setting's sizes change.
    static std::span<Platform::Collider*> ValidateMovementColliders();
    static std::span<Platform::RaycastHit> ValidateRaycastHits();

    /// Scratch values of the last validation.
    static inline Platform::Vec3 movementDirection{0};
    static inline float movementMagnitude = 0;
    static inline Platform::Vec3 overlapNormal{0};
    static inline float overlapDistance = 0;

private:
    static bool ValidateMovement(Platform::Vec3& position, const Platform::Quat& rotation,
                                 const Platform::Vec3& movement, const Platform::Collider& self, bool capsule,
                                 Platform::LayerMask layerMask, Platform::TriggerPolicy triggerPolicy,
                                 int iteration);
};

} // namespace NimbEngines
