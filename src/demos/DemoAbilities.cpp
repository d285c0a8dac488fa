/*
 * Moves a capsule character by walking, stepping up and falling, with each ability reading and
 * writing the character's transient position. The walk records the movement it asked for and the
 * one it got; the step-up reads that record to decide whether to start and which way to climb.
 * Gravity and the step-up both look for ground with FindGround, and the step-up does not start
 * while gravity is active. Every displacement goes through the Move helper, and a position is
 * stored only after Move returns true.
 */
#include "demos/DemoAbilities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace Gravik::BodiesDemo {

using namespace Platform;
using NimbEngines::Physics;

GRAVIK_REGISTER(WalkAbility)
GRAVIK_REGISTER(StepUpAbility)
GRAVIK_REGISTER(GravityAbility)

namespace {
constexpr Quat identity{1, 0, 0, 0};

// A validated move of the character's capsule from `position`: true with `position` at the end.
bool Move(const CapsuleCharacter& c, Vec3& position, const Quat& rotation, const Vec3& movement) {
    const CapsuleCollider* capsule = c.CapsuleCollider();
    if (!capsule) return false;
    return Physics::CapsuleValidateMovement(position, rotation, movement, *capsule, c.collideLayerMask,
                                            TriggerPolicy::Ignore, 0);
}
} // namespace

// Casts a sphere down from inside the capsule's foot and takes the first hit that is neither the
// character's own nor above the feet. `groundY` is written only on true.
bool FindGround(const CapsuleCharacter& c, const Vec3& feet, float maxDistance, float& groundY) {
    static std::array<RaycastHit, 8> hits;
    const float r = c.CapsuleRadius();
    // A slightly thinner probe than the capsule, so walls beside the character are not ground.
    const float inset = std::min(0.05f, r * 0.5f);
    // With r 0.5 the inset is 0.05 and the probe 0.45, so its lowest point starts 0.05 above the
    // feet; the cast is longer by the same inset to still reach `maxDistance` below them.
    const float probe = r - inset;
    const int count = PhysicsWorld::Current().SphereCastNonAlloc(feet + Vec3(0, r, 0), probe, Vec3(0, -1, 0),
                                                                 hits, maxDistance + inset,
                                                                 c.collideLayerMask, TriggerPolicy::Ignore);
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (c.IsOwnCollider(hit.GetCollider())) continue;
        // Something the probe already overlaps above the feet is no ground to stand on.
        if (hit.point.y > feet.y + inset) continue;
        groundY = hit.point.y;
        return true;
    }
    return false;
}

// A set joystick replaces `moveInput` altogether. Input longer than 1 is scaled back, so (3, 4)
// gives (0.6, 0.8), while shorter input keeps its length; a non-finite axis gives no movement.
Vec2 WalkAbility::MoveInput() const {
    Vec2 in = moveInput;
    if (const auto* stick = joystick.Get()) in = stick->Input();
    if (!std::isfinite(in.x) || !std::isfinite(in.y)) return Vec2(0);
    const float length = glm::length(in);
    return length > 1 ? in / length : in;
}

bool WalkAbility::CanStartAbility() {
    return glm::length(MoveInput()) > deadZone;
}

bool WalkAbility::CanStopAbility() {
    return glm::length(MoveInput()) <= deadZone;
}

void WalkAbility::OnStartAbility() {
    ++startCount;
}

void WalkAbility::OnStopAbility() {
    // With the record cleared, a step-up still running sees a zero movement and returns early.
    lastDesired = lastAchieved = Vec3(0);
    blocked = false;
}

void WalkAbility::UpdateActiveAbility(float f) {
    CapsuleCharacter* c = Character();
    if (!c) return;
    const Vec2 in = MoveInput();
    const Vec3 desired = Vec3(in.x, 0, in.y) * speed * f;
    const float length = glm::length(desired);
    lastDesired = desired;
    lastAchieved = Vec3(0);
    blocked = false;
    if (length <= 0) return;
    const Vec3 direction = desired / length;
    const Quat facing = Math::LookRotation(direction);
    Vec3 p = c->TransientPosition();
    const Vec3 start = p;
    if (Move(*c, p, facing, desired)) {
        lastAchieved = p - start;
        c->SetTransientPosition(p);
    }
    c->SetTransientRotation(facing);
    // Only progress along the wanted direction counts, not a sideways shift: at speed 3 and a step
    // of 0.02 s, 0.06 is asked for and less than 0.03 forward is blocked.
    blocked = glm::dot(lastAchieved, direction) < 0.5f * length;
}

bool StepUpAbility::CanStartAbility() {
    const CapsuleCharacter* c = Character();
    if (!c) return false;
    const WalkAbility* walk = c->GetAbility<WalkAbility>();
    const GravityAbility* gravity = c->GetAbility<GravityAbility>();
    return walk && walk->activated && walk->Blocked() && (!gravity || !gravity->activated);
}

