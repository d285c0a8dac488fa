/*
 * Finds blocks on a track that stop the crowd's head and hold it there even when the player drags
 * sideways. It rebuilds the track, the blocks and a head in a temporary trial, then drives that
 * head with simulated finger touches in fixed time steps. For each block it starts the head at a
 * row of places across the track; where the head gets stuck, it tries a drag to the left and to
 * the right wherever there is room to pass. The trial keeps one head whose state carries over from
 * step to step, so a drag test continues from the spot where the preceding run stopped it.
 */
#include "design/HeadTrapCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"
#include "run/crowd/PlayerController.h"

namespace Gravik::Levels {

using Platform::Collider;
using Platform::ColliderShape;
using Platform::GameObject;
using Platform::Vec3;

namespace {

// The two constants are reciprocals (0.02 * 50 = 1) and must change together: one advances the
// head, the other turns seconds into step counts.
constexpr float stepSeconds = 0.02f;
constexpr int stepsPerSecond = 50;

// A block as the head meets it: where it stands along the track and across it.
struct Block {
    const Collider* source = nullptr;
    float distance = 0;   ///< along the track, of the track point nearest its centre
    float halfDepth = 0;  ///< half its extent along the track
    // Negative offsets lie to the left, positive ones to the right, so a block wholly on the right
    // has both above zero.
    float lo = 0, hi = 0; ///< its extent across the track, offsets from the centre line
};

// The head's world: the track, the blocks and the head itself, as objects of their own, removed
// when the trial ends. The level's own objects stay as they are.
class Trial {
public:
    Trial(Platform::Spline& levelTrack, float width, const Games::PlayerController& levelHead,
          const std::vector<const Collider*>& blocks)
        : width(width), root(GameObject::Create("Level check: head trial")) {
        // The movement helpers read their setting from the physics engine of the loaded scene;
        // a check run before any scene brings its own.
        if (!Platform::FindObjectOfType<NimbEngines::NimbEngine>()) {
            physics = &GameObject::Create("Level check: physics");
            physics->AddComponent<NimbEngines::NimbEngine>().setting =
                Platform::Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        }
        GameObject& trackObject = GameObject::Create("Track", &root.GetTransform());
        track = &trackObject.AddComponent<Platform::Spline>();
        // The points are copied by position, and a null point is skipped, so the copy can have
        // fewer points than the original.
        levelTrack.Rebuild();
        for (int i = 0; i < levelTrack.PointCount(); ++i)
            if (Platform::Transform* point = levelTrack.Point(i)) track->AppendPoint(point->Position());

        // The track copy must be complete by now, because AddBlock projects each block onto it.
        for (const Collider* block : blocks) AddBlock(*block);

        const float r = levelHead.collisionRadius;
        GameObject& headObject = GameObject::Create("Head", &root.GetTransform());
        headObject.SetLayer(levelHead.GetGameObject().Layer());
        Platform::SphereCollider& sphere = headObject.AddComponent<Platform::SphereCollider>();
        sphere.SetRadius(r);
        head = &headObject.AddComponent<Games::PlayerController>();
        head->sphereCollider = &sphere;
        head->collisionRadius = r;
        // The head's tuning is copied field by field. A further setting that affects its movement
        // has to be added here too, or the trial head would run with its default.
        head->collisionLayerMask = levelHead.collisionLayerMask;
        head->velocityDefault = levelHead.velocityDefault;
        head->inputDeltaFactorDefault = levelHead.inputDeltaFactorDefault;
        head->collisionValidationMaxIteration = levelHead.collisionValidationMaxIteration;
        head->collisionValidationRadiusFactor = levelHead.collisionValidationRadiusFactor;
        head->collisionHelperRightFactor = levelHead.collisionHelperRightFactor;
        head->collisionHelperFrontFactor = levelHead.collisionHelperFrontFactor;
        head->collisionHelperVelocity = levelHead.collisionHelperVelocity;
    }
    ~Trial() {
        Platform::DestroyImmediate(&root);
        // This object is not a child of root, so it has to be destroyed separately; it stays null
        // when an engine was already present.
        if (physics) Platform::DestroyImmediate(physics);
    }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    const std::vector<Block>& Blocks() const { return placed; }
    float Radius() const { return head->collisionRadius; }
    float Speed() const { return head->velocityDefault; }

    // The track's frame at `distance`: its point, its forward and its flat right.
    void Frame(float distance, Vec3& point, Vec3& forward, Vec3& right) const {
        Vec3 tangent;
        track->Evaluate(track->DistanceToParameter(distance), point, tangent);
        forward = Platform::Math::SafeNormalize(tangent, Platform::Axis::forward);
        // Height is dropped before the cross product, so right stays level on slopes. A forward of
        // (0, 0, 1) gives a right of (1, 0, 0).
        Vec3 flat = Platform::Math::SafeNormalize(Vec3(forward.x, 0, forward.z), Platform::Axis::forward);
        right = glm::cross(Platform::Axis::up, flat);
    }

