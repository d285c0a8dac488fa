/*
 * Checks level scenes for setup mistakes before they are played and reports each finding as a line
 * of text. RunCommand is the entry point: with names it sends each one to ValidateScene, without
 * names it loads the level progression and lets ValidateProgression find the scenes. ValidateScene
 * builds the scene's objects, runs one LevelCheck over them and discards them again. LevelCheck
 * reads component fields through Fields, which works by reflected name, and its steps share state,
 * so their order in Run matters. Findings are plain strings collected in one list, so they outlive
 * the scene; an empty list means exit code 0.
 */
#include "design/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "cameras/ManagedCamera.h"
#include "design/HeadTrapCheck.h"
#include "game/LevelDataScene.h"
#include "game/LevelProgression.h"
#include "game/Setting.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/rig/VirtualCameraBase.h"
#include "platform/spline/Spline.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/Opponent.h"
#include "run/combat/OpponentGiant.h"
#include "run/combat/OpponentGroup.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/InteractableFinal.h"
#include "run/level/LevelSceneDefault.h"

namespace Gravik::Levels {

using Platform::Collider;
using Platform::GameObject;
using Platform::LayerMask;
using Platform::Object;
using Platform::OrderedJson;
using Platform::Vec3;

// Joins the four parts with colons, for example "Level3: Opponents/Giant 1: opponents: entry 2 is
// not set".
std::string LevelProblem::Line() const {
    return fmt::format("{}: {}: {}: {}", level, object, field, message);
}

namespace {

// A component's fields as its file holds them, by their reflected names (private ones included),
// with each reference kept as the object it points at.
class Fields {
public:
    // Serializes the object once into `json`. The callback stands in for a real reference: it
    // stores the target in `refs` and writes its index, so the first reference becomes 0, the
    // second 1, and Resolve can turn the number back into a pointer.
    explicit Fields(const Object& object) {
        Platform::JsonWriter writer(json, [this](const Object* target) {
            refs.push_back(target);
            return OrderedJson(refs.size() - 1);
        });
        object.Accept(writer);
    }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    /// The object a reference field points at; null when unset or when there is no such field.
    const Object* Ref(const char* name) const { return Resolve(Member(name)); }
    // A reference to an object of another type comes back null, just like an unset one, so callers
    // report both as "not set".
    template <class T> T* RefAs(const char* name) const {
        return dynamic_cast<T*>(const_cast<Object*>(Ref(name)));
    }
    /// The entries of a list of references, null for the unset ones.
    std::vector<const Object*> RefList(const char* name) const {
        std::vector<const Object*> out;
        const OrderedJson& list = Member(name);
        // A missing field, or one that is not a list, gives an empty result. Unset entries stay in
        // the list as null so that an index in a message matches the index in the level's data.
        if (list.is_array())
            for (const OrderedJson& item : list) out.push_back(Resolve(item));
        return out;
    }
    // Accepts whole numbers as well as fractions. The fallback covers a missing field or one that
    // is not a number, and callers pick one that suits their later checks.
    float Float(const char* name, float fallback) const {
        const OrderedJson& value = Member(name);
        return value.is_number() ? value.get<float>() : fallback;
    }
    // A missing or non-numeric field yields the default mask. Use it on mask fields only: a
    // reference is also stored as an unsigned number, and its index would be read as layer bits.
    LayerMask Mask(const char* name) const {
        const OrderedJson& value = Member(name);
        return value.is_number_unsigned() ? LayerMask(value.get<std::uint32_t>()) : LayerMask();
    }
    // The result refers into `json`, or to a shared null value when the name is unknown, so a
    // caller that keeps the reference must keep this Fields object alive as well.
    const OrderedJson& Member(const char* name) const {
        static const OrderedJson none;
        auto it = json.find(name);
        return it == json.end() ? none : *it;
    }

private:
    // Reverses the callback in the constructor. A plain unsigned field holding a small number
    // would also resolve to some object, so the name asked for must be that of a reference field.
    const Object* Resolve(const OrderedJson& value) const {
        if (!value.is_number_unsigned()) return nullptr;
        auto index = value.get<std::size_t>();
        return index < refs.size() ? refs[index] : nullptr;
    }

