/*
 * Assembles a figure from six primitive meshes under a "Rig" child and poses it by formula from
 * the animator's state. Awake builds the parts; enabling registers the visual with the poser,
 * whose Animation stage hook then poses the registered visuals. Each pose turns the current and
 * previous states into body offsets, blends them, places the rig, then the limbs, and finally
 * spreads the torso's displayed colours. A figure without a controller idles on the clock.
 */
#include "platform/render/CharacterVisual.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace Platform {

GRAVIK_REGISTER(CharacterVisual)

namespace {

// Indexes the tables below and `parts`. Left must come directly before right, since Pose reaches a
// limb as `ArmL + side` or `LegL + side`.
enum PartIndex { Torso, Head, ArmL, ArmR, LegL, LegR };
constexpr const char* partNames[6] = {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};
constexpr PrimitiveType partMeshes[6] = {PrimitiveType::Capsule, PrimitiveType::Sphere,
                                         PrimitiveType::Capsule, PrimitiveType::Capsule,
                                         PrimitiveType::Capsule, PrimitiveType::Capsule};
// Sizes relative to the unit primitives (capsule 1 x 2 x 1, sphere 1 x 1 x 1).
const Vec3 partScales[6] = {{0.42f, 0.3f, 0.32f},  {0.42f, 0.42f, 0.42f}, {0.13f, 0.25f, 0.13f},
                            {0.13f, 0.25f, 0.13f}, {0.16f, 0.3f, 0.16f},  {0.16f, 0.3f, 0.16f}};
// Limb lengths match the 2-unit capsule times its y scale in `partScales`: 2 * 0.25 = 0.5 for
// arms, 2 * 0.3 = 0.6 for legs. Change them together.
constexpr float armLength = 0.5f;
constexpr float legLength = 0.6f;
const Vec3 shoulders[2] = {{-0.27f, 1.08f, 0}, {0.27f, 1.08f, 0}};
const Vec3 hips[2] = {{-0.1f, 0.58f, 0}, {0.1f, 0.58f, 0}};

// Figures are small on screen and come in crowds: their parts use lighter meshes than the
// general primitives.
const std::shared_ptr<const Mesh>& FigureMesh(int part) {
    // Built on first use and shared by all figures. The dimensions match the unit primitives, so
    // `partScales` fits either mesh.
    static const std::shared_ptr<const Mesh> torso = Mesh::Capsule(0.5f, 2, 10, 3);
    static const std::shared_ptr<const Mesh> head = Mesh::Sphere(0.5f, 10, 8);
    static const std::shared_ptr<const Mesh> limb = Mesh::Capsule(0.5f, 2, 8, 2);
    return part == Torso ? torso : part == Head ? head : limb;
}

// What a state does to the body, blended between states in a transition.
struct Look {
    float legSwing = 0; ///< degrees, left leg forward when positive
    float bob = 0;      ///< body height offset
    float lean = 0;     ///< degrees forward
    float sway = 0;     ///< degrees to the side
    float fall = 0;     ///< 0 standing .. 1 lying
};

// One unit of phase is one full sine turn. In "Run", phase 0.25 gives a leg swing of 45 and phase
// 0.75 gives -45, while the absolute value lifts the body 0.06 at both, once per stride.
Look LookOf(const AnimatorStateInfo& s) {
    Look l;
    float w = glm::two_pi<float>() * s.Phase();
    if (s.IsName("Run")) {
        l.legSwing = 45 * std::sin(w);
        l.bob = 0.06f * std::abs(std::sin(w));
        l.lean = 12;
    } else if (s.IsName("Help")) {
        l.bob = 0.05f * std::max(0.0f, std::sin(w));
    } else if (s.IsName("Fall")) {
        // Eases out: the body topples fast and settles slowly, so phase 0.5 is already 0.75 of the
        // way down. The clamp keeps `fall` within 0..1.
        float p = Math::Clamp01(s.Phase());
        l.fall = 1 - (1 - p) * (1 - p);
    } else if (s.IsName("Dance")) {
        l.legSwing = 20 * std::sin(w);
        l.bob = 0.05f * std::abs(std::sin(w));
        l.sway = 15 * std::sin(w);
    } else if (s.IsName("Attack")) {
        l.legSwing = 10 * std::sin(w);
        l.lean = 20 * std::max(0.0f, std::sin(w));
    } else {
        l.bob = 0.01f * std::sin(w);
    }
    return l;
}

Look Mix(const Look& a, const Look& b, float t) {
    return {a.legSwing + (b.legSwing - a.legSwing) * t, a.bob + (b.bob - a.bob) * t,
            a.lean + (b.lean - a.lean) * t, a.sway + (b.sway - a.sway) * t, a.fall + (b.fall - a.fall) * t};
}

// Rotation turning -Y (a hanging limb) onto `dir`.
Quat HangTowards(const Vec3& dir) {
    Vec3 from(0, -1, 0);
    Vec3 to = Math::SafeNormalize(dir, from);
    float d = glm::dot(from, to);
    // For a direction almost straight up the shortest turn has no well-defined axis, so a half
    // turn about the right axis is chosen.
    if (d < -0.9999f) return Math::AngleAxis(180, Axis::right);
    return Math::SafeNormalize(glm::rotation(from, to));
}

} // namespace

