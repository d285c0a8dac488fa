#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RigidbodyMotionState.h"

namespace Platform {

using Detail::FromBt;
using Detail::ToBt;

namespace {
enum ObjectKind : int { NotOurs = 0, StandaloneCollider = 1, BodyObject = 2 };

GameObject* OwnerOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
    case StandaloneCollider:
        return &static_cast<Collider*>(o->getUserPointer())->GetGameObject();
    case BodyObject:
        return &static_cast<Rigidbody*>(o->getUserPointer())->GetGameObject();
    default:
        return nullptr;
    }
}

bool LayerAllowed(const btBroadphaseProxy* proxy, LayerMask mask) {
    GameObject* go = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return go && mask.Contains(go->Layer());
}

std::unique_ptr<btCollisionShape> MakeShape(ColliderShape::Kind kind) {
    switch (kind) {
    case ColliderShape::Kind::Box:
        return std::make_unique<Detail::BoxShape>();
    case ColliderShape::Kind::Sphere:
        return std::make_unique<Detail::SphereShape>();
    case ColliderShape::Kind::Capsule:
        return std::make_unique<Detail::CapsuleShape>();
    }
    return nullptr;
}

// Normalised cast direction and length; a zero or non-finite direction or a negative length casts
// nothing (length 0).
void PrepareCast(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    dir = Math::SafeNormalize(direction);
    length = std::isnan(maxDistance) ? 0.0f : std::clamp(maxDistance, 0.0f, PhysicsWorld::maxQueryDistance);
    if (dir == Vec3(0)) length = 0;
}

bool Before(float da, std::uint64_t oa, float db, std::uint64_t ob) {
    return da < db || (da == db && oa < ob);
}

// Keeps hits nearest first (ties by world order) in a caller's buffer, or all of them in a vector.
struct HitSink {
    RaycastHit* out = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<RaycastHit>* all = nullptr;

    void Add(const RaycastHit& hit, Collider& c) {
        if (all) {
            all->push_back(hit);
            return;
        }
        if (capacity <= 0) return;
        if (count == capacity &&
            !Before(hit.distance, c.InWorldOrder(), out[count - 1].distance, OrderOf(out[count - 1])))
            return;
        int i = count < capacity ? count++ : count - 1;
        while (i > 0 && Before(hit.distance, c.InWorldOrder(), out[i - 1].distance, OrderOf(out[i - 1]))) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = hit;
    }
    static std::uint64_t OrderOf(const RaycastHit& h) {
        Collider* c = h.collider.Get();
        return c ? c->InWorldOrder() : 0;
    }
    void Finish() {
        if (all)
            std::stable_sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
                return Before(a.distance, OrderOf(a), b.distance, OrderOf(b));
            });
    }
};

// Keeps colliders in world order in a caller's buffer, or all of them in a vector; no duplicates
// (a collider seen already in this query carries its mark).
struct ColliderSink {
    Collider** out = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<Collider*>* all = nullptr;
    std::uint64_t mark = 0;

    void Add(Collider& c) {
        if (c.QueryMark() == mark) return;
        c.QueryMark() = mark;
        if (all) {
            all->push_back(&c);
            return;
        }
        if (capacity <= 0) return;
        if (count == capacity && out[count - 1]->InWorldOrder() < c.InWorldOrder()) return;
        int i = count < capacity ? count++ : count - 1;
        while (i > 0 && c.InWorldOrder() < out[i - 1]->InWorldOrder()) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = &c;
    }
    void Finish() {
        if (all)
            std::sort(all->begin(), all->end(), [](const Collider* a, const Collider* b) {
                return a->InWorldOrder() < b->InWorldOrder();
            });
    }
};

// Layer matrix for rigid-body contacts, read live from the objects' layers.
struct LayerFilter final : btOverlapFilterCallback {
    const std::uint32_t* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!groups) return false;
        GameObject* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        GameObject* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return ((ignore[a->Layer()] >> b->Layer()) & 1u) == 0;
    }
};
} // namespace

