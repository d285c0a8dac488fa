/*
 * Keeps the registered colliders and bodies, answers ray, sweep and overlap queries, and steps the
 * simulation. Queries walk a grid holding each collider's world shape and test it in closed form;
 * Bullet is used for the dynamics alone. Changed transforms are only queued by MarkDirty, and
 * SyncTransforms must flush the queues before a query or a step reads any shape. After a step,
 * WriteBackBodies copies the simulated poses to the transforms and the grid. Results pass through
 * a sink that puts them in a fixed order, whatever order the grid visits its entries in.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RigidbodyMotionState.h"

namespace Platform {

using Detail::FromBt;
using Detail::ToBt;

namespace {
// Stored as a Bullet object's user index to tell which type its user pointer has. Index and
// pointer must be set together, because OwnerOf casts on the strength of the index alone.
enum ObjectKind : int { NotOurs = 0, StandaloneCollider = 1, BodyObject = 2 };

// Gives null for a null object and for one whose index is neither of our two kinds, which includes
// Bullet's default index.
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

// The new shape has no dimensions yet; Add(Collider&) fills them in through Detail::SetShape.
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
    // NaN is tested first because std::clamp would hand it back unchanged. Infinity becomes
    // maxQueryDistance and a negative length becomes 0.
    length = std::isnan(maxDistance) ? 0.0f : std::clamp(maxDistance, 0.0f, PhysicsWorld::maxQueryDistance);
    if (dir == Vec3(0)) length = 0;
}

// Strict order by distance, then by world order: of two hits at 2.0 with orders 7 and 3, the one
// with order 3 comes first. The tie-break keeps results independent of the grid's visiting order.
bool Before(float da, std::uint64_t oa, float db, std::uint64_t ob) {
    return da < db || (da == db && oa < ob);
}

// Keeps hits nearest first (ties by world order) in a caller's buffer, or all of them in a vector.
struct HitSink {
    // When `all` is set it takes every hit and the buffer fields are not used. Otherwise
    // out[0..count) is kept sorted after each Add, with count at most `capacity`.
    RaycastHit* out = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<RaycastHit>* all = nullptr;

    // Insertion into a sorted buffer that drops the farthest hit when full. With capacity 2 and
    // distances 1 and 3 held, a hit at 2 replaces the 3, while a hit at 5 is turned away at once.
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
        // Shifts later hits up one slot until the new one fits. In a full buffer the first shift
        // overwrites the last hit, or the final assignment does if nothing shifts.
        while (i > 0 && Before(hit.distance, c.InWorldOrder(), out[i - 1].distance, OrderOf(out[i - 1]))) {
            out[i] = out[i - 1];
            --i;
        }
        out[i] = hit;
    }
    static std::uint64_t OrderOf(const RaycastHit& h) {
        // A hit whose collider handle resolves to null counts as order 0.
        Collider* c = h.collider.Get();
        return c ? c->InWorldOrder() : 0;
    }
    void Finish() {
        // Only the vector needs sorting here, as the buffer has stayed in order throughout.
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
    // Must differ from the mark of earlier queries, or colliders stamped by those would be taken
    // for duplicates. Overlaps draws a new one each time.
    std::uint64_t mark = 0;

    void Add(Collider& c) {
        // The stamp is set even if the full buffer then turns the collider away. That loses
        // nothing, because the last order held can only fall, so a second try would fail too.
        if (c.QueryMark() == mark) return;
        c.QueryMark() = mark;
        if (all) {
            all->push_back(&c);
            return;
        }
        if (capacity <= 0) return;
        // A full buffer keeps the lowest world orders: holding 2 and 9 with capacity 2, order 5
        // replaces 9 and order 12 is rejected.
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
    // Points at the world's ignoreMatrix and does not own it. Row a, bit b set means layers a and
    // b do not collide.
    const std::uint32_t* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // An installed callback replaces Bullet's own group and mask test, so that test has to be
        // repeated here. It is what keeps statics from pairing with each other.
        bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!groups) return false;
        GameObject* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        GameObject* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Without an owner on both sides there is no layer to look up, so the group test alone
        // decides.
        if (!a || !b) return true;
        // For layers 3 and 5 this reads bit 5 of row 3. One row is enough because
        // IgnoreLayerCollision writes both. Layers must be 0 to 31, as they serve as index and
        // shift count.
        return ((ignore[a->Layer()] >> b->Layer()) & 1u) == 0;
    }
};
} // namespace

// `handled` can be dropped because AnalyticPenetration sets it true for every pair of shapes.
bool ShapesPenetrate(const ColliderShape& a, const ColliderShape& b, Vec3& direction, float& distance) {
    bool handled = false;
    return AnalyticPenetration(a, b, direction, distance, handled);
}

struct PhysicsWorld::Impl {
    // Declaration order matters: the world takes pointers to the four members above it, so they
    // must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    // Every collider in the world, for the queries. Bullet holds only what its dynamics needs:
    // the bodies, and once a body has been in the world the static colliders that are not
    // triggers (a body may rest on them or hit them). Triggers and, while no body was ever
    // added, every static collider stay out of it, so moving them costs no pair search.
    ColliderGrid grid;
    // Set by RefreshBody when the first body enters Bullet, and it stays set after the last body
    // has left.
    bool staticsInBullet = false;

    // Both dirty lists hold raw pointers, each guarded by the object's `dirty` flag so that it is
    // queued once. Remove must take the pointer out again, or the next SyncTransforms would follow
    // a stale one.
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    std::vector<Rigidbody*> bodies; ///< in the Bullet world

    std::uint64_t mark = 0; ///< stamps the colliders an overlap query has reported

    Impl() {
        dirtyColliders.reserve(256);
        dirtyBodies.reserve(64);
    }

    // Static colliders live in the broadphase only, not in the dynamics world's object list: the
    // step walks that list several times (bounds, islands, activation), so statics there would
    // cost every step. Bodies meet them through the broadphase's pairs as usual.
    // The broadphase bounds of a static: its shape's, grown by the contact margin as Bullet's own
    // bounds are, and by a sub-millimetre amount of its own on the upper sides. Bullet's tree
    // inserts leaves with equal bounds always down the same side, so colliders stacked at one spot
    // would make it a chain (every insertion there linear in the stack); the small difference lets
    // it branch.
    static void StaticBounds(const btCollisionObject& o, std::uint64_t order, btVector3& lo, btVector3& hi) {
        // The growth depends only on `order`, so MoveStatic gives a collider the same extra size
        // as AddStatic did.
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btScalar m = gContactBreakingThreshold;
        lo -= btVector3(m, m, m);
        // The multiplication spreads neighbouring orders over the high bits, and each axis then
        // takes its own 10 bits. A part lies between 0 and 1023 * 1e-6, about 0.001 units.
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
        // The static group with a mask of everything but statics makes the group test in
        // LayerFilter refuse any pair of two statics.
        btBroadphaseProxy* proxy = broadphase.createProxy(
            lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher);
        // Must be switched back, because a body added later relies on the search in createProxy to
        // find the statics around it.
        broadphase.m_deferedcollide = false;
        o.setBroadphaseHandle(proxy);
        // Bodies are tested by their current broadphase bounds. The pair cache still asks
        // LayerFilter, so ignored layers are not paired here either.
        for (Rigidbody* b : bodies) {
            btBroadphaseProxy* bp = b->rigid->getBroadphaseHandle();
            if (bp && TestAabbAgainstAabb2(lo, hi, bp->m_aabbMin, bp->m_aabbMax))
                broadphase.getOverlappingPairCache()->addOverlappingPair(proxy, bp);
        }
    }
    // The collider must have a broadphase proxy; SyncTransforms checks for one before calling.
    void MoveStatic(btCollisionObject& o, std::uint64_t order) {
        btVector3 lo, hi;
        StaticBounds(o, order, lo, hi);
        broadphase.setAabb(o.getBroadphaseHandle(), lo, hi, &dispatcher);
    }
    // Does nothing without a proxy, so it may be called for a collider that has already been taken
    // out. Clearing the handle at the end is what marks the object as being outside Bullet.
    void RemoveStatic(btCollisionObject& o) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy) return;
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }

    // Filters shared by every query (the grid has already picked the layers).
    struct Query {
        // The grid applies the mask, so Accept only has to decide about triggers.
        LayerMask mask;
        bool triggers = true;
        bool Accept(const Collider* c) const { return c && (triggers || !c->IsTrigger()); }
    };

    // Colliders overlapping `probe`, into `sink`: the grid's bounds, then the exact shapes.
    void Overlaps(const ColliderShape& probe, const Query& q, ColliderSink& sink) {
        // A new stamp for each query makes all earlier marks stale without having to reset them on
        // the colliders.
        sink.mark = ++mark;
        const Bounds b = probe.GetBounds();
        // The box test only picks candidates. ShapesPenetrate decides, and since touching is not
        // penetration, a collider that merely meets the probe's surface is not reported.
        grid.ForEachInBox(q.mask.value, b.Min(), b.Max(), [&](const ColliderGrid::Entry& e) {
            Vec3 dir;
            float dist;
            if (q.Accept(e.collider) && ShapesPenetrate(probe, e.shape, dir, dist)) sink.Add(*e.collider);
        });
        sink.Finish();
    }

    // One walk of the grid along the path. Every hit is the exact closed form, at any length.
    // What the sweep starts inside is reported at distance 0, not swept against.
    void Sweep(const ColliderShape& probe, const Vec3& dir, float length, const Query& q, HitSink& sink) {
        // There is no early return for length 0, unlike in Ray: a sweep with a zero direction or
        // length still reports what the probe overlaps where it stands.
        const Vec3 centre = probe.position;
        // The normal of a start overlap faces against the motion; without a direction there is
        // nothing to reverse, so up is used.
        const Vec3 startNormal = dir == Vec3(0) ? Vec3(0, 1, 0) : -dir;
        // The grid follows the path of the probe's centre. Passing the half size of its bounds
        // lets it also visit colliders that the centre misses but the probe's sides could reach.
        grid.ForEachAlong(q.mask.value, centre, dir, length, probe.GetBounds().extents,
                          [&](const ColliderGrid::Entry& e) {
                              Collider* c = e.collider;
                              if (!q.Accept(c)) return;
                              RaycastHit h;
                              Vec3 away;
                              float depth;
                              // This test has to come first, because SweepShape requires that the
                              // probe does not overlap the shape at the start.
                              if (ShapesPenetrate(probe, e.shape, away, depth)) {
                                  h.distance = 0;
                                  // The nearest point of the shape to the probe's centre, which is
                                  // the centre itself when it lies inside the shape.
                                  h.point = e.shape.ClosestPoint(centre);
                                  h.normal = startNormal;
                              } else if (length <= 0 || !SweepShape(probe, dir, length, e.shape, h.distance,
                                                                    h.point, h.normal)) {
                                  return;
                              }
                              h.collider = c;
                              sink.Add(h, *c);
                          });
        sink.Finish();
    }

    // A ray skips the colliders containing its origin.
    void Ray(const Vec3& origin, const Vec3& dir, float length, const Query& q, HitSink& sink) {
        // A ray of no length hits nothing, which also covers the zero and non-finite directions
        // that PrepareCast turns into length 0.
        if (length <= 0) return;
        // A default ColliderShape is a sphere of radius 0, so the ray is swept as a moving point
        // and shares the sweep code.
        ColliderShape point;
        point.position = origin;
        grid.ForEachAlong(q.mask.value, origin, dir, length, Vec3(0), [&](const ColliderGrid::Entry& e) {
            Collider* c = e.collider;
            // Contains includes the surface, so a ray starting exactly on a collider skips that
            // collider as well.
            if (!q.Accept(c) || e.shape.Contains(origin)) return;
            RaycastHit h;
            if (!SweepShape(point, dir, length, e.shape, h.distance, h.point, h.normal)) return;
            // Computed again from the distance so that the reported point lies on the ray itself.
            h.point = origin + dir * h.distance;
            h.collider = c;
            sink.Add(h, *c);
        });
        sink.Finish();
    }
};

// ---------------------------------------------------------------------------------------------

GameObject* RaycastHit::GetGameObject() const {
    // Null when the handle resolves to no collider, as in the default hit left by a miss. The two
    // getters below follow the same rule.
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
    // The filter reads this array directly, so later changes to the matrix take effect without
    // being copied into Bullet.
    impl->filter.ignore = ignoreMatrix;
    impl->world.getPairCache()->setOverlapFilterCallback(&impl->filter);
    // Moved colliders update their own bounds; the step need not visit every static one.
    impl->world.setForceUpdateAllAabbs(false);
    impl->world.setGravity(ToBt(gravity));
    if (const PhysicsLayers* layers = PhysicsLayers::Load()) {
        // Names come first, because ApplyMatrix looks its layers up by name.
        layers->ApplyNames();
        layers->ApplyMatrix(*this);
    }
    // The step length is read when the hook runs, so a changed fixedDeltaTime applies from the
    // next step on.
    stepHook = engine.AddHook(EngineStage::FixedStep, HookOrder::PhysicsStep,
                              [this] { Step(engine.TimeData().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // Goes first, because the hook's callback holds `this` and would step the world being taken
    // apart.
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
    // Bullet passes new gravity on only to bodies that are awake, so every body's settings are
    // applied again afterwards.
    impl->world.setGravity(ToBt(value));
    for (Rigidbody* b : impl->bodies) b->ApplySettings();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // A layer outside 0 to 31 is ignored without a message, since it would index past the matrix
    // and shift by too much.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric, which LayerFilter depends on.
        // Ignoring layers 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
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
    // A layer that does not exist counts as not ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix[a] >> b) & 1u;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return LayerMask();
    // The row lists what is ignored, so its complement is what collides: ignoring only layers 0
    // and 3 gives ~0x9, or 0xFFFFFFF6.
    return LayerMask(~ignoreMatrix[layer]);
}

bool PhysicsWorld::HitsTriggers(TriggerPolicy policy) const {
    // The world's own setting counts only for UseGlobal; any policy other than these two leaves
    // triggers out.
    return policy == TriggerPolicy::Collide || (policy == TriggerPolicy::UseGlobal && queriesHitTriggers);
}

// Registration ----------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    // A collider already registered, in this world or another, is left as it is.
    if (c.world) return;
    c.world = this;
    // Orders only grow, so they are unique within this world and give queries their tie-break. A
    // collider removed and added again gets a new, later one.
    c.worldOrder = nextOrder++;
    ++colliderCount;
    ColliderShape local = c.LocalShape(c.GetTransform().LossyScale());
    // The Bullet shape is kept after Remove and reused at the next registration, with its
    // dimensions set afresh below.
    if (!c.shape) c.shape = MakeShape(local.kind);
    Detail::SetShape(*c.shape, local);
    Rigidbody* body = c.GetGameObject().GetComponent<Rigidbody>();
    // Triggers stay out of the body's compound. If the body is not registered yet, the collider
    // starts as standalone and Add(Rigidbody&) moves it over later.
    if (body && body->world && !c.IsTrigger())
        AttachToBody(c, *body);
    else
        AddStandalone(c);
    // Done for every collider, triggers and body parts included, because queries look only at the
    // grid.
    c.gridId = impl->grid.Insert(c, c.WorldShape(), c.GetGameObject().Layer());
}

void PhysicsWorld::Remove(Collider& c) {
    // Removing a collider from a world it is not in has no effect.
    if (c.world != this) return;
    if (c.body)
        DetachFromBody(c);
    else
        RemoveStandalone(c);
    if (c.gridId >= 0) impl->grid.Remove(c.gridId);
    c.gridId = -1;
    if (c.dirty) std::erase(impl->dirtyColliders, &c);
    c.dirty = false;
    c.world = nullptr;
    --colliderCount;
}

void PhysicsWorld::AddStandalone(Collider& c) {
    // Leaves the collider in the grid only. If a body comes later, RefreshBody calls this again
    // for the colliders that were passed over.
    if (!impl->staticsInBullet || c.IsTrigger()) return;
    // The object is kept after RemoveStandalone, so its user index and pointer are set just once,
    // while shape, flags and pose are renewed on each call.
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
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    // There is no object if the collider has not been given to Bullet, as with triggers or before
    // the first body.
    if (c.object) impl->RemoveStatic(*c.object);
}

void PhysicsWorld::AttachToBody(Collider& c, Rigidbody& b) {
    ColliderShape local = c.LocalShape(c.GetTransform().LossyScale());
    c.body = &b;
    // Must be read before addChildShape, which appends: with two children present, the new one
    // gets index 2.
    c.childIndex = b.compound->getNumChildShapes();
    b.compound->addChildShape(ToBt(local.position, local.rotation), c.shape.get());
    b.colliders.push_back(&c);
    // Puts the body into Bullet if this is its first collider, and otherwise adds it again with
    // the larger compound.
    RefreshBody(b);
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody& b = *c.body;
    int last = b.compound->getNumChildShapes() - 1;
    // Bullet moves the last child into the freed slot.
    b.compound->removeChildShapeByIndex(c.childIndex);
    // Keeps the stored indices in line with the compound. With children 0 to 3, removing index 1
    // moves child 3 into slot 1, so the collider that held 3 must now hold 1.
    for (Collider* other : b.colliders)
        if (other->childIndex == last) other->childIndex = c.childIndex;
    std::erase(b.colliders, &c);
    c.body = nullptr;
    c.childIndex = -1;
    // Also takes the body out of Bullet when its last collider has gone.
    RefreshBody(b);
}

void PhysicsWorld::RefreshBody(Rigidbody& b) {
    b.compound->recalculateLocalAabb();
    // Bullet holds a body only while it is registered and has at least one collider.
    bool want = b.world && !b.colliders.empty();
    // A body that stays is taken out and put back too, so that its broadphase bounds and pairs are
    // built anew from the changed compound.
    if (b.added) {
        impl->world.removeRigidBody(b.rigid.get());
        b.added = false;
        std::erase(impl->bodies, &b);
    }
    if (want && !impl->staticsInBullet) {
        // The first body: from now on Bullet holds the statics it may meet.
        impl->staticsInBullet = true;
        // The flag had to be set first, as AddStandalone does nothing without it. The new body is
        // not in `bodies` yet, so its pairs with these statics come from addRigidBody below.
        impl->grid.ForEach([&](const ColliderGrid::Entry& e) {
            if (!e.collider->body) AddStandalone(*e.collider);
        });
    }
    if (want) {
        // Comes before addRigidBody, because Bullet picks the body's collision group from its
        // static and kinematic flags at that moment.
        b.ApplySettings();
        impl->world.addRigidBody(b.rigid.get());
        b.added = true;
        impl->bodies.push_back(&b);
    }
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world) return;
    // Set before the colliders are attached, since RefreshBody adds only bodies that have a world.
    b.world = this;
    const Transform& t = b.GetTransform();
    btTransform pose = ToBt(t.Position(), t.Rotation());
    // Motion state, world pose and interpolation pose all start equal, so the first step sees no
    // movement from an older pose.
    b.motion->SetPose(pose);
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    b.rigid->setUserIndex(BodyObject);
    b.rigid->setUserPointer(&b);
    // Starts from the velocities kept in the component, which is where Remove stores them, so a
    // body that is taken out and put back goes on moving.
    b.rigid->setLinearVelocity(ToBt(b.velocity));
    b.rigid->setAngularVelocity(ToBt(b.angularVelocity));
    // Colliders already in the world as static ones join the body.
    std::vector<Collider*> own;
    b.GetGameObject().GetComponents(own);
    for (Collider* c : own)
        if (c->world == this && !c->body && !c->IsTrigger()) {
            // The static proxy must go before the shape joins the compound, or the body would
            // collide with its own collider.
            RemoveStandalone(*c);
            AttachToBody(*c, b);
        }
    // A body without colliders stays registered but outside Bullet until Add(Collider&) attaches
    // one.
    RefreshBody(b);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world != this) return;
    // Saved to the component so that a later Add can restore them.
    b.velocity = FromBt(b.rigid->getLinearVelocity());
    b.angularVelocity = FromBt(b.rigid->getAngularVelocity());
    // A copy, because DetachFromBody erases from b.colliders during the loop.
    std::vector<Collider*> own = b.colliders;
    // Cleared before detaching; otherwise RefreshBody would put the body back into Bullet after
    // each collider removed.
    b.world = nullptr;
    for (Collider* c : own) {
        DetachFromBody(*c);
        // The colliders remain in the world as static ones, where the body left them.
        AddStandalone(*c);
    }
    RefreshBody(b);
    if (b.dirty) std::erase(impl->dirtyBodies, &b);
    b.dirty = false;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    // A body writing its simulated pose back already has its shapes in place.
    if (c.dirty || (writingBack && c.body)) return;
    // During write-back a collider without a body is still queued, so its grid entry follows at
    // the next SyncTransforms.
    c.dirty = true;
    impl->dirtyColliders.push_back(&c);
}

void PhysicsWorld::LayerChanged(Collider& c) {
    if (c.world != this || c.gridId < 0) return;
    // Takes effect at once, without the dirty list: the stored shape is kept and only the layer
    // changes.
    impl->grid.Update(c.gridId, impl->grid.Get(c.gridId).shape, c.GetGameObject().Layer());
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
    // Refused during write-back, or each simulated pose would come back at the next sync as a
    // teleport. An unregistered body is skipped because Add reads its pose anyway.
    if (b.dirty || writingBack || !b.world) return;
    b.dirty = true;
    impl->dirtyBodies.push_back(&b);
}

void PhysicsWorld::SyncTransforms() {
    // Colliders go before bodies, because an attached collider queues its body here and the second
    // loop must still pick it up.
    for (Collider* c : impl->dirtyColliders) {
        c->dirty = false;
        ColliderShape local = c->LocalShape(c->GetTransform().LossyScale());
        // The scale may have changed, so the dimensions are set again and not just the pose.
        Detail::SetShape(*c->shape, local);
        const ColliderShape s = c->WorldShape();
        impl->grid.Update(c->gridId, s, c->GetGameObject().Layer());
        if (c->body) {
            // The compound needs the pose relative to the body, while the grid above took the
            // world shape.
            c->body->compound->updateChildTransform(c->childIndex, ToBt(local.position, local.rotation),
                                                    true);
            MarkDirty(*c->body);
        } else if (c->object && c->object->getBroadphaseHandle()) {
            c->object->setWorldTransform(ToBt(s.position, s.rotation));
            impl->MoveStatic(*c->object, c->worldOrder);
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
            // Wakes the body, since a sleeping one would be left out of the simulation and hang at
            // its new place.
            b->rigid->activate(true);
        }
        // The step refreshes the bounds of active objects only, so a sleeping kinematic body moved
        // here would keep its old ones. A body outside Bullet has no bounds to update.
        if (b->added) impl->world.updateSingleAabb(b->rigid.get());
    }
    impl->dirtyBodies.clear();
}

void PhysicsWorld::Step(float deltaTime) {
    SyncTransforms();
    // Written as a negated comparison so that a NaN time step is refused along with zero and
    // negative ones.
    if (impl->bodies.empty() || !(deltaTime > 0)) {
        // No simulation, but the broadphase still settles resting colliders into its static tree.
        if (impl->staticsInBullet) impl->broadphase.calculateOverlappingPairs(&impl->dispatcher);
        return;
    }
    // With 0 substeps Bullet makes one step of exactly deltaTime, without splitting it or carrying
    // a remainder over.
    impl->world.stepSimulation(deltaTime, 0, deltaTime);
    WriteBackBodies();
}

void PhysicsWorld::WriteBackBodies() {
    // While this is set, MarkDirty ignores bodies and their attached colliders, so the poses
    // written here are not queued as outside changes.
    writingBack = true;
    for (Rigidbody* b : impl->bodies) {
        // A kinematic body is driven by its transform, not the other way round, and a sleeping one
        // has not moved.
        if (b->isKinematic || !b->rigid->isActive()) continue;
        const btTransform& t = b->rigid->getWorldTransform();
        b->GetTransform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // The grid has to be updated directly, as the dirty list takes no attached colliders now;
        // queries would otherwise find them at their old places.
        for (Collider* c : b->colliders)
            impl->grid.Update(c->gridId, c->WorldShape(), c->GetGameObject().Layer());
    }
    writingBack = false;
}

// Queries ---------------------------------------------------------------------------------------

namespace {
ColliderShape SphereProbe(const Vec3& centre, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = centre;
    // A negative radius becomes 0, which makes the probe a point.
    s.radius = std::max(0.0f, radius);
    return s;
}
// The two points are the centres of the end spheres. From (0,0,0) to (0,2,0) the capsule sits at
// (0,1,0) with halfSegment 1 and no rotation.
ColliderShape CapsuleProbe(const Vec3& p1, const Vec3& p2, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = (p1 + p2) * 0.5f;
    s.radius = std::max(0.0f, radius);
    Vec3 axis = p2 - p1;
    float length = glm::length(axis);
    s.halfSegment = length * 0.5f;
    // Turns the capsule's local Y axis onto the segment. Points that nearly coincide give no
    // usable axis, so the rotation stays identity and division by zero is avoided.
    s.rotation = length > 1e-7f ? glm::rotation(Vec3(0, 1, 0), axis / length) : Quat(1, 0, 0, 0);
    return s;
}
ColliderShape BoxProbe(const Vec3& centre, const Vec3& halfExtents, const Quat& orientation) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = centre;
    // The caller's quaternion need not be of unit length, and negative half extents count as
    // positive.
    s.rotation = Math::SafeNormalize(orientation);
    s.halfExtents = glm::abs(halfExtents);
    return s;
}
} // namespace

// Common path of all rays and sweeps. A null `probe` means a ray from `origin`; with a probe, the
// sweep starts at the probe's own position and `origin` is not read. A non-null `all` collects
// everything in place of `hits`.
int PhysicsWorld::Cast(const ColliderShape* probe, const Vec3& origin, const Vec3& direction,
                       float maxDistance, LayerMask layerMask, TriggerPolicy policy,
                       std::span<RaycastHit> hits, std::vector<RaycastHit>* all) {
    // Queries see transforms changed since the last step, because the queued changes are applied
    // first.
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
    // For a buffer this is the number of hits stored, so a full buffer does not tell whether there
    // were more.
    return all ? static_cast<int>(all->size()) : sink.count;
}

// Common path of the overlap queries, with the same choice between buffer and vector as Cast.
// Results come in world order, not by distance.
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
    // A miss leaves a default hit, not the caller's old data. The buffer of one slot keeps just
    // the nearest hit.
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
    // If there are more hits than slots, the nearest ones are kept.
    return Cast(nullptr, origin, direction, maxDistance, layerMask, policy, hits, nullptr);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask layerMask,
                            TriggerPolicy policy) {
    // The direction need not be normalised, as Cast does that. Equal end points give a zero
    // direction and therefore no hit.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, policy);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask, TriggerPolicy policy) {
    // Unlike a ray, the sphere also reports a collider it overlaps at the start, at distance 0,
    // and so ahead of any hit farther on.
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
    // The probe carries its own pose, so the position passed to Cast merely fills the parameter.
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
    // When more colliders overlap than fit, those with the lowest world order are kept.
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
    // Cleared first, so a false result leaves a zero direction and distance.
    direction = Vec3(0);
    distance = 0;
    // Uses the poses given by the caller, not the transforms, so there is no SyncTransforms here.
    // Layers and trigger state play no part either.
    ColliderShape sa = a.ShapeAt(positionA, Math::SafeNormalize(rotationA));
    ColliderShape sb = b.ShapeAt(positionB, Math::SafeNormalize(rotationB));
    Vec3 dir;
    float dist;
    if (!ShapesPenetrate(sa, sb, dir, dist)) return false;
    // Moves `a` out of `b`: for spheres of radius 1 at x = 0 and x = 1.5, the direction is
    // (-1,0,0) and the distance 0.5.
    direction = dir;
    distance = dist;
    return true;
}

} // namespace Platform
