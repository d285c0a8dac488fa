#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldMember.h"

class btRigidBody;
class btCompoundShape;

namespace Platform {

class Collider;
class PhysicsWorld;
class RigidbodyMotionState;

/// A simulated body made of the enabled, non-trigger colliders on its own object (triggers there
/// stay static colliders that follow the transform). A dynamic body is moved by the world step
/// (gravity, velocity, contacts) and writes its pose back to the transform; a kinematic body is
/// moved by game code and pushes dynamic bodies. The body takes part in the step only while it
/// has at least one such collider.
///
/// Moving the transform of a dynamic body teleports it. Moving the transform of a kinematic body
/// is seen by queries at once, and the next step gives the body the velocity of the whole move
/// since the previous step (through its motion state), so it carries what rides on it.
class Rigidbody final : public Component, public PhysicsWorldMember<Rigidbody> {
    GRAVIK_OBJECT(Rigidbody, Component)

public:
    Rigidbody();
    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    float Mass() const { return mass; }
    /// Values below 1e-4 are raised to it.
    void SetMass(float value);
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);

    /// World units per second.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& value);
    /// Degrees per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& value);

    /// Moves the body (and its transform) to `position`; a kinematic body gets the velocity of
    /// the move at the next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    /// Colliders making up the body, in the order they joined.
    const std::vector<Collider*>& Colliders() const { return colliders; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Component::Reflect(v);
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

private:
    friend class PhysicsWorld;
    void ApplySettings();

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    bool added = false;      ///< in the Bullet world (has colliders)
    Vec3 velocity{0};        ///< kept while outside the world
    Vec3 angularVelocity{0}; ///< radians per second, kept while outside the world
    std::vector<Collider*> colliders;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<RigidbodyMotionState> motion;
    std::unique_ptr<btRigidBody> rigid;
};

} // namespace Platform