bool ShapesPenetrate(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance) {
    bool handled = false;
    return AnalyticPenetration(a, b, direction, distance, handled);
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    std::vector<Rigidbody*> bodies; ///< in the Bullet world

    std::vector<Collider*> startOverlaps;
    std::vector<const btCollisionObject*> candidates;
    std::uint64_t mark = 0; ///< stamps the colliders a query has seen

    Impl() {
        startOverlaps.reserve(64);
        candidates.reserve(256);
        dirtyColliders.reserve(256);
        dirtyBodies.reserve(64);
    }

    // Static colliders live in the broadphase only, not in the dynamics world's object list: the
    // step walks that list several times (bounds, islands, activation), so statics there would
    // cost every step. Bodies meet them through the broadphase's pairs as usual.
    // The broadphase bounds of a static: its shape's, grown by the contact margin as Bullet's own
    // bounds are, and by a sub-millimetre amount of its own on the upper sides. Bullet's tree
    // inserts leaves with equal bounds always down the same side, so colliders stacked at one spot
    // would make it a chain (every insertion and query there linear in the stack); the small
    // difference lets it branch. The exact tests behind the bounds are unaffected.
    static void StaticBounds(const btCollisionObject& o, std::uint64_t order, btVector3& lo, btVector3& hi) {
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btScalar m = gContactBreakingThreshold;
        lo -= btVector3(m, m, m);
        const std::uint64_t h = order * 0x9E3779B97F4A7C15ull;
        auto part = [&](int shift) { return btScalar((h >> shift) & 1023u) * btScalar(1e-6); };
        hi += btVector3(m + part(20), m + part(34), m + part(48));
    }

    void AddStatic(btCollisionObject& o, std::uint64_t order) {
        btVector3 lo, hi;
        StaticBounds(o, order, lo, hi);
        // Statics never pair with statics, so the broadphase's search of every proxy under the new
        // one (quadratic for colliders stacked at one spot) is skipped; the few bodies are paired
        // here instead, since a body finds new neighbours only when it moves out of its bounds.
        broadphase.m_deferedcollide = true;
        btBroadphaseProxy* proxy = broadphase.createProxy(
            lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher);
        broadphase.m_deferedcollide = false;
        o.setBroadphaseHandle(proxy);
        for (Rigidbody* b : bodies) {
            btBroadphaseProxy* bp = b->rigid->getBroadphaseHandle();
            if (bp && TestAabbAgainstAabb2(lo, hi, bp->m_aabbMin, bp->m_aabbMax))
                broadphase.getOverlappingPairCache()->addOverlappingPair(proxy, bp);
        }
    }
    void MoveStatic(btCollisionObject& o, std::uint64_t order) {
        btVector3 lo, hi;
        StaticBounds(o, order, lo, hi);
        broadphase.setAabb(o.getBroadphaseHandle(), lo, hi, &dispatcher);
    }
    void RemoveStatic(btCollisionObject& o) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy) return;
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }

    // Filters shared by every query.
    struct Query {
        LayerMask mask;
        bool triggers = true;
        bool Accept(const Collider* c) const {
            return c && (triggers || !c->IsTrigger()) && mask.Contains(c->GetGameObject().Layer());
        }
    };

    // Colliders overlapping `probe`, into `sink`: broadphase bounds, then the exact shapes.
    void Overlaps(const ColliderShape& probe, const Query& q, ColliderSink& sink) {
        sink.mark = ++mark;
        Bounds b = probe.GetBounds();
        Candidates(b.Min(), b.Max(), q);
        ForEachCandidate([&](Collider* c) {
            Vec3 dir;
            float dist;
            if (q.Accept(c) && ShapesPenetrate(probe, c->WorldShape(), dir, dist)) sink.Add(*c);
        });
        sink.Finish();
    }

    // Objects whose bounds meet the box from `lo` to `hi`, on the query's layers.
    void Candidates(const Vec3& lo, const Vec3& hi, const Query& q) {
        struct Callback final : btBroadphaseAabbCallback {
            const Query* q;
            std::vector<const btCollisionObject*>* out;
            bool process(const btBroadphaseProxy* proxy) override {
                if (LayerAllowed(proxy, q->mask))
                    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } cb;
        cb.q = &q;
        cb.out = &candidates;
        candidates.clear();
        broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
    }

    // Within this reach the box around a cast holds few candidates; beyond it Bullet's walk of its
    // tree along the cast culls better.
    static constexpr float boxCullReach = 32;

    // Objects whose bounds meet the path of a probe of half size `reach` moving from `from` along
    // `dir` for `length`.
    void CastCandidates(const Vec3& from, const Vec3& dir, float length, const Vec3& reach, const Query& q) {
        const Vec3 to = from + dir * length;
        if (length + 2 * std::max({reach.x, reach.y, reach.z}) <= boxCullReach) {
            Candidates(glm::min(from, to) - reach, glm::max(from, to) + reach, q);
            return;
        }
        struct Callback final : btBroadphaseRayCallback {
            const Query* q;
            std::vector<const btCollisionObject*>* out;
            bool process(const btBroadphaseProxy* proxy) override {
                if (LayerAllowed(proxy, q->mask))
                    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } cb;
        cb.q = &q;
        cb.out = &candidates;
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
        }
        cb.m_lambda_max = length;
        candidates.clear();
        broadphase.rayTest(ToBt(from), ToBt(to), cb, ToBt(-reach), ToBt(reach));
    }

    template <class F> void ForEachCandidate(F&& fn) {
        for (const btCollisionObject* o : candidates) {
            if (o->getUserIndex() == StandaloneCollider)
                fn(static_cast<Collider*>(o->getUserPointer()));
            else if (o->getUserIndex() == BodyObject)
                for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->Colliders()) fn(c);
        }
    }

    // Bullet only culls; every hit is the exact closed form, at any length. A ray (`ray`) skips
    // the colliders containing its origin; a sweep those it overlaps at its start (marked).
    void CastShapes(const ColliderShape& probe, const Vec3& dir, float length, const Query& q, HitSink& sink,
                    bool ray) {
        const Vec3 from = probe.position;
        CastCandidates(from, dir, length, probe.GetBounds().extents, q);
        ForEachCandidate([&](Collider* c) {
            if (!q.Accept(c)) return;
            ColliderShape shape = c->WorldShape();
            if (ray ? shape.Contains(from) : c->QueryMark() == mark) return;
            RaycastHit h;
            if (!SweepShape(probe, dir, length, shape, h.distance, h.point, h.normal)) return;
            if (ray) h.point = from + dir * h.distance;
            h.collider = c;
            sink.Add(h, *c);
        });
        sink.Finish();
    }

    void Sweep(const ColliderShape& probe, const Vec3& dir, float length, const Query& q, HitSink& sink) {
        const Vec3 centre = probe.position;
        // What the sweep starts inside is reported at distance 0, not swept against.
        startOverlaps.clear();
        ColliderSink start;
        start.all = &startOverlaps;
        Overlaps(probe, q, start);
        for (Collider* c : startOverlaps) {
            RaycastHit h;
            h.distance = 0;
            h.point = c->ClosestPoint(centre);
            h.normal = dir == Vec3(0) ? Vec3(0, 1, 0) : -dir;
            h.collider = c;
            sink.Add(h, *c);
        }
        if (length <= 0) {
            sink.Finish();
            return;
        }
        CastShapes(probe, dir, length, q, sink, false);
    }

    void Ray(const Vec3& origin, const Vec3& dir, float length, const Query& q, HitSink& sink) {
        if (length <= 0) return;
        ColliderShape point;
        point.position = origin;
        CastShapes(point, dir, length, q, sink, true);
    }
};

