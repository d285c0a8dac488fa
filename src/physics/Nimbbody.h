#pragma once

#include <vector>

#include "physics/NimbEngine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Rigidbody.h"

namespace NimbEngines {

enum class BodyTypes { Physic = 0, Kinematic = 1 };

/// Marker describing how a body class is set up; the run-time code does not read it.
struct NimbbodyAttribute {
    LayerRangeTypes LayerRangeType = LayerRangeTypes::Kinematicbody;
    bool CanBePhysic = false;
    bool ForceBodyTypeAtStart = false;
    BodyTypes BodyTypeAtStart = BodyTypes::Kinematic;

    constexpr NimbbodyAttribute() = default;
    constexpr NimbbodyAttribute(LayerRangeTypes layerRangeType, bool canBePhysic)
        : LayerRangeType(layerRangeType), CanBePhysic(canBePhysic) {}
    /// The form with a body type forces it at start.
    constexpr NimbbodyAttribute(LayerRangeTypes layerRangeType, bool canBePhysic, BodyTypes bodyTypeAtStart)
        : LayerRangeType(layerRangeType), CanBePhysic(canBePhysic), ForceBodyTypeAtStart(true),
          BodyTypeAtStart(bodyTypeAtStart) {}
};

/// A body stepped by NimbEngine: kinematic (moved by its own Simulate, in the ordered layer of
/// its range, children one layer after their parent) or physical (moved by the rigid-body world,
/// layer 9). It may have a parent body whose motion it can follow.
///
/// Enabling queues it for registration; disabling (or destroying) takes it out of its layer,
/// the registered bodies and the pending queue. Concrete bodies implement Simulate (each
/// physics step, with the engine clock's step) and Initialization (once registered).
class Nimbbody : public Platform::Behaviour {
    GRAVIK_OBJECT(Nimbbody, Platform::Behaviour)

public:
    /// The simulated body (optional: a body without one is moved through its transform only).
    Platform::Ref<Platform::Rigidbody> rigidbody;
    LayerRangeTypes layerRangeType = LayerRangeTypes::Kinematicbody;
    bool canBePhysic = false;
    bool forceBodyTypeAtStart = false;
    BodyTypes bodyType = BodyTypes::Kinematic;
    int currentLayer = -1;
    int moveToLayer = -1;
    bool destroy = false;
    Platform::Ref<Nimbbody> parent;
    std::vector<Platform::Ref<Nimbbody>> childs;
    Platform::Vec3 lastFrameFixedPosition{0};
    Platform::Quat lastFrameFixedRotation{1, 0, 0, 0};
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;

    Nimbbody* Parent() const { return parent.Get(); }
    /// The rigid body's velocities; zero (and writes ignored) without a rigid body.
    Platform::Vec3 Velocity() const;
    void SetVelocity(const Platform::Vec3& value);
    Platform::Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Platform::Vec3& value);

    /// One physics step of this body (f = the engine clock's physics step).
    virtual void Simulate(float deltaFixed) = 0;
    /// Runs once when the body is registered.
    virtual void Initialization() = 0;

    /// Registers the body in `moveToLayer` and among the registered bodies, records its pose as
    /// the last fixed pose, then Initialization(). Called by the engine for pending bodies.
    void Initialize();
    /// Destroys the body's object after `delay` seconds of game time (at the end of a physics
    /// step, so no body disappears while others step).
    void Destroy(float delay);
    /// Leaves the old parent's children and joins `newParent`'s (none: no parent), then
    /// UpdateLayer(). A parent that is this body or one of its descendants would make a loop: it
    /// is refused with one warning.
    void ParentTo(Nimbbody* newParent);
    void SetPhysic();
    void SetKinematic();
    /// Works out `moveToLayer` (a kinematic child one layer after its parent, within its range;
    /// a kinematic root at the bottom of its range; a physical body at layer 9) and that of every
    /// child. The body changes layer in its next AfterSimulate.
    void UpdateLayer();
    /// Adds the parent's motion since its last fixed pose to `position` and `rotation`; nothing
    /// without a parent.
    void ApplyMovementFromParent(Platform::Vec3& position, Platform::Quat& rotation) const;
    /// After every body stepped: a kinematic rigid body is moved to the transform's pose (so the
    /// world sees the motion with its velocity), the body adopts its new layer, and its pose is
    /// recorded as the last fixed pose.
    virtual void AfterSimulate();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("rigidbody", rigidbody);
        v("layerRangeType", layerRangeType);
        v("canBePhysic", canBePhysic);
        v("forceBodyTypeAtStart", forceBodyTypeAtStart);
        v("bodyType", bodyType);
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
    }

protected:
    Nimbbody() = default;

private:
    void Unregister();
    void LeaveParent();
    bool registeredInEngine = false;
};

} // namespace NimbEngines

GRAVIK_ENUM_NAMES(NimbEngines::BodyTypes, {NimbEngines::BodyTypes::Physic, "Physic"},
                  {NimbEngines::BodyTypes::Kinematic, "Kinematic"});