    // The head standing still at `distance`, lateral place `place`, the finger down in the middle.
    void Place(float distance, float place) {
        // A place is a share of the width: with a width of 8, place 0.75 puts the head 2 units
        // right of the centre line. Position, distance and lateral target are set together and the
        // touch state is cleared, so that nothing from the previous run leaks into the next.
        Vec3 point, forward, right;
        Frame(distance, point, forward, right);
        head->GetTransform().SetPositionAndRotation(
            point + right * ((place - 0.5f) * width),
            Platform::Math::LookRotation(forward, Platform::Axis::up));
        head->onSplineDistance = distance;
        head->onSplineForward = forward;
        head->xPosition = head->xPositionTarget = place;
        head->delta = 0;
        head->fingerOnScreen = false;
        fingerX = 0.5f * static_cast<float>(Platform::Screen::Width());
    }

    // One physics step with the finger held, moved by `drag` screen widths since the last one.
    void Step(float drag) {
        fingerX += drag * static_cast<float>(Platform::Screen::Width());
        Games::PlayerController::FingerTouch finger;
        finger.current = Platform::Vec2(fingerX, 0.3f * static_cast<float>(Platform::Screen::Height()));
        // The touch is handed over before the move, so this step's drag is in place when the head
        // advances.
        head->OnTouchHeldPlay(finger);
        head->MoveOnTrack(*track, width, stepSeconds);
    }

    float Distance() const { return head->onSplineDistance; }
    float Offset() const { return (head->xPosition - 0.5f) * width; }

private:
    void AddBlock(const Collider& block) {
        ColliderShape shape = block.WorldShape();
        GameObject& object = GameObject::Create(block.GetGameObject().Name(), &root.GetTransform());
        object.SetLayer(block.GetGameObject().Layer());
        object.GetTransform().SetPositionAndRotation(shape.position, shape.rotation);
        switch (shape.kind) {
        case ColliderShape::Kind::Box:
            object.AddComponent<Platform::BoxCollider>().SetSize(shape.halfExtents * 2.0f);
            break;
        case ColliderShape::Kind::Sphere:
            object.AddComponent<Platform::SphereCollider>().SetRadius(shape.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            auto& capsule = object.AddComponent<Platform::CapsuleCollider>();
            capsule.SetRadius(shape.radius);
            // The height includes both round caps: a half segment of 1 and a radius of 0.5 make 3.
            capsule.SetHeight(2 * (shape.halfSegment + shape.radius));
            break;
        }
        }

        Block out;
        out.source = &block;
        out.distance = track->ParameterToDistance(track->NearestParameter(shape.position));
        Vec3 point, forward, right;
        Frame(out.distance, point, forward, right);
        std::vector<Vec3> corners;
        if (shape.kind == ColliderShape::Kind::Box) {
            for (int corner = 0; corner < 8; ++corner) {
                // The three low bits of the counter pick the signs of x, y and z; corner 5 gives
                // (+, -, +).
                Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                          (corner & 4) ? 1.0f : -1.0f);
                corners.push_back(shape.position + shape.rotation * (sign * shape.halfExtents));
            }
        } else {
            for (const Vec3& end : {shape.SegmentA(), shape.SegmentB()})
                for (const Vec3& d : {right, -right, forward, -forward})
                    corners.push_back(end + d * shape.radius);
        }
        // Seeded from a real corner rather than zero, otherwise a block spanning 1 to 3 would be
        // recorded as 0 to 3.
        out.lo = out.hi = glm::dot(corners.front() - point, right);
        for (const Vec3& q : corners) {
            out.lo = std::min(out.lo, glm::dot(q - point, right));
            out.hi = std::max(out.hi, glm::dot(q - point, right));
            out.halfDepth = std::max(out.halfDepth, std::fabs(glm::dot(q - point, forward)));
        }
        placed.push_back(out);
    }

