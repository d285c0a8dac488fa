/*
 * Works out where a moving sphere or capsule may end up, and gives helpers for cast hits and for
 * motion inherited from a parent. Both public validators go through one private routine: it sweeps
 * the shape, pushes the end point out of what it overlaps, and repeats until a round pushes
 * nothing or the rounds run out. Sizes and offsets come from the current setting, looked up on
 * each call. The hit and overlap buffers are shared statics, so results in them last only until
 * the next call that uses them.
 */
#include "physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/GameObjectExtensions.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace NimbEngines {

using namespace Platform;

namespace {
// Remembers, per engine run, that the missing setting was reported.
struct SettingReport final : EngineSubsystem {
    explicit SettingReport(Engine&) {}
    bool reported = false;
};

// Kept as a function-local static so the storage is made on first use and every caller sees the
// same vector.
std::vector<Collider*>& CollidersBuffer() {
    static std::vector<Collider*> buffer;
    return buffer;
}
std::vector<RaycastHit>& HitsBuffer() {
    static std::vector<RaycastHit> buffer;
    return buffer;
}

// Gives the whole buffer as a span, rebuilt with empty entries when the wanted size differs from
// the present one. A rebuild can move the storage, so a span from an earlier call must not be kept
// across a change of setting.
template <class T> std::span<T> Sized(std::vector<T>& buffer, int wanted, const char* field) {
    if (wanted < 1) {
        // The buffer is left with one entry after the first bad size, so this size test also keeps
        // later calls from logging the same error again.
        if (buffer.size() != 1) Log::Error("NimbEngines.Physics: setting {} is {}; using 1", field, wanted);
        wanted = 1;
    }
    if (buffer.size() != static_cast<std::size_t>(wanted))
        buffer.assign(static_cast<std::size_t>(wanted), T{});
    return std::span<T>(buffer);
}
} // namespace

const Setting& Physics::CurrentSetting() {
    // Static because a reference to it is returned and must outlive the call.
    static const Setting defaults;
    NimbEngine* engine = NimbEngine::Instance();
    if (engine)
        if (const Setting* s = engine->setting.Get()) return *s;
    // The flag lives in a subsystem of the engine, so a new engine run reports again; with no
    // current engine the defaults are returned silently.
    if (Engine* current = Engine::CurrentOrNull()) {
        SettingReport& report = current->Get<SettingReport>();
        if (!report.reported) {
            report.reported = true;
            Log::Error("NimbEngines.Physics: {}; using the default physics setting",
                       engine ? "NimbEngine has no setting" : "no NimbEngine exists");
        }
    }
    return defaults;
}

std::span<Collider*> Physics::ValidateMovementColliders() {
    return Sized(CollidersBuffer(), CurrentSetting().collisionMax, "collisionMax");
}

std::span<RaycastHit> Physics::ValidateRaycastHits() {
    return Sized(HitsBuffer(), CurrentSetting().raycastHitMax, "raycastHitMax");
}

bool Physics::SphereValidateMovement(Vec3& position, const Quat& rotation, const Vec3& movement,
                                     const SphereCollider& sphereCollider, LayerMask layerMask,
                                     TriggerPolicy triggerPolicy, int iteration) {
    return ValidateMovement(position, rotation, movement, sphereCollider, false, layerMask, triggerPolicy,
                            iteration);
}

bool Physics::CapsuleValidateMovement(Vec3& position, const Quat& rotation, const Vec3& movement,
                                      const CapsuleCollider& capsuleCollider, LayerMask layerMask,
                                      TriggerPolicy triggerPolicy, int iteration) {
    return ValidateMovement(position, rotation, movement, capsuleCollider, true, layerMask, triggerPolicy,
                            iteration);
}