// ---------------------------------------------------------------------------------------------

GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}
Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}
Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& owner) : engine(owner), impl(std::make_unique<Impl>()) {
    impl->filter.ignore = ignoreMatrix;
    impl->world.getPairCache()->setOverlapFilterCallback(&impl->filter);
    // Moved colliders update their own bounds; the step need not visit every static one.
    impl->world.setForceUpdateAllAabbs(false);
    impl->world.setGravity(ToBt(gravity));
    if (const PhysicsLayers* layers = PhysicsLayers::Load()) {
        layers->ApplyNames();
        layers->ApplyMatrix(*this);
    }
    stepHook = engine.AddHook(EngineStage::FixedStep, HookOrder::PhysicsStep,
                              [this] { Step(engine.TimeData().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    stepHook.Reset();
    // Whatever is still registered (objects normally leave first) is let go without touching it.
    for (int i = impl->world.getNumCollisionObjects() - 1; i >= 0; --i)
        impl->world.removeCollisionObject(impl->world.getCollisionObjectArray()[i]);
}

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().Get<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vec3& value) {
    gravity = value;
    impl->world.setGravity(ToBt(value));
    for (Rigidbody* b : impl->bodies) b->ApplySettings();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        ignoreMatrix[a] |= 1u << b;
        ignoreMatrix[b] |= 1u << a;
    } else {
        ignoreMatrix[a] &= ~(1u << b);
        ignoreMatrix[b] &= ~(1u << a);
    }
    // Pairs already found keep colliding until their bodies separate; drop them now.
    for (Rigidbody* body : impl->bodies)
        impl->world.getPairCache()->cleanProxyFromPairs(body->rigid->getBroadphaseHandle(),
                                                        &impl->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix[a] >> b) & 1u;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return LayerMask();
    return LayerMask(~ignoreMatrix[layer]);
}

bool PhysicsWorld::HitsTriggers(TriggerPolicy policy) const {
    return policy == TriggerPolicy::Collide || (policy == TriggerPolicy::UseGlobal && queriesHitTriggers);
}

// Registration ----------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.world) return;
    c.world = this;
    c.worldOrder = nextOrder++;
    ++colliderCount;
    ColliderShape local = c.LocalShape(c.GetTransform().LossyScale());
    if (!c.shape) c.shape = MakeShape(local.kind);
    Detail::SetShape(*c.shape, local);
    Rigidbody* body = c.GetGameObject().GetComponent<Rigidbody>();
    if (body && body->world && !c.IsTrigger())
        AttachToBody(c, *body);
    else
        AddStandalone(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world != this) return;
    if (c.body)
        DetachFromBody(c);
    else
        RemoveStandalone(c);
    if (c.dirty) std::erase(impl->dirtyColliders, &c);
    c.dirty = false;
    c.world = nullptr;
    --colliderCount;
}

