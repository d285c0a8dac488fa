/*
 * Gives the physics tests one fixture with a collision world and short helpers that each create an
 * object, place it and add a sized collider. The helpers return references, so a test can go on to
 * change the collider or its object.
 */
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace Testing {

/// An engine with its collision world and helpers to place colliders.
class PhysicsTest : public EngineTest {
protected:
    Platform::PhysicsWorld& World() { return GetEngine().Get<Platform::PhysicsWorld>(); }

    // The size is in full edge lengths, so Vec3(2) reaches one unit from the centre. The layer and
    // position are set before the collider is added.
    Platform::BoxCollider& Box(const Platform::Vec3& position, const Platform::Vec3& size = Platform::Vec3(1),
                               int layer = 0, const std::string& name = "Box") {
        Platform::GameObject& go = Make(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& box = go.AddComponent<Platform::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    Platform::SphereCollider& Sphere(const Platform::Vec3& position, float radius = 0.5f, int layer = 0,
                                     const std::string& name = "Sphere") {
        Platform::GameObject& go = Make(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& sphere = go.AddComponent<Platform::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    // The height is the whole length with both caps: radius 1 and height 4 leave a segment of 2
    // between the cap centres.
    Platform::CapsuleCollider& Capsule(const Platform::Vec3& position, float radius, float height,
                                       int layer = 0, const std::string& name = "Capsule") {
        Platform::GameObject& go = Make(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& capsule = go.AddComponent<Platform::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        return capsule;
    }
};

inline bool Finite(const Platform::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace Testing