    float width;
    GameObject& root;
    GameObject* physics = nullptr;
    Platform::Spline* track = nullptr;
    Games::PlayerController* head = nullptr;
    std::vector<Block> placed;
    float fingerX = 0;
};

// Runs the head held still at `place` towards `block`; true when it stops against something
// before passing it.
bool PinnedHeldStill(Trial& trial, const Block& block, float place) {
    const float r = trial.Radius();
    // For a block at 20 with half depth 1 and a head radius of 0.5, the run goes from 15.5 to 22.
    // At speed 6.5 that takes 50 steps, plus 150 spare ones for a head that is slowed down.
    const float passed = block.distance + block.halfDepth + r + 0.5f;
    float start = std::max(0.0f, block.distance - block.halfDepth - r - 3.0f);
    trial.Place(start, place);
    const int most = static_cast<int>((passed - start) / std::max(trial.Speed(), 0.1f) * stepsPerSecond) +
                     3 * stepsPerSecond;
    float before = trial.Distance();
    for (int i = 1; i <= most; ++i) {
        trial.Step(0);
        if (trial.Distance() > passed) return false;
        // Progress is compared every 25 steps, half a second apart; gaining less than 0.5 units in
        // that time counts as stopped.
        if (i % (stepsPerSecond / 2) == 0) {
            if (trial.Distance() - before < 0.5f) return true;
            before = trial.Distance();
        }
    }
    // Using up the steps without passing the block counts as pinned as well.
    return true;
}

// From where it stopped, a drag towards `side` (-1 left, +1 right): true when the head runs on
// within the allowed time.
bool FreedByDrag(Trial& trial, int side) {
    // Relies on the head still standing where PinnedHeldStill left it; one unit of progress from
    // there counts as free.
    const float from = trial.Distance();
    const float perStep = static_cast<float>(side) * HeadTrapCheck::dragSpeed * stepSeconds;
    const int steps = static_cast<int>(HeadTrapCheck::freeWithin * stepsPerSecond + 0.5f);
    for (int i = 0; i < steps; ++i) {
        trial.Step(perStep);
        if (trial.Distance() >= from + 1.0f) return true;
    }
    return false;
}

// Whether the track leaves the head room to pass `block` on `side` of lateral offset `at`,
// counting the blocks that stand beside it.
bool RoomOnSide(const std::vector<Block>& blocks, const Block& block, float width, float r, float at,
                int side) {
    std::vector<std::pair<float, float>> taken;
    for (const Block& other : blocks)
        if (std::fabs(other.distance - block.distance) < other.halfDepth + block.halfDepth + 2 * r)
            taken.emplace_back(other.lo, other.hi);
    std::sort(taken.begin(), taken.end());
    const float need = 2 * r + 0.05f;
    float free = -width / 2;
    auto fits = [&](float lo, float hi) {
        if (hi - lo < need) return false;
        // Compares the outermost centre the head could take in the gap with where it is now. With
        // a width of 8, radius 0.5 and a block from -1 to 1, the left gap allows a centre at
        // -3.475, which is left of 0.
        return side < 0 ? lo + need / 2 < at : hi - need / 2 > at;
    };
    for (const auto& [lo, hi] : taken) {
        if (fits(free, std::min(lo, width / 2))) return true;
        // The max keeps the sweep from moving back when a block's extent lies inside an earlier
        // one.
        free = std::max(free, hi);
    }
    return fits(free, width / 2);
}

} // namespace

std::vector<HeadTrap> HeadTrapCheck::Find(Platform::Spline& track, float width,
                                          const Games::PlayerController& head,
                                          const std::vector<const Collider*>& blocks) {
    std::vector<HeadTrap> traps;
    if (blocks.empty() || !(width > 0) || !(head.collisionRadius > 0)) return traps;
    Trial trial(track, width, head, blocks);
    const float r = trial.Radius();
    // Keeps the head's sides within the track; the cap of 0.5 keeps the clamp's lower bound from
    // exceeding its upper one.
    const float margin = std::min(r / width, 0.5f);
    for (const Block& block : trial.Blocks()) {
        std::vector<float> left, right;
        float lastPlace = -1;
        for (int k = 1; k <= 19; ++k) {
            const float place = std::clamp(0.05f * static_cast<float>(k), margin, 1 - margin);
            // Clamping can repeat a place: with a width of 8 and radius 1 the margin is 0.125, so
            // 0.05 and 0.10 both become 0.125 and the second is skipped.
            if (place == lastPlace) continue;
            lastPlace = place;
            const float offset = (place - 0.5f) * width;
            if (offset + r < block.lo || offset - r > block.hi) continue; // its lane misses the block
            for (int side : {-1, 1}) {
                // Run again for each side, because the drag test moves the head away from where it
                // stopped. If it is not pinned, the other side need not be tried.
                if (!PinnedHeldStill(trial, block, place)) break;
                // Uses the offset where the head came to rest, which may differ from the starting
                // one. A side without room is not reported, since no drag could lead past there.
                if (!RoomOnSide(trial.Blocks(), block, width, r, trial.Offset(), side)) continue;
                if (!FreedByDrag(trial, side)) (side < 0 ? left : right).push_back(place);
            }
        }
        for (int side : {-1, 1}) {
            const std::vector<float>& places = side < 0 ? left : right;
            if (places.empty()) continue;
            std::string list;
            for (float place : places) list += fmt::format("{}{:.2f}", list.empty() ? "" : ", ", place);
            // One entry per block and side, so a block can yield two. Places were gathered in
            // ascending order, so the first is the leftmost; the source points at the caller's
            // collider, not the trial's copy, and remains usable after the trial is destroyed.
            traps.push_back(
                {block.source, places.front(),
                 fmt::format("traps the crowd's head: held still at {} it stops against the block, "
                             "and a drag to the {} does not get it running again within {:g} s",
                             list, side < 0 ? "left" : "right", freeWithin)});
        }
    }
    return traps;
}

} // namespace Gravik::Levels
