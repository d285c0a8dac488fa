#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Collider.h"

namespace Platform {

class Rigidbody;
class GameObject;

/// Whether a query reports trigger colliders.
enum class TriggerPolicy {
    UseGlobal, ///< as PhysicsWorld::QueriesHitTriggers() says (on by default)
    Ignore,
    Collide,
};

/// One hit of a ray, line, sphere or capsule cast.
struct RaycastHit {
    Vec3 point{0};      ///< world point of first contact (for a start overlap: nearest point of the collider)
    Vec3 normal{0};     ///< surface normal at the point, pointing out of the collider hit
    float distance = 0; ///< along the cast from its origin; 0 for colliders overlapping the start
    Ref<Collider> collider;

    /// The collider hit, or null (no hit, or destroyed since).
    Collider* GetCollider() const { return collider.Get(); }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
    template <class T> T* GetComponent() const;
};

/// The engine's collision world (engine.Get<PhysicsWorld>()): every enabled collider on an active
/// object, rigid bodies, layer collision matrix, and the queries.
///
/// Common rules of the queries:
/// - `layerMask` selects colliders by their object's layer; `policy` says whether triggers count.
/// - Directions are normalised; a zero direction casts nothing but still reports start overlaps
///   for sweeps. Infinite or huge distances are capped at `maxQueryDistance`.
/// - A ray (and a line) ignores a collider that contains its origin.
/// - A sphere or capsule cast reports colliders that overlap it at its start with distance 0,
///   point = the collider's nearest point to the cast's centre, normal = -direction (or up).
/// - All-hits results, and hits written into a buffer, are ordered nearest first; equal distances
///   keep the order in which the colliders entered the world. A buffer smaller than the hits
///   receives the nearest ones; the return value is the number written.
/// - Every hit is exact (closed forms for every shape pair, at every length); a grid per layer
///   culls, and a sweep walks it once.
/// - Nothing is allocated by the buffer forms and the single-hit forms once warmed up.
class PhysicsWorld final : public EngineSubsystem {
public:
    static constexpr float maxQueryDistance = 1e6f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world (created on first use).
    static PhysicsWorld& Current();

    bool QueriesHitTriggers() const { return queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }
    Vec3 Gravity() const { return gravity; }
    void SetGravity(const Vec3& value);