void CharacterVisual::Awake() {
    if (!animator) animator = GetGameObject().GetComponentInParent<Animator>(true);
    Build();
}

// Finds the rig and parts by name before creating them, so existing children are reused instead of
// duplicated. Only newly created parts receive the layer and `material`.
void CharacterVisual::Build() {
    Transform& self = GetTransform();
    Transform* rigTransform = self.Find("Rig");
    if (!rigTransform) rigTransform = &GameObject::Create("Rig", &self).GetTransform();
    rigTransform->GetGameObject().SetLayer(GetGameObject().Layer());
    rig = rigTransform;
    for (int i = 0; i < 6; ++i) {
        Transform* t = rigTransform->Find(partNames[i]);
        if (!t) {
            GameObject& go = GameObject::Create(partNames[i], rigTransform);
            go.SetLayer(GetGameObject().Layer());
            auto& r = go.AddComponent<MeshRenderer>();
            r.mesh = partMeshes[i];
            if (material) r.materials.push_back(material);
            t = &go.GetTransform();
        }
        parts[i].transform = t;
        parts[i].renderer = t->GetGameObject().GetComponent<MeshRenderer>();
        // Swaps in the lighter mesh only where the standard primitive is still set; a part given a
        // different one keeps it.
        if (MeshRenderer* r = parts[i].renderer.Get(); r && r->mesh == partMeshes[i])
            r->SetMesh(FigureMesh(i));
        // Pose sets positions and rotations only, so the size of a part is decided here.
        t->SetLocalScale(partScales[i] * scale);
    }
    Pose();
}

void CharacterVisual::OnEnable() {
    Engine::Current().Get<CharacterPoser>().Add(*this);
}

void CharacterVisual::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (auto* poser = e->TryGet<CharacterPoser>()) poser->Remove(*this);
}