    OrderedJson json = OrderedJson::object();
    std::vector<const Object*> refs;
};

// A reference may point at a game object or at a component on one; both lead to the game object.
// Null and other kinds of object, such as a plain asset, give null.
const GameObject* OwnerOf(const Object* object) {
    if (!object) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(object)) return go;
    if (auto* component = dynamic_cast<const Platform::Component*>(object))
        return &component->GetGameObject();
    return nullptr;
}

// A layer without a name still needs to be identifiable in a message, so number 9 becomes "layer
// 9".
std::string LayerName(int layer) {
    const std::string& name = Platform::LayerNames::Name(layer);
    return name.empty() ? fmt::format("layer {}", layer) : name;
}

// Lists the layers whose bit is set, lowest first. A mask with bits 3 and 9, both unnamed, reads
// "layer 3, layer 9"; an empty mask reads "no layer" so that the message does not end in empty
// brackets.
std::string MaskNames(LayerMask mask) {
    std::string out;
    for (int layer = 0; layer < 32; ++layer)
        if (mask.Contains(layer)) out += (out.empty() ? "" : ", ") + LayerName(layer);
    return out.empty() ? "no layer" : out;
}

// The first collider on `object`, or null.
const Collider* ColliderOf(const GameObject* object) {
    return object ? object->GetComponent<Collider>() : nullptr;
}

// A collider's span across the track at the track's point nearest to it: the lowest and highest
// offsets from the centre line, world units, positive to the right.
struct Across {
    float lo = 0, hi = 0;
    // Both are in world space. The tangent keeps the track's slope, unlike the flattened copy used
    // to measure the span, and CheckGoal uses it to tell ahead from behind.
    Vec3 trackPoint{0}, tangent{0, 0, 1};
};

// Finds the track point nearest the collider's centre, builds a horizontal sideways axis there and
// projects the collider's outermost points onto it. The track is treated as straight over the
// collider's length, since a single tangent serves for the whole shape. It needs a track with
// valid points, which callers ensure by testing `trackOk`.
Across SpanAcross(Platform::Spline& track, const Collider& collider) {
    Platform::ColliderShape shape = collider.WorldShape();
    const Platform::Transform& frame = track.GetTransform();
    // The spline works in its own local space, so the world position goes in through the inverse
    // transform, and the point and tangent come back out through the forward one.
    float t = track.NearestParameter(frame.InverseTransformPoint(shape.position));
    Vec3 p, tangent;
    track.Evaluate(t, p, tangent);
    Across out;
    out.trackPoint = frame.TransformPoint(p);
    out.tangent = Platform::Math::SafeNormalize(frame.TransformDirection(tangent), Platform::Axis::forward);
    // Dropping the height keeps `right` level on slopes, so a collider's height has no effect on
    // its offsets. Where the track runs straight up nothing is left to normalize, and the forward
    // axis is the fallback.
    Vec3 flat = Platform::Math::SafeNormalize(Vec3(out.tangent.x, 0, out.tangent.z), Platform::Axis::forward);
    // The operand order sets the sign: up (0,1,0) crossed with forward (0,0,1) gives (1,0,0), so
    // offsets grow to the right. Swapping them would mirror left and right.
    Vec3 right = glm::cross(Platform::Axis::up, flat);
    std::vector<Vec3> points;
    if (shape.kind == Platform::ColliderShape::Kind::Box) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose the sign on each axis. Corner 5 is binary 101,
            // which gives (+1, -1, +1); the values 0 to 7 cover the eight corners, so a rotated
            // box is measured by its true extent.
            Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            points.push_back(shape.position + shape.rotation * (sign * shape.halfExtents));
        }
    } else {
        // Rounded shapes are a segment with a radius. Their sideways extremes lie one radius to
        // either side of the segment's ends, so four points are enough.
        for (const Vec3& end : {shape.SegmentA(), shape.SegmentB()}) {
            points.push_back(end + right * shape.radius);
            points.push_back(end - right * shape.radius);
        }
    }
    // Starts from a real point, not from zero. A block lying from 2 to 3 would otherwise be
    // measured as 0 to 3, as if it reached the centre line.
    out.lo = out.hi = glm::dot(points.front() - out.trackPoint, right);
    for (const Vec3& q : points) {
        float x = glm::dot(q - out.trackPoint, right);
        out.lo = std::min(out.lo, x);
        out.hi = std::max(out.hi, x);
    }
    return out;
}

// Runs the checks on one built scene. It keeps raw pointers to the scene's objects and a reference
// to the caller's problem list, so both must outlive it. Early steps fill in the track, the masks
// and the sizes; later steps read them and skip what those values make meaningless.
class LevelCheck {
public:
    LevelCheck(Platform::Engine& engine, std::string level, const std::vector<GameObject*>& roots,
               std::vector<LevelProblem>& out)
        : engine(engine), level(std::move(level)), out(out) {
        for (GameObject* root : roots) Collect(*root);
    }

    // The order is a dependency chain. CheckLevelScene finds the track, its width and the
    // controller; CheckController reads the head's radius, the runners' spread and the masks;
    // CheckTrack combines them into `trackOk` and `narrow`, which the geometric checks below
    // consult. Without a level scene there is nothing to measure against, so the run stops after
    // that one report.
    void Run() {
        Games::PlayerController* controller = CheckLevelScene();
        if (!levelScene) return;
        CheckController(controller);
        CheckTrack();
        CheckObstacles(controller);
        // A head that does not run (or leaves the track in one step) cannot be played against blocks.
        if (CheckHeadSpeed(controller)) CheckHeadTraps(controller);
        CheckOpponents();
        CheckAllies();
        CheckGoal();
        CheckStartReach(controller);
    }

private:
    // Gathers components of one type in the order Collect visited their objects. Collect ignores
    // whether an object is active, so a check that cares about that must test it itself.
    template <class T> std::vector<T*> All() const {
        std::vector<T*> found;
        for (GameObject* object : objects) object->GetComponents(found);
        return found;
    }