void PhysicsWorld::AddStandalone(Collider& c) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(StandaloneCollider);
        c.object->setUserPointer(&c);
    }
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // Static colliders never need the step to refresh their bounds: moves do it themselves.
    c.object->forceActivationState(ISLAND_SLEEPING);
    ColliderShape s = c.WorldShape();
    c.object->setWorldTransform(ToBt(s.position, s.rotation));
    impl->AddStatic(*c.object, c.worldOrder);
    ++addsSinceOptimize;
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    if (c.object) impl->RemoveStatic(*c.object);
}

void PhysicsWorld::AttachToBody(Collider& c, Rigidbody& b) {
    ColliderShape local = c.LocalShape(c.GetTransform().LossyScale());
    c.body = &b;
    c.childIndex = b.compound->getNumChildShapes();
    b.compound->addChildShape(ToBt(local.position, local.rotation), c.shape.get());
    b.colliders.push_back(&c);
    RefreshBody(b);
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody& b = *c.body;
    int last = b.compound->getNumChildShapes() - 1;
    // Bullet moves the last child into the freed slot.
    b.compound->removeChildShapeByIndex(c.childIndex);
    for (Collider* other : b.colliders)
        if (other->childIndex == last) other->childIndex = c.childIndex;
    std::erase(b.colliders, &c);
    c.body = nullptr;
    c.childIndex = -1;
    RefreshBody(b);
}