// The rig is placed before the arms because world-space hand targets are converted through its new
// transform.
void CharacterVisual::Pose() {
    Transform* rigT = rig.Get();
    if (!rigT) return;
    Animator* anim = animator.Get();
    Look look;
    Vec2 fallDirection(0, -1);
    Vec3 hands[2] = {{-0.3f, 0.8f, 0.1f}, {0.3f, 0.8f, 0.1f}};
    bool worldHands = false;
    if (anim && anim->HasController()) {
        const AnimatorPose& pose = anim->Pose();
        look = LookOf(pose.current);
        // Blends only while a previous state exists. Going from "Run" (lean 12) to a state with
        // lean 0, a blend of 0.25 gives 12 + (0 - 12) * 0.25 = 9.
        if (pose.previous.index >= 0 && pose.blend < 1) look = Mix(LookOf(pose.previous), look, pose.blend);
        if (pose.current.IsName("Fall") && glm::length(pose.direction) > 1e-4f)
            fallDirection = pose.direction;
        hands[0] = pose.handPosition[0];
        hands[1] = pose.handPosition[1];
        worldHands = true;
    } else {
        AnimatorStateInfo idle;
        idle.normalizedTime = static_cast<float>(Time::Now()) / 2.0f;
        idle.loop = true;
        look = LookOf(idle);
    }

    // The whole figure: bob, lean, sway, then toppling over its feet towards the fall direction.
    Transform& self = GetTransform();
    Quat body = Math::AngleAxis(look.lean, Axis::right) * Math::AngleAxis(look.sway, Axis::forward);
    if (look.fall > 0) {
        // The fall direction holds world x and z, so it is brought into local space to keep the
        // figure falling the same way whatever its heading. A local direction of (0, 0, 1) gives
        // the axis (1, 0, 0), which tips the head towards +Z, by at most 85 degrees.
        Vec3 away = self.InverseTransformDirection(Vec3(fallDirection.x, 0, fallDirection.y));
        away.y = 0;
        Vec3 axis = glm::cross(Axis::up, Math::SafeNormalize(away, -Axis::forward));
        body = Math::AngleAxis(85 * look.fall, axis) * body;
    }
    rigT->SetLocalPositionAndRotation(Vec3(0, look.bob * scale, 0), body);

    Transform* torso = parts[Torso].transform.Get();
    if (torso) torso->SetLocalPositionAndRotation(Vec3(0, 0.85f, 0) * scale, Quat(1, 0, 0, 0));
    if (Transform* head = parts[Head].transform.Get())
        head->SetLocalPositionAndRotation(Vec3(0, 1.38f, 0) * scale, Quat(1, 0, 0, 0));
    for (int side = 0; side < 2; ++side) {
        if (Transform* leg = parts[LegL + side].transform.Get()) {
            Quat swing = Math::AngleAxis(side == 0 ? look.legSwing : -look.legSwing, Axis::right);
            // A capsule's origin is its middle, so the leg's centre lies half a length from the
            // hip along the swung direction. Unswung at scale 1, that is 0.58 - 0.3 = 0.28 high.
            leg->SetLocalPositionAndRotation(
                hips[side] * scale + swing * Vec3(0, -legLength * 0.5f * scale, 0), swing);
        }
        if (Transform* arm = parts[ArmL + side].transform.Get()) {
            Vec3 shoulder = shoulders[side] * scale;
            // Animator hands are world points, the defaults are unscaled rig-space ones. The arm
            // only points at the hand and keeps its length, so a distant target is not reached.
            Vec3 hand = worldHands ? rigT->InverseTransformPoint(hands[side]) : hands[side] * scale;
            Vec3 dir = Math::SafeNormalize(hand - shoulder, Vec3(0, -1, 0));
            arm->SetLocalPositionAndRotation(shoulder + dir * (armLength * 0.5f * scale), HangTowards(dir));
        }
    }

    // Every part wears the torso's colours as displayed.
    MeshRenderer* body0 = parts[Torso].renderer.Get();
    const Material* shown = body0 ? body0->DisplayedMaterial(0) : nullptr;
    // A missing torso renderer leaves `shown` null and returns here before `body0` is used. A
    // torso showing its shared material has no colours to pass on, so the other parts stay
    // untouched.
    if (!shown || shown == body0->SharedMaterial(0)) return;
    for (int i = 1; i < 6; ++i) {
        MeshRenderer* r = parts[i].renderer.Get();
        if (!r) continue;
        Material* own = r->GetMaterial(0);
        if (!own) continue;
        own->color = shown->color;
        own->shadowColor = shown->shadowColor;
        own->rimColor = shown->rimColor;
    }
}

CharacterPoser::CharacterPoser(Engine& e) : engine(e) {
    hook = engine.AddHook(EngineStage::Animation, HookOrder::CharacterPoses, [this] { PoseAll(); });
}

// The hook's callback captures `this`, so it must not outlive the poser.
CharacterPoser::~CharacterPoser() {
    visuals.DetachAll();
    hook.Reset();
}

void CharacterPoser::Add(CharacterVisual& visual) {
    visuals.Add(visual);
}

void CharacterPoser::Remove(CharacterVisual& visual) {
    visuals.Remove(visual);
}

void CharacterPoser::PoseAll() {
    const RenderSystem& render = engine.Get<RenderSystem>();
    // Nothing reads a pose in a run nobody watches.
    if (!render.HasGpu() && engine.Config().outcomeOnly) return;
    // Without a GPU, visibility from the last valid view decides who may skip posing; with one,
    // every registered visual is posed.
    const bool unseenRest = !render.HasGpu() && render.LastViewValid();
    for (CharacterVisual* v : visuals.Items()) {
        // The first pose is never skipped. After that, one visible part is enough to have the
        // whole figure posed; a figure with none keeps its last pose.
        if (unseenRest && v->posed) {
            bool seen = false;
            for (const auto& part : v->parts)
                if (const MeshRenderer* r = part.renderer.Get(); r && r->IsVisible()) seen = true;
            if (!seen) continue;
        }
        v->Pose();
        v->posed = true;
    }
}

} // namespace Platform