    // Tells the scene's own objects from prefab ones. A component can refer to an object inside a
    // prefab asset, which Collect never reached, so it is not in `objects`.
    bool InLevel(const GameObject* object) const {
        return object && std::find(objects.begin(), objects.end(), object) != objects.end();
    }

    // "Opponents/Giant 1/Inside 2" inside the level; "prefabs/Opponent.prefab.json: Opponent/Target"
    // inside a prefab the level uses.
    std::string PathOf(const GameObject* object) const {
        if (!object) return "-";
        std::string path;
        const Platform::Transform* t = &object->GetTransform();
        for (; t; t = t->Parent()) {
            path = t->GetGameObject().Name() + (path.empty() ? "" : "/") + path;
            // Only the topmost parent can be the root of a prefab, so the asset name goes in front
            // once the walk has reached it. For an object of the level the path stays bare.
            if (!t->Parent() && !InLevel(&t->GetGameObject())) {
                std::string asset = engine.Assets().PathOf(&t->GetGameObject());
                if (!asset.empty()) path = asset + ": " + path;
            }
        }
        return path;
    }

    void Add(const GameObject* object, std::string field, std::string message) {
        out.push_back({level, PathOf(object), std::move(field), std::move(message)});
    }
    // For findings that have no object to point at; callers pass "-" in its place.
    void Add(std::string object, std::string field, std::string message) {
        out.push_back({level, std::move(object), std::move(field), std::move(message)});
    }

    // Depth first, a parent before its children. PathOf, InLevel and All depend on the whole
    // hierarchy having been visited.
    void Collect(GameObject& object) {
        objects.push_back(&object);
        for (Platform::Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject());
    }

    // A managed camera the camera brain can follow: its rig camera set, or one on its own object
    // (it finds that one when it wakes).
    void CheckCamera(const GameObject* owner, const char* role) {
        // Quiet on a null owner because callers have already reported the unset reference. An
        // object without a managed camera is not judged here either.
        if (!owner) return;
        auto* managed = owner->GetComponent<BrelkTools::CameraManager::ManagedCamera>();
        if (!managed) return;
        if (!Fields(*managed).Ref("rigCamera") && !owner->GetComponent<Platform::VirtualCameraBase>())
            Add(owner, "rigCamera",
                fmt::format("not set and no virtual camera on its object: the {} shows nothing", role));
    }

    // What a runner needs once it is in the crowd: its gun, its way of shooting and its animator.
    void CheckRunner(const Games::PlayerVisual& runner) {
        Fields fields(runner);
        const GameObject& owner = runner.GetGameObject();
        if (!fields.Ref("playerPowerShoot"))
            Add(&owner, "playerPowerShoot", "not set: the runner cannot shoot");
        if (!fields.Ref("shootTransform")) Add(&owner, "shootTransform", "not set: the runner cannot shoot");
        if (!fields.Ref("animator")) Add(&owner, "animator", "not set");
    }

    Games::PlayerController* CheckLevelScene() {
        std::vector<LevelSceneDefault*> scenes = All<LevelSceneDefault>();
        if (scenes.empty()) {
            Add("-", "Gravik.Levels.LevelSceneDefault", "no object carries the level scene component");
            return nullptr;
        }
        // If several objects carry the component, the first one found supplies the track, the
        // width and the controller for the whole run.
        levelScene = scenes.front();
        const GameObject& owner = levelScene->GetGameObject();
        Fields fields(*levelScene);
        for (const char* name : {"spline", "playerController", "playerFollowCamera", "deathCamera"})
            if (!fields.Ref(name)) Add(&owner, name, "not set");
        for (const char* name : {"playerFollowCamera", "deathCamera"})
            CheckCamera(OwnerOf(fields.Ref(name)), name);
        track = fields.RefAs<Platform::Spline>("spline");
        // With no readable width the value is 0, which CheckTrack then reports as too narrow for a
        // crowd of positive size.
        width = fields.Float("splineWidth", 0);
        return fields.RefAs<Games::PlayerController>("playerController");
    }