void PhysicsWorld::RefreshBody(Rigidbody& b) {
    b.compound->recalculateLocalAabb();
    bool want = b.world && !b.colliders.empty();
    if (b.added) {
        impl->world.removeRigidBody(b.rigid.get());
        b.added = false;
        std::erase(impl->bodies, &b);
    }
    if (want) {
        b.ApplySettings();
        impl->world.addRigidBody(b.rigid.get());
        b.added = true;
        impl->bodies.push_back(&b);
    }
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world) return;
    b.world = this;
    const Transform& t = b.GetTransform();
    btTransform pose = ToBt(t.Position(), t.Rotation());
    b.motion->SetPose(pose);
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    b.rigid->setUserIndex(BodyObject);
    b.rigid->setUserPointer(&b);
    b.rigid->setLinearVelocity(ToBt(b.velocity));
    b.rigid->setAngularVelocity(ToBt(b.angularVelocity));
    // Colliders already in the world as static ones join the body.
    std::vector<Collider*> own;
    b.GetGameObject().GetComponents(own);
    for (Collider* c : own)
        if (c->world == this && !c->body && !c->IsTrigger()) {
            RemoveStandalone(*c);
            AttachToBody(*c, b);
        }
    RefreshBody(b);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world != this) return;
    b.velocity = FromBt(b.rigid->getLinearVelocity());
    b.angularVelocity = FromBt(b.rigid->getAngularVelocity());
    std::vector<Collider*> own = b.colliders;
    b.world = nullptr;
    for (Collider* c : own) {
        DetachFromBody(*c);
        AddStandalone(*c);
    }
    RefreshBody(b);
    if (b.dirty) std::erase(impl->dirtyBodies, &b);
    b.dirty = false;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    // A body writing its simulated pose back already has its shapes in place.
    if (c.dirty || (writingBack && c.body)) return;
    c.dirty = true;
    impl->dirtyColliders.push_back(&c);
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
    if (b.dirty || writingBack || !b.world) return;
    b.dirty = true;
    impl->dirtyBodies.push_back(&b);
}

void PhysicsWorld::SyncTransforms() {
    // After a burst of additions (a scene load), rebuild the broadphase trees once so that
    // queries stay logarithmic before any step has tidied them.
    if (addsSinceOptimize > 64) {
        impl->broadphase.optimize();
        addsSinceOptimize = 0;
    }
    for (Collider* c : impl->dirtyColliders) {
        c->dirty = false;
        ColliderShape local = c->LocalShape(c->GetTransform().LossyScale());
        Detail::SetShape(*c->shape, local);
        if (c->body) {
            c->body->compound->updateChildTransform(c->childIndex, ToBt(local.position, local.rotation),
                                                    true);
            MarkDirty(*c->body);
        } else {
            ColliderShape s = c->WorldShape();
            c->object->setWorldTransform(ToBt(s.position, s.rotation));
            if (c->object->getBroadphaseHandle()) impl->MoveStatic(*c->object, c->worldOrder);
        }
    }
    impl->dirtyColliders.clear();
    for (Rigidbody* b : impl->dirtyBodies) {
        b->dirty = false;
        const Transform& t = b->GetTransform();
        btTransform pose = ToBt(t.Position(), t.Rotation());
        b->motion->SetPose(pose);
        b->rigid->setWorldTransform(pose);
        // A kinematic body keeps its pose of the last step as the start of its motion, so the
        // step gives it the velocity of the move and it carries what rides on it. A dynamic body
        // is teleported.
        if (!b->isKinematic) {
            b->rigid->setInterpolationWorldTransform(pose);
            b->rigid->activate(true);
        }
        if (b->added) impl->world.updateSingleAabb(b->rigid.get());
    }
    impl->dirtyBodies.clear();
}

