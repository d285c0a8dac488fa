/*
 * Wraps a Bullet rigid body with its compound shape and motion state, and pushes the component's
 * settings into it. The setters for mass, damping and gravity store the value and call
 * ApplySettings, which acts only while the body is in the world. Velocities come from Bullet
 * inside the world and from stored copies outside it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidbodyMotionState.h"

namespace Platform {

GRAVIK_REGISTER(Rigidbody)

using Detail::FromBt;
using Detail::ToBt;

Rigidbody::Rigidbody()
    : compound(std::make_unique<btCompoundShape>()), motion(std::make_unique<RigidbodyMotionState>()) {
    // Bullet keeps raw pointers to the motion state and shape. Both are declared before `rigid`,
    // so they are built first and destroyed last.
    btRigidBody::btRigidBodyConstructionInfo info(1, motion.get(), compound.get());
    rigid = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    DropFromWorld();
}

void Rigidbody::ApplySettings() {
    if (!world) return;
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) {
        rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setMassProps(0, btVector3(0, 0, 0));
        // A sleeping kinematic body would no longer have its motion read by Bullet.
        rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Loading writes `mass` directly, past SetMass, so the floor is applied again; Bullet
        // treats mass 0 as static.
        float m = std::max(mass, 1e-4f);
        if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(m, inertia);
        rigid->setMassProps(m, inertia);
        // The forced form is needed because setActivationState cannot leave DISABLE_DEACTIVATION,
        // which a formerly kinematic body still has.
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->activate(true);
    }
    rigid->updateInertiaTensor();
    // Bullet's damping is the fraction of speed lost per second.
    rigid->setDamping(1 - std::exp(-std::max(0.0f, drag)), 1 - std::exp(-std::max(0.0f, angularDrag)));
    int rf = rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    rigid->setFlags(rf);
    // Bullet turns this acceleration into a force using the current mass, so it must follow
    // setMassProps.
    rigid->setGravity(useGravity ? ToBt(world->Gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    // Bullet sorts static, kinematic and dynamic bodies at insertion, so the body re-enters.
    RejoinWorld();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    ApplySettings();
}

void Rigidbody::SetMass(float value) {
    mass = std::max(value, 1e-4f);
    ApplySettings();
}

void Rigidbody::SetDrag(float value) {
    drag = std::max(0.0f, value);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(0.0f, value);
    ApplySettings();
}

Vec3 Rigidbody::Velocity() const {
    return world ? FromBt(rigid->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vec3& value) {
    velocity = value;
    if (world) {
        rigid->setLinearVelocity(ToBt(value));
        rigid->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return glm::degrees(world ? FromBt(rigid->getAngularVelocity()) : angularVelocity);
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
    // Kept in radians, as Bullet wants it: 180 degrees per second is stored as about 3.14.
    angularVelocity = glm::radians(value);
    if (world) {
        rigid->setAngularVelocity(ToBt(angularVelocity));
        rigid->activate(true);
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    GetTransform().SetRotation(rotation);
}

void Rigidbody::OnEnable() {
    JoinWorld();
}

void Rigidbody::OnDisable() {
    LeaveWorld();
}

void Rigidbody::OnDestroy() {
    LeaveWorld();
}

} // namespace Platform