    void CheckController(Games::PlayerController* controller) {
        if (!controller) return;
        const GameObject& owner = controller->GetGameObject();
        // InActorOrGoal compares against this, so it has to be set before the blocks are examined;
        // otherwise the head's own colliders could be taken for blocks.
        controllerObject = &owner;
        Fields fields(*controller);
        radius = fields.Float("collisionRadius", 1);
        obstacleMask = fields.Mask("collisionLayerMask");
        if (radius <= 0) Add(&owner, "collisionRadius", fmt::format("{} is not a sphere's radius", radius));
        if (obstacleMask.value == 0)
            Add(&owner, "collisionLayerMask", "no layer: the head would run through blocks");
        const Object* sphere = fields.Ref("sphereCollider");
        // The two faults exclude each other, so a missing collider is not also reported as
        // belonging to the wrong object.
        if (!sphere)
            Add(&owner, "sphereCollider", "not set");
        else if (OwnerOf(sphere) != &owner)
            Add(&owner, "sphereCollider",
                "belongs to " + PathOf(OwnerOf(sphere)) + ", not to the head's own object");
        auto* member = fields.RefAs<Games::PlayerVisual>("defaultPlayerVisual");
        // Returning here leaves `memberKnown` false and `spread` at 0. CheckTouchable then skips
        // its layer test, so one missing runner does not produce a false report for each opponent
        // and goal.
        if (!member) {
            Add(&owner, "defaultPlayerVisual", "not set: the crowd has no runner to start with");
            return;
        }
        const GameObject& template_ = member->GetGameObject();
        Fields memberFields(*member);
        memberMask = memberFields.Mask("interactablelayerMask");
        memberKnown = true;
        if (memberMask.value == 0)
            Add(&template_, "interactablelayerMask",
                "no layer: runners would touch neither opponents nor the goal");
        if (!memberFields.Ref("playerPowerShoot"))
            Add(&template_, "playerPowerShoot", "not set: runners cannot shoot");
        if (!memberFields.Ref("shootTransform"))
            Add(&template_, "shootTransform", "not set: runners cannot shoot");
        const OrderedJson& range = memberFields.Member("randomXPositionRange");
        // The track is measured symmetrically, so the larger distance to either side counts: a
        // range from -1.5 to 1 gives a spread of 1.5. A missing bound counts as 0.
        if (range.is_object())
            spread = std::max(std::fabs(range.value("min", 0.0f)), std::fabs(range.value("max", 0.0f)));
    }

    void CheckTrack() {
        if (!track) return;
        // Brings the spline's derived data up to date before its point count and length are read,
        // and before the later checks look up nearest points on it.
        track->Rebuild();
        trackOk = track->PointCount() >= 2 && track->Length() > 0;
        if (!trackOk)
            Add(&track->GetGameObject(), "points",
                fmt::format("{} point(s), {:.2f} units long: a track needs two distinct points",
                            track->PointCount(), track->Length()));
        // The crowd's centre must fit with the runners' spread and one radius on both sides.
        // Radius 0.5 and spread 1.5 need 2 * (0.5 + 1.5) = 4 units.
        float need = 2 * (radius + spread);
        // Written as a negated comparison so that a width that is not a number also counts as too
        // narrow.
        if (!(width >= need)) {
            Add(&levelScene->GetGameObject(), "splineWidth",
                fmt::format(
                    "{:g} is narrower than the crowd: the head's sphere (radius {:g}) and the runners' "
                    "spread ({:g} to a side) need {:g}",
                    width, radius, spread, need));
            // Block checks are skipped from here on: on such a track ordinary blocks would be
            // reported for a fault that lies in the width.
            narrow = true;
        }
    }

    // Objects whose colliders belong to a character or the goal rather than to the track's blocks.
    bool InActorOrGoal(const GameObject& object) const {
        // Starts at the object itself and climbs to the root, so a collider on a child, such as a
        // limb or a trigger volume, counts as part of its character or goal.
        for (const Platform::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            const GameObject& go = t->GetGameObject();
            if (&go == controllerObject || go.GetComponent<Opponents::Opponent>() ||
                go.GetComponent<Opponents::OpponentGroup>() || go.GetComponent<Games::PlayerVisual>() ||
                go.GetComponent<Interactables::InteractableFinal>())
                return true;
        }
        return false;
    }

    // Judges each solid block by itself: first that the head avoids its layer, then that it leaves
    // a gap the head fits through. Two blocks that close the track only together are not noticed
    // by this step.
    void CheckObstacles(Games::PlayerController* controller) {
        // Without a head (or with one that avoids nothing, reported already) no block has a role.
        if (!controller || obstacleMask.value == 0) return;
        for (Collider* collider : All<Collider>()) {
            const GameObject& object = collider->GetGameObject();
            if (collider->IsTrigger() || InActorOrGoal(object)) continue;
            if (!obstacleMask.Contains(object.Layer())) {
                Add(&object, "layer",
                    fmt::format(
                        "{} is not a layer the crowd's head avoids ({}): it would run through this block",
                        LayerName(object.Layer()), MaskNames(obstacleMask)));
                // The head does not collide with this block, so measuring the gap beside it would
                // add a second, misleading report.
                continue;
            }
            if (!trackOk || narrow) continue;
            Across span = SpanAcross(*track, *collider);
            float half = width / 2;
            // Wholly beside the track, so it cannot be in the way.
            if (span.hi < -half || span.lo > half) continue;
            // Free space from each edge to the block. On a track 6 wide with radius 0.5, a block
            // from -1 to 3 leaves 2 on the left and 0 on the right, and passes since 2 is at least
            // 1. A block from -2.5 to 2.5 leaves 0.5 on both sides and is reported. A block
            // sticking out past an edge gives a negative number, shown as 0.
            float left = span.lo + half, right = half - span.hi;
            if (left < 2 * radius && right < 2 * radius)
                Add(&object, "scale",
                    fmt::format(
                        "blocks the whole track: {:.2f} free on the left and {:.2f} on the right, and the "
                        "head's sphere needs {:g}",
                        std::max(0.0f, left), std::max(0.0f, right), 2 * radius));
        }
    }