void StepUpAbility::OnStartAbility() {
    ++startCount;
}

// Tries the climb on local copies and sets the character's position only after all checks pass, so
// an early return leaves it where it was.
void StepUpAbility::UpdateActiveAbility(float) {
    CapsuleCharacter* c = Character();
    const WalkAbility* walk = c ? c->GetAbility<WalkAbility>() : nullptr;
    if (!walk) return;
    const Vec3 desired = walk->LastDesired();
    const float length = glm::length(desired);
    if (length <= 0) return;
    const Vec3 direction = desired / length;
    const Quat rotation = c->TransientRotation();
    const Vec3 from = c->TransientPosition();
    const float lift = c->stepHeightMax;

    // Up by the highest step, then the walk's movement from up there.
    Vec3 up = from;
    // Demands 99% of the lift, so a low ceiling ends the attempt: a lift of 0.3 must rise at least
    // 0.297.
    if (!Move(*c, up, rotation, Vec3(0, lift, 0)) || up.y < from.y + lift * 0.99f) return;
    Vec3 over = up;
    if (!Move(*c, over, rotation, desired)) return;
    // From up there the move must get further than the walk did, or the obstacle is a wall at that
    // height too.
    if (glm::dot(over - up, direction) <= glm::dot(walk->LastAchieved(), direction) + 1e-4f) return;
    // Down onto what is there, which must stand higher than the ground it left.
    float groundY = 0;
    if (!FindGround(*c, over, lift + 2 * groundSkin, groundY)) return;
    // Standing feet are `groundSkin` above their ground: from 0.02 the old ground is 0, and only a
    // surface above 0.001 counts as a ledge.
    if (groundY <= from.y - groundSkin + 1e-3f) return;
    Vec3 landed = over;
    if (!Move(*c, landed, rotation, Vec3(0, groundY + groundSkin - over.y, 0))) return;
    c->SetTransientPosition(landed);
    ++climbs;
    Log::Message("BodiesDemo: '{}' stepped up {:.2f} onto the ledge at ({:.2f}, {:.2f})",
                 c->GetGameObject().Name(), landed.y - from.y, landed.x, landed.z);
}

bool GravityAbility::Grounded() const {
    const CapsuleCharacter* c = Character();
    if (!c) return true;
    float groundY = 0;
    // Twice the hover height, so feet resting 0.02 up find their ground with room to spare.
    return FindGround(*c, c->TransientPosition(), 2 * groundSkin, groundY);
}

bool GravityAbility::CanStartAbility() {
    return !Grounded();
}

bool GravityAbility::CanStopAbility() {
    return Grounded();
}

void GravityAbility::OnStartAbility() {
    ++startCount;
    verticalSpeed = 0;
    if (const CapsuleCharacter* c = Character()) fallStart = c->TransientPosition().y;
}

void GravityAbility::OnStopAbility() {
    ++landings;
    verticalSpeed = 0;
    if (const CapsuleCharacter* c = Character()) {
        const float drop = fallStart - c->TransientPosition().y;
        if (drop > 0.05f)
            Log::Message("BodiesDemo: '{}' landed after a fall of {:.2f}", c->GetGameObject().Name(), drop);
    }
}

void GravityAbility::UpdateActiveAbility(float f) {
    CapsuleCharacter* c = Character();
    if (!c) return;
    // Down is negative. With gravity 20 and a step of 0.02 s, the first speed is -0.4 and `dy` is
    // -0.008.
    verticalSpeed = std::max(verticalSpeed - gravity * f, -maxFallSpeed);
    const float dy = verticalSpeed * f;
    Vec3 p = c->TransientPosition();
    float groundY = 0;
    // Looks ahead by this step's fall plus the skin, 0.028 in that first step, so the feet stop at
    // hover height instead of sinking past it.
    if (FindGround(*c, p, -dy + groundSkin, groundY)) {
        // Lands this step: the feet come to rest just above the ground.
        if (Move(*c, p, c->TransientRotation(), Vec3(0, groundY + groundSkin - p.y, 0)))
            c->SetTransientPosition(p);
        verticalSpeed = 0;
        return;
    }
    if (Move(*c, p, c->TransientRotation(), Vec3(0, dy, 0)))
        c->SetTransientPosition(p);
    else
        verticalSpeed = 0;
}

void GravityAbility::UpdateInactiveAbility(float) {
    CapsuleCharacter* c = Character();
    if (!c) return;
    // Standing: keep the feet at their height above the ground walked over.
    Vec3 p = c->TransientPosition();
    float groundY = 0;
    // Same reach as Grounded, so ground further down is left to a fall rather than snapped to.
    if (!FindGround(*c, p, 2 * groundSkin, groundY)) return;
    const float dy = groundY + groundSkin - p.y;
    if (std::abs(dy) > 1e-4f && Move(*c, p, c->TransientRotation(), Vec3(0, dy, 0)))
        c->SetTransientPosition(p);
}

} // namespace Gravik::BodiesDemo