    /// Collision matrix for rigid bodies (queries use layer masks instead). Every pair collides
    /// unless switched off here or by the layers asset. Layers outside 0..31 are ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Layers that a rigid body on `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    // Rays and lines ------------------------------------------------------------------------
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask layerMask = LayerMask::Everything(),
                 TriggerPolicy policy = TriggerPolicy::UseGlobal);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask layerMask = LayerMask::Everything(),
                                       TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int RaycastNonAlloc(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask layerMask = LayerMask::Everything(),
                        TriggerPolicy policy = TriggerPolicy::UseGlobal);
    /// A ray from `start` to `end`; a zero-length line hits nothing.
    bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                  LayerMask layerMask = LayerMask::Everything(),
                  TriggerPolicy policy = TriggerPolicy::UseGlobal);

    // Sweeps --------------------------------------------------------------------------------
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    LayerMask layerMask = LayerMask::Everything(),
                    TriggerPolicy policy = TriggerPolicy::UseGlobal);
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = std::numeric_limits<float>::infinity(),
                                          LayerMask layerMask = LayerMask::Everything(),
                                          TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int SphereCastNonAlloc(const Vec3& origin, float radius, const Vec3& direction,
                           std::span<RaycastHit> hits,
                           float maxDistance = std::numeric_limits<float>::infinity(),
                           LayerMask layerMask = LayerMask::Everything(),
                           TriggerPolicy policy = TriggerPolicy::UseGlobal);
    /// A capsule between the end-sphere centres `point1` and `point2`.
    bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                     RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                     LayerMask layerMask = LayerMask::Everything(),
                     TriggerPolicy policy = TriggerPolicy::UseGlobal);
    std::vector<RaycastHit> CapsuleCastAll(const Vec3& point1, const Vec3& point2, float radius,
                                           const Vec3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           LayerMask layerMask = LayerMask::Everything(),
                                           TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int CapsuleCastNonAlloc(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                            std::span<RaycastHit> hits,
                            float maxDistance = std::numeric_limits<float>::infinity(),
                            LayerMask layerMask = LayerMask::Everything(),
                            TriggerPolicy policy = TriggerPolicy::UseGlobal);

    // Overlaps: colliders intersecting the shape, in the order they entered the world -------
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask layerMask = LayerMask::Everything(),
                                         TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int OverlapSphereNonAlloc(const Vec3& center, float radius, std::span<Collider*> results,
                              LayerMask layerMask = LayerMask::Everything(),
                              TriggerPolicy policy = TriggerPolicy::UseGlobal);
    std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                          LayerMask layerMask = LayerMask::Everything(),
                                          TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int OverlapCapsuleNonAlloc(const Vec3& point0, const Vec3& point1, float radius,
                               std::span<Collider*> results, LayerMask layerMask = LayerMask::Everything(),
                               TriggerPolicy policy = TriggerPolicy::UseGlobal);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& orientation = Quat(1, 0, 0, 0),
                                      LayerMask layerMask = LayerMask::Everything(),
                                      TriggerPolicy policy = TriggerPolicy::UseGlobal);
    int OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                           const Quat& orientation = Quat(1, 0, 0, 0),
                           LayerMask layerMask = LayerMask::Everything(),
                           TriggerPolicy policy = TriggerPolicy::UseGlobal);

    /// Penetration of collider `a` placed with its object at (positionA, rotationA) into `b`
    /// placed at (positionB, rotationB), scales as they stand. True when they overlap: moving `a`
    /// by `direction` (unit) times `distance` separates them. False (direction zero, distance 0)
    /// when they do not. Either collider may be outside the world.
    static bool ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                   const Collider& b, const Vec3& positionB, const Quat& rotationB,
                                   Vec3& direction, float& distance);

    /// One step of the rigid-body simulation (the engine runs it in every fixed step).
    void Step(float deltaTime);
    /// Brings moved colliders up to date (queries do it themselves).
    void SyncTransforms();
    /// Colliders in the world now.
    int ColliderCount() const { return colliderCount; }

    /// Called by colliders and bodies; not for game code.
    void Add(Collider& c);
    void Remove(Collider& c);
    void MarkDirty(Collider& c);
    /// The collider's object moved to another layer.
    void LayerChanged(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void MarkDirty(Rigidbody& b);

    struct Impl;

private:
    bool HitsTriggers(TriggerPolicy policy) const;
    /// A ray (null probe) or a sweep of `probe`, into `hits` or, when given, all into `all`.
    int Cast(const ColliderShape* probe, const Vec3& origin, const Vec3& direction, float maxDistance,
             LayerMask layerMask, TriggerPolicy policy, std::span<RaycastHit> hits,
             std::vector<RaycastHit>* all);
    int Overlap(const ColliderShape& probe, LayerMask layerMask, TriggerPolicy policy,
                std::span<Collider*> results, std::vector<Collider*>* all);
    void AttachToBody(Collider& c, Rigidbody& b);
    void DetachFromBody(Collider& c);
    void AddStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void RefreshBody(Rigidbody& b);
    void WriteBackBodies();

    Engine& engine;
    std::unique_ptr<Impl> impl;
    HookHandle stepHook;
    bool queriesHitTriggers = true;
    Vec3 gravity{0, -9.81f, 0};
    std::uint32_t ignoreMatrix[32] = {};
    int colliderCount = 0;
    std::uint64_t nextOrder = 1;
    bool writingBack = false;
};

template <class T> T* RaycastHit::GetComponent() const {
    GameObject* go = GetGameObject();
    return go ? go->GetComponent<T>() : nullptr;
}

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::TriggerPolicy, {Platform::TriggerPolicy::UseGlobal, "UseGlobal"},
                  {Platform::TriggerPolicy::Ignore, "Ignore"}, {Platform::TriggerPolicy::Collide, "Collide"});