    // The head played alone against the blocks: none may hold it when the player steers away.
    void CheckHeadTraps(Games::PlayerController* controller) {
        // The same preconditions as the gap test, plus the head's collider. Each missing one has
        // its own report from an earlier step, so the search is skipped in silence.
        if (!controller || obstacleMask.value == 0 || !trackOk || narrow || !controller->sphereCollider)
            return;
        std::vector<const Collider*> blocks;
        for (Collider* collider : All<Collider>()) {
            const GameObject& object = collider->GetGameObject();
            // Must select the same blocks as CheckObstacles: solid, not part of a character or
            // goal, and on a layer the head avoids.
            if (!collider->IsTrigger() && !InActorOrGoal(object) && obstacleMask.Contains(object.Layer()))
                blocks.push_back(collider);
        }
        for (const HeadTrap& trap : HeadTrapCheck::Find(*track, width, *controller, blocks))
            Add(&trap.block->GetGameObject(), "position", trap.message);
    }

    // Follows the references a fight depends on: from the opponent to the object bullets hit, and
    // from its interactable to the volume runners touch. Called for opponents in the scene and for
    // the originals that groups copy, so the object may belong to a prefab.
    void CheckOpponent(Opponents::Opponent& opponent) {
        const GameObject& owner = opponent.GetGameObject();
        Fields fields(opponent);
        if (!fields.Ref("animator")) Add(&owner, "animator", "not set");
        bool seen = false;
        std::vector<Platform::Renderer*> renderers;
        owner.GetComponents(renderers);
        for (Platform::Renderer* renderer : renderers) seen = seen || renderer->Enabled();
        if (!seen)
            Add(&owner, "Platform.MeshRenderer",
                "no enabled renderer on the opponent's own object: no camera ever sees it, so it never "
                "wakes");
        const GameObject* target = OwnerOf(fields.Ref("triggerOpponentGameObject"));
        // Tested in order of dependence, so at most one report comes out: no object, then no
        // collider, then a wrong layer. Without a loaded game setting the layer cannot be judged
        // and that test is left out.
        if (!target) {
            Add(&owner, "triggerOpponentGameObject", "not set: bullets cannot hit it");
        } else if (!ColliderOf(target)) {
            Add(target, "Platform.Collider", "no collider: bullets cannot hit this opponent");
        } else if (setting && !setting->OpponentLayerMask().Contains(target->Layer())) {
            Add(target, "layer",
                fmt::format("{} is not a layer bullets hit ({})", LayerName(target->Layer()),
                            MaskNames(setting->OpponentLayerMask())));
        }
        auto* interactable = fields.RefAs<Interactables::InteractableOpponent>("interactableOpponent");
        if (!interactable) {
            Add(&owner, "interactableOpponent", "not set: runners pass through it");
            return;
        }
        Fields contact(*interactable);
        const GameObject& contactOwner = interactable->GetGameObject();
        // The link has to hold in both directions: the opponent names its interactable, and the
        // interactable must name this same opponent. A copied object that still refers to its
        // source fails here.
        if (contact.Ref("opponent") != &opponent)
            Add(&contactOwner, "opponent", "does not point back at " + PathOf(&owner));
        const GameObject* volume = OwnerOf(contact.Ref("triggerInteractableGameObject"));
        if (!volume)
            Add(&contactOwner, "triggerInteractableGameObject", "not set: runners pass through the opponent");
        else
            CheckTouchable(*volume, "runners pass through the opponent");
    }

    // A volume the crowd's runners must touch: a collider on one of their interactable layers.
    void CheckTouchable(const GameObject& volume, const char* otherwise) {
        if (!ColliderOf(&volume))
            Add(&volume, "Platform.Collider", fmt::format("no collider: {}", otherwise));
        else if (memberKnown && !memberMask.Contains(volume.Layer()))
            Add(&volume, "layer",
                fmt::format("{} is not a layer runners touch ({}): {}", LayerName(volume.Layer()),
                            MaskNames(memberMask), otherwise));
    }