void PhysicsWorld::Step(float deltaTime) {
    SyncTransforms();
    if (impl->bodies.empty() || !(deltaTime > 0)) {
        // No simulation, but the broadphase still settles resting colliders into its static tree.
        impl->broadphase.calculateOverlappingPairs(&impl->dispatcher);
        return;
    }
    impl->world.stepSimulation(deltaTime, 0, deltaTime);
    WriteBackBodies();
}

void PhysicsWorld::WriteBackBodies() {
    writingBack = true;
    for (Rigidbody* b : impl->bodies) {
        if (b->isKinematic || !b->rigid->isActive()) continue;
        const btTransform& t = b->rigid->getWorldTransform();
        b->GetTransform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
    writingBack = false;
}

// Queries ---------------------------------------------------------------------------------------

namespace {
ColliderShape SphereProbe(const Vec3& centre, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = centre;
    s.radius = std::max(0.0f, radius);
    return s;
}
ColliderShape CapsuleProbe(const Vec3& p1, const Vec3& p2, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = (p1 + p2) * 0.5f;
    s.radius = std::max(0.0f, radius);
    Vec3 axis = p2 - p1;
    float length = glm::length(axis);
    s.halfSegment = length * 0.5f;
    s.rotation = length > 1e-7f ? glm::rotation(Vec3(0, 1, 0), axis / length) : Quat(1, 0, 0, 0);
    return s;
}
ColliderShape BoxProbe(const Vec3& centre, const Vec3& halfExtents, const Quat& orientation) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = centre;
    s.rotation = Math::SafeNormalize(orientation);
    s.halfExtents = glm::abs(halfExtents);
    return s;
}
} // namespace

int PhysicsWorld::Cast(const ColliderShape* probe, const Vec3& origin, const Vec3& direction,
                       float maxDistance, LayerMask layerMask, TriggerPolicy policy,
                       std::span<RaycastHit> hits, std::vector<RaycastHit>* all) {
    SyncTransforms();
    Vec3 dir;
    float length;
    PrepareCast(direction, maxDistance, dir, length);
    HitSink sink;
    sink.out = hits.data();
    sink.capacity = static_cast<int>(hits.size());
    sink.all = all;
    Impl::Query q{layerMask, HitsTriggers(policy)};
    if (!probe) {
        impl->Ray(origin, dir, length, q, sink);
    } else {
        impl->Sweep(*probe, dir, length, q, sink);
    }
    return all ? static_cast<int>(all->size()) : sink.count;
}

int PhysicsWorld::Overlap(const ColliderShape& probe, LayerMask layerMask, TriggerPolicy policy,
                          std::span<Collider*> results, std::vector<Collider*>* all) {
    SyncTransforms();
    ColliderSink sink;
    sink.out = results.data();
    sink.capacity = static_cast<int>(results.size());
    sink.all = all;
    impl->Overlaps(probe, {layerMask, HitsTriggers(policy)}, sink);
    return all ? static_cast<int>(all->size()) : sink.count;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask, TriggerPolicy policy) {
    hit = RaycastHit{};
    return Cast(nullptr, origin, direction, maxDistance, layerMask, policy, {&hit, 1}, nullptr) > 0;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask, TriggerPolicy policy) {
    std::vector<RaycastHit> hits;
    Cast(nullptr, origin, direction, maxDistance, layerMask, policy, {}, &hits);
    return hits;
}

int PhysicsWorld::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                                  float maxDistance, LayerMask layerMask, TriggerPolicy policy) {
    return Cast(nullptr, origin, direction, maxDistance, layerMask, policy, hits, nullptr);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask layerMask,
                            TriggerPolicy policy) {
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, policy);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, TriggerPolicy policy) {
    hit = RaycastHit{};
    ColliderShape probe = SphereProbe(origin, radius);
    return Cast(&probe, origin, direction, maxDistance, layerMask, policy, {&hit, 1}, nullptr) > 0;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask layerMask,
                                                    TriggerPolicy policy) {
    std::vector<RaycastHit> hits;
    ColliderShape probe = SphereProbe(origin, radius);
    Cast(&probe, origin, direction, maxDistance, layerMask, policy, {}, &hits);
    return hits;
}