// `capsule` only selects the world queries and must match the real type of `self`, which the two
// public wrappers see to. `position` is written at the very end alone, so each early return leaves
// the caller's value as it was.
bool Physics::ValidateMovement(Vec3& position, const Quat& rotation, const Vec3& movement,
                               const Collider& self, bool capsule, LayerMask layerMask,
                               TriggerPolicy triggerPolicy, int iteration) {
    // A NaN or infinite movement (a division by zero upstream) would carry NaN into the position.
    const auto finite = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // Tested before the scratch values are written, so a refused call leaves those of the previous
    // validation in place.
    if (!finite(movement) || !finite(position)) {
        Log::Warning("NimbEngines.Physics: ValidateMovement refused a non-finite movement ({}, {}, {}) from "
                     "({}, {}, {})",
                     movement.x, movement.y, movement.z, position.x, position.y, position.z);
        return false;
    }
    const Setting& setting = CurrentSetting();
    std::span<RaycastHit> hits = ValidateRaycastHits();
    std::span<Collider*> overlaps = ValidateMovementColliders();
    PhysicsWorld& world = PhysicsWorld::Current();

    const Vec3 u = Math::SafeNormalize(movement);
    const float m = glm::length(movement);
    movementDirection = u;
    movementMagnitude = m;
    if (iteration <= 0) iteration = setting.defaultValidateIteration;
    const Quat q = Math::SafeNormalize(rotation);
    Vec3 t = position + u * m;

    // The shape at the start, as the collider would stand there with `rotation`.
    ColliderShape start = self.ShapeAt(position, q);
    const Vec3 a = start.SegmentA(), b = start.SegmentB();

    for (int i = 0;;) {
        // Every round casts from the start over the whole movement; only the target moves.
        int count = capsule
                        ? world.CapsuleCastNonAlloc(a, b, start.radius, u, hits, m, layerMask, triggerPolicy)
                        : world.SphereCastNonAlloc(start.position, start.radius, u, hits, m, layerMask,
                                                   triggerPolicy);
        if (count == 0) break;
        bool penetrated = false;
        for (int h = 0; h < count; ++h) {
            Collider* other = hits[static_cast<std::size_t>(h)].GetCollider();
            if (!other || other == &self) continue;
            const Transform& ot = other->GetTransform();
            Vec3 normal;
            float distance;
            // Tested at `t` as already shifted by earlier hits of this round, so pushes add up and
            // the order of the hits can affect the result. A collider met by the sweep but not
            // overlapped at `t` pushes nothing.
            if (PhysicsWorld::ComputePenetration(self, t, q, *other, ot.Position(), ot.Rotation(), normal,
                                                 distance)) {
                overlapNormal = normal;
                overlapDistance = distance;
                // The small extra offset leaves a gap, so the next round does not find the same
                // contact again through rounding. With the default 0.0001, a penetration of 0.05
                // moves the target by 0.0501.
                t += normal * (distance + setting.collisionOffsetNormal);
                penetrated = true;
            }
        }
        if (!penetrated) break;
        // Reached only after a round that pushed. With 6 rounds allowed, the sixth push is
        // followed by this overlap test instead of another cast, because that push may have driven
        // the shape into a neighbour.
        if (++i >= iteration) {
            ColliderShape end = self.ShapeAt(t, q);
            int found = capsule ? world.OverlapCapsuleNonAlloc(end.SegmentA(), end.SegmentB(), end.radius,
                                                               overlaps, layerMask, triggerPolicy)
                                : world.OverlapSphereNonAlloc(end.position, end.radius, overlaps, layerMask,
                                                              triggerPolicy);
            // The collider itself, still standing at the start, is not in its own way.
            int blocking = 0;
            for (int k = 0; k < found; ++k)
                if (overlaps[static_cast<std::size_t>(k)] != &self) ++blocking;
            if (blocking == 0) break;
            return false;
        }
    }
    position = t;
    return true;
}

// Edits `hits` in place, so running it twice over the same hits would subtract the backstep twice.
// For distances 0, 0.5, 0.3 and a backstep of 0.002, the first is replaced by the last, `count`
// becomes 2, the array holds 0.298 and 0.498, and `closest` gets 0.298.
void Physics::FilterHit(int& count, RaycastHit& closest, std::span<RaycastHit> hits) {
    const float backstep = CurrentSetting().searchProbingBackstepDistance;
    closest = RaycastHit{};
    float best = std::numeric_limits<float>::infinity();
    // Keeps the index of the last hit inside the span whatever count the caller passes.
    count = std::clamp(count, 0, static_cast<int>(hits.size()));
    for (int i = 0; i < count;) {
        RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.distance <= 0) {
            hit = hits[static_cast<std::size_t>(count - 1)];
            --count;
            // `i` stays put because the hit just moved into this slot has not been tested yet.
            continue;
        }
        hit.distance -= backstep;
        if (hit.distance < best) {
            best = hit.distance;
            closest = hit;
        }
        ++i;
    }
}

bool Physics::CircularCast(const Vec3& center, const Vec3& axis, float radius, const Vec3& startDirection,
                           float angle, int rayNumber, RaycastHit& hit, LayerMask layerMask,
                           TriggerPolicy triggers) {
    return NimbKit::PhysicsExtensions::CircularCast(center, axis, radius, startDirection, angle, rayNumber,
                                                    hit, layerMask, triggers);
}

// Expects the child's transform to be still where it stood before the parent moved, since its
// offset is measured from the parent's old position. If the parent stays in place and turns 90
// degrees about Z, a child at offset (1, 0, 0) swings to (0, 1, 0), a movement of (-1, 1, 0).
std::pair<Vec3, Quat> Physics::MovementFromParent(const Transform& child, const Transform& parent,
                                                  const Vec3& parentPositionBefore,
                                                  const Quat& parentRotationBefore) {
    // The parent's turn in world space: applied on the left of the old rotation, it gives the new
    // one.
    const Quat r = Math::SafeNormalize(parent.Rotation() * glm::inverse(parentRotationBefore));
    const Vec3 d = child.Position() - parentPositionBefore;
    const Vec3 movement = (parent.Position() - parentPositionBefore) + (r * d - d);
    const Quat childRotation = child.Rotation();
    // Re-expresses the world turn in the child's own frame, so that childRotation * rotation
    // equals r * childRotation.
    const Quat rotation = Math::SafeNormalize(glm::inverse(childRotation) * r * childRotation);
    return {movement, rotation};
}

} // namespace NimbEngines