    void CheckOpponents() {
        for (Opponents::Opponent* opponent : All<Opponents::Opponent>()) CheckOpponent(*opponent);
        // Several groups may copy the same original. Inserting succeeds only the first time, so
        // its faults are listed once and not once for each group.
        std::set<const Object*> templates;
        for (Opponents::OpponentGroup* group : All<Opponents::OpponentGroup>()) {
            const GameObject& owner = group->GetGameObject();
            Fields fields(*group);
            auto* original = fields.RefAs<Opponents::Opponent>("opponent");
            if (!original)
                Add(&owner, "opponent", "not set: the group has no opponent to copy");
            else if (templates.insert(original).second)
                CheckOpponent(*original);
            const OrderedJson& number = fields.Member("number");
            // A missing or non-integer count is passed over; 0 and negative counts are reported.
            if (number.is_number_integer() && number.get<long long>() < 1)
                Add(&owner, "number",
                    fmt::format("{}: a group needs at least one opponent", number.get<long long>()));
        }
        for (Opponents::OpponentGiant* giant : All<Opponents::OpponentGiant>()) {
            Fields fields(*giant);
            std::vector<const Object*> inside = fields.RefList("opponents");
            // Goes by index so that the message can name the entry. An entry that points into a
            // prefab is set but does not exist in this scene, so it gets a report of its own.
            for (std::size_t i = 0; i < inside.size(); ++i) {
                if (!inside[i])
                    Add(&giant->GetGameObject(), "opponents", fmt::format("entry {} is not set", i));
                else if (!InLevel(OwnerOf(inside[i])))
                    Add(&giant->GetGameObject(), "opponents",
                        fmt::format("entry {} ({}) is not an opponent of this level", i,
                                    PathOf(OwnerOf(inside[i]))));
            }
        }
    }

    // Covers runners placed in the scene. The crowd's starting runner has its shooting fields
    // checked in CheckController, as it may live in a prefab.
    void CheckAllies() {
        for (Games::PlayerVisual* ally : All<Games::PlayerVisual>()) {
            CheckRunner(*ally);
            Fields fields(*ally);
            std::vector<const Object*> linked = fields.RefList("linkedOpponents");
            for (std::size_t i = 0; i < linked.size(); ++i) {
                if (!linked[i])
                    Add(&ally->GetGameObject(), "linkedOpponents",
                        fmt::format(
                            "entry {} is not set: the ally would wait for an opponent that never comes", i));
                else if (!InLevel(OwnerOf(linked[i])))
                    Add(&ally->GetGameObject(), "linkedOpponents",
                        fmt::format("entry {} ({}) is not an opponent of this level", i,
                                    PathOf(OwnerOf(linked[i]))));
            }
        }
    }

    // Each goal is checked separately. A missing volume ends the work on that goal, since the
    // remaining tests measure it, but the next goals are still examined.
    void CheckGoal() {
        std::vector<Interactables::InteractableFinal*> goals = All<Interactables::InteractableFinal>();
        if (goals.empty()) {
            Add("-", "Gravik.Interactables.InteractableFinal", "no goal: the level can never be won");
            return;
        }
        for (Interactables::InteractableFinal* goal : goals) {
            const GameObject& owner = goal->GetGameObject();
            Fields fields(*goal);
            for (const char* name : {"playerPoint", "allyPoint", "doorCamera"})
                if (!fields.Ref(name)) Add(&owner, name, "not set");
            CheckCamera(OwnerOf(fields.Ref("doorCamera")), "door camera");
            const GameObject* volume = OwnerOf(fields.Ref("triggerInteractableGameObject"));
            if (!volume) {
                Add(&owner, "triggerInteractableGameObject", "not set: the crowd runs through the goal");
                continue;
            }
            CheckTouchable(*volume, "the crowd runs through the goal");
            const Collider* collider = ColliderOf(volume);
            // The missing collider was reported by CheckTouchable and the bad track by CheckTrack.
            if (!collider || !trackOk) continue;
            Across span = SpanAcross(*track, *collider);
            float half = width / 2;
            // The volume must reach both edges, with a thousandth of a unit allowed for rounding.
            // On a track 6 wide it has to span at least from -2.999 to 2.999.
            if (span.lo > -half + 1e-3f || span.hi < half - 1e-3f)
                Add(volume, "size",
                    fmt::format("spans {:.2f} to {:.2f} across a track running from {:.2f} to {:.2f}: a "
                                "crowd near an "
                                "edge runs past the goal",
                                span.lo, span.hi, -half, half));
            if (auto* ally = fields.RefAs<Platform::Transform>("allyPoint")) {
                // Distance from the volume's centre to the gathering point along the track's
                // direction. With the track running along z, a volume at z = 50 and the point at z
                // = 53 give 3; a point at z = 48 gives -2 and is reported as 2 units behind.
                float ahead = glm::dot(ally->Position() - collider->WorldShape().position, span.tangent);
                if (ahead <= 0)
                    Add(&owner, "allyPoint",
                        fmt::format(
                            "{:.2f} units behind the goal's volume: the crowd would turn back to gather",
                            -ahead));
            }
        }
    }