int PhysicsWorld::SphereCastNonAlloc(const Vec3& origin, float radius, const Vec3& direction,
                                     std::span<RaycastHit> hits, float maxDistance, LayerMask layerMask,
                                     TriggerPolicy policy) {
    ColliderShape probe = SphereProbe(origin, radius);
    return Cast(&probe, origin, direction, maxDistance, layerMask, policy, hits, nullptr);
}

bool PhysicsWorld::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, LayerMask layerMask,
                               TriggerPolicy policy) {
    hit = RaycastHit{};
    ColliderShape probe = CapsuleProbe(point1, point2, radius);
    return Cast(&probe, probe.position, direction, maxDistance, layerMask, policy, {&hit, 1}, nullptr) > 0;
}

std::vector<RaycastHit> PhysicsWorld::CapsuleCastAll(const Vec3& point1, const Vec3& point2, float radius,
                                                     const Vec3& direction, float maxDistance,
                                                     LayerMask layerMask, TriggerPolicy policy) {
    std::vector<RaycastHit> hits;
    ColliderShape probe = CapsuleProbe(point1, point2, radius);
    Cast(&probe, probe.position, direction, maxDistance, layerMask, policy, {}, &hits);
    return hits;
}

int PhysicsWorld::CapsuleCastNonAlloc(const Vec3& point1, const Vec3& point2, float radius,
                                      const Vec3& direction, std::span<RaycastHit> hits, float maxDistance,
                                      LayerMask layerMask, TriggerPolicy policy) {
    ColliderShape probe = CapsuleProbe(point1, point2, radius);
    return Cast(&probe, probe.position, direction, maxDistance, layerMask, policy, hits, nullptr);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                                   TriggerPolicy policy) {
    std::vector<Collider*> found;
    Overlap(SphereProbe(center, radius), layerMask, policy, {}, &found);
    return found;
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vec3& center, float radius, std::span<Collider*> results,
                                        LayerMask layerMask, TriggerPolicy policy) {
    return Overlap(SphereProbe(center, radius), layerMask, policy, results, nullptr);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                                    LayerMask layerMask, TriggerPolicy policy) {
    std::vector<Collider*> found;
    Overlap(CapsuleProbe(point0, point1, radius), layerMask, policy, {}, &found);
    return found;
}

int PhysicsWorld::OverlapCapsuleNonAlloc(const Vec3& point0, const Vec3& point1, float radius,
                                         std::span<Collider*> results, LayerMask layerMask,
                                         TriggerPolicy policy) {
    return Overlap(CapsuleProbe(point0, point1, radius), layerMask, policy, results, nullptr);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, LayerMask layerMask,
                                                TriggerPolicy policy) {
    std::vector<Collider*> found;
    Overlap(BoxProbe(center, halfExtents, orientation), layerMask, policy, {}, &found);
    return found;
}

int PhysicsWorld::OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents,
                                     std::span<Collider*> results, const Quat& orientation,
                                     LayerMask layerMask, TriggerPolicy policy) {
    return Overlap(BoxProbe(center, halfExtents, orientation), layerMask, policy, results, nullptr);
}

bool PhysicsWorld::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                      const Collider& b, const Vec3& positionB, const Quat& rotationB,
                                      Vec3& direction, float& distance) {
    direction = Vec3(0);
    distance = 0;
    ColliderShape sa = a.ShapeAt(positionA, Math::SafeNormalize(rotationA));
    ColliderShape sb = b.ShapeAt(positionB, Math::SafeNormalize(rotationB));
    Vec3 dir;
    float dist;
    if (!ShapesPenetrate(sa, sb, dir, dist)) return false;
    direction = dir;
    distance = dist;
    return true;
}

} // namespace Platform