    // A head that does not move, or crosses the whole track in one step, never ends its level.
    bool CheckHeadSpeed(Games::PlayerController* controller) {
        if (!controller) return false;
        const float speed = Fields(*controller).Float("velocityDefault", 0);
        if (speed >= minHeadSpeed && speed <= maxHeadSpeed) return true;
        Add(&controller->GetGameObject(), "velocityDefault",
            fmt::format("{:g} is not a head speed from {:g} to {:g} units a second: the level would "
                        "never end",
                        speed, minHeadSpeed, maxHeadSpeed));
        return false;
    }

    // The crowd stands at the start through the intro, where nobody steers or shoots: an opponent
    // there kills it before play starts.
    void CheckStartReach(Games::PlayerController* controller) {
        if (!controller || !trackOk) return;
        const Platform::Transform& frame = track->GetTransform();
        // Turns a world position into a distance along the track, so that gaps are measured along
        // the course of the track and not straight across a bend.
        auto along = [&](const Vec3& world) {
            return track->ParameterToDistance(track->NearestParameter(frame.InverseTransformPoint(world)));
        };
        const float start = along(controller->GetTransform().Position());
        std::set<const Object*> templates;
        // An original that a group copies is left out of the single-opponent loop below; its group
        // is measured in its place. Groups without an original add a null, which matches no
        // opponent.
        for (Opponents::OpponentGroup* group : All<Opponents::OpponentGroup>())
            templates.insert(Fields(*group).Ref("opponent"));
        auto check = [&](const GameObject& owner, float extent) {
            // An object under an inactive parent is inactive too, so one switched-off ancestor is
            // enough to skip it.
            for (const Platform::Transform* t = &owner.GetTransform(); t; t = t->Parent())
                if (!t->GetGameObject().ActiveSelf()) return;
            // The absolute value makes opponents behind the start count like those ahead. With the
            // head at 2, and a group at 12 whose radius is 6, the gap is |12 - 2| - 6 = 4, which
            // is under 5 and reported.
            const float gap = std::fabs(along(owner.GetTransform().Position()) - start) - extent;
            if (gap < startClearance)
                Add(&owner, "position",
                    fmt::format("{:.2f} units from the head's start along the track: opponents closer than "
                                "{:g} kill the crowd before play starts",
                                std::max(0.0f, gap), startClearance));
        };
        for (Opponents::Opponent* opponent : All<Opponents::Opponent>())
            if (!templates.count(opponent)) check(opponent->GetGameObject(), 0);
        // A group spreads its opponents around its position, so its radius is taken off the
        // distance; a single opponent has an extent of 0.
        for (Opponents::OpponentGroup* group : All<Opponents::OpponentGroup>())
            check(group->GetGameObject(), std::fabs(Fields(*group).Float("opponentRadius", 0)));
    }

    static constexpr float minHeadSpeed = 0.1f, maxHeadSpeed = 1000;
    // World units along the track, compared with the gap that remains after a group's radius is
    // subtracted.
    static constexpr float startClearance = 5;

    Platform::Engine& engine;
    std::string level;
    std::vector<LevelProblem>& out;
    std::vector<GameObject*> objects;
    // Null when the asset cannot be loaded; CheckOpponent then leaves out its bullet layer test.
    // The cast relies on the type passed to the loader.
    const NimbGame::Games::Setting* setting = static_cast<const NimbGame::Games::Setting*>(
        Platform::Resources::TryLoadObject("GameSetting", &NimbGame::Games::Setting::StaticType()));

    LevelSceneDefault* levelScene = nullptr;
    Platform::Spline* track = nullptr;
    const GameObject* controllerObject = nullptr;
    // The defaults are what later steps see when the controller or its fields are missing: a
    // radius of 1 with no spread, so CheckTrack asks for 2 units.
    float width = 0, radius = 1, spread = 0;
    LayerMask obstacleMask, memberMask;
    bool memberKnown = false, trackOk = false, narrow = false;
};

} // namespace

// A scene that cannot be found or built gives a single problem and no further checks, so callers
// treat it like any other finding.
std::vector<LevelProblem> LevelValidator::ValidateScene(Platform::Engine& engine,
                                                        std::string_view sceneName) {
    std::vector<LevelProblem> problems;
    std::string name(sceneName);
    std::string path = engine.Scenes().ResolveScenePath(sceneName);
    if (path.empty()) {
        problems.push_back(
            {name, "-", "scene", "no scene file named \"" + name + "\" under " + engine.ContentPath()});
        return problems;
    }
    std::vector<GameObject*> roots;
    std::string error;
    if (!Platform::SceneFile::Build(engine, path, roots, error)) {
        problems.push_back({name, path, "file", error});
        return problems;
    }
    // The check is a temporary, gone at the end of this statement. That matters because it holds
    // pointers to objects the next line discards; the problems hold only text and stay valid.
    LevelCheck(engine, name, roots, problems).Run();
    for (GameObject* root : roots) Platform::ObjectBuilder::Discard(*root);
    return problems;
}

// Works in two passes: the first walks the default level and the loops, reporting gaps and
// collecting level data, and the second validates the scene behind each collected entry.
std::vector<LevelProblem>
LevelValidator::ValidateProgression(Platform::Engine& engine,
                                    const NimbGame::Levels::LevelProgression& progression) {
    std::vector<LevelProblem> problems;
    const std::string name = "LevelProgression";
    std::vector<const NimbGame::Levels::LevelData*> levels;
    auto addLevel = [&](const NimbGame::Levels::LevelData* data, const std::string& where) {
        if (!data) {
            problems.push_back({name, where, "levels", "an entry is not set"});
            return;
        }
        // A level used in several steps is validated once. A linear search over a vector keeps the
        // order of first use, so the report follows the progression.
        if (std::find(levels.begin(), levels.end(), data) == levels.end()) levels.push_back(data);
    };
    // An unset default level is not a fault in itself; it matters only when the first loop starts
    // above level 0, which is tested further down.
    if (progression.Defaultlevel()) addLevel(progression.Defaultlevel(), "defaultlevel");
    if (progression.Loops().empty())
        problems.push_back({name, "loops", "loops", "no loop: no level to play"});
    for (std::size_t l = 0; l < progression.Loops().size(); ++l) {
        const NimbGame::Levels::Loop& loop = progression.Loops()[l];
        if (loop.steps.empty())
            problems.push_back(
                {name, fmt::format("loops[{}]", l), "steps", "no step: the loop serves no level"});
        for (std::size_t s = 0; s < loop.steps.size(); ++s) {
            const std::string where = fmt::format("loops[{}].steps[{}]", l, s);
            if (loop.steps[s].levels.empty())
                problems.push_back({name, where, "levels", "no level in the step"});
            for (const auto& level : loop.steps[s].levels) addLevel(level.Get(), where);
        }
    }
    // With a first loop starting at level 3, levels 0 to 2 fall before it and need the default
    // level.
    if (!progression.Loops().empty() && progression.Loops().front().levelMin > 0 &&
        !progression.Defaultlevel())
        problems.push_back({name, "defaultlevel", "defaultlevel",
                            "not set, and the first loop starts after level 0: the first levels have none"});
    for (const NimbGame::Levels::LevelData* data : levels) {
        auto* scene = dynamic_cast<const NimbGame::Levels::LevelScenes::LevelDataScene*>(data);
        std::string asset = engine.Assets().PathOf(data);
        // A level of a different kind fails the cast and is reported like one with an empty scene
        // name, since neither leads to a scene to build.
        if (!scene || scene->SceneName().empty()) {
            problems.push_back({asset.empty() ? name : asset, "-", "sceneName", "the level names no scene"});
            continue;
        }
        std::vector<LevelProblem> found = ValidateScene(engine, scene->SceneName());
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

// Prints the findings and a summary, and returns 0 when there are none and 1 otherwise, so a
// script can act on the result. A progression that cannot be loaded also returns 1.
int LevelValidator::RunCommand(Platform::Engine& engine, const std::vector<std::string>& names) {
    // A bare flag may come with one empty name.
    std::vector<std::string> levels;
    for (const std::string& name : names)
        if (!name.empty()) levels.push_back(name);
    std::vector<LevelProblem> problems;
    std::size_t checked = 0;
    if (levels.empty()) {
        auto* progression = static_cast<NimbGame::Levels::LevelProgression*>(Platform::Resources::LoadObject(
            "LevelProgression", &NimbGame::Levels::LevelProgression::StaticType()));
        if (!progression) {
            std::printf("LevelProgression: -: file: the level progression cannot be loaded\n");
            return 1;
        }
        problems = ValidateProgression(engine, *progression);
        // A set, so levels that name the same scene count once in the summary.
        std::set<std::string> scenes;
        for (const auto& loop : progression->Loops())
            for (const auto& step : loop.steps)
                for (const auto& level : step.levels)
                    if (auto* scene =
                            dynamic_cast<const NimbGame::Levels::LevelScenes::LevelDataScene*>(level.Get()))
                        scenes.insert(scene->SceneName());
        checked = scenes.size();
    } else {
        for (const std::string& level : levels) {
            std::vector<LevelProblem> found = ValidateScene(engine, level);
            problems.insert(problems.end(), found.begin(), found.end());
        }
        checked = levels.size();
    }
    for (const LevelProblem& problem : problems) std::printf("%s\n", problem.Line().c_str());
    std::printf("Validated %zu level%s: %zu problem%s\n", checked, checked == 1 ? "" : "s", problems.size(),
                problems.size() == 1 ? "" : "s");
    // Empties the output buffer, so the report is complete even if the process later ends without
    // a normal shutdown.
    std::fflush(stdout);
    return problems.empty() ? 0 : 1;
}

} // namespace Gravik::Levels
