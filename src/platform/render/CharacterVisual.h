#pragma once

#include <vector>

#include "platform/engine/BackIndexedList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Platform {

class Animator;
class Transform;

/// A little runner built from primitives (torso, head, two arms, two legs under a "Rig" child) and
/// posed every frame, right after the animators and their IK pass, from its animator: idle breathing,
/// running with the state's cycle, calling for help, falling over in the fall direction, dancing,
/// attacking. The arms reach for the animator's hands, so the hand IK goals (a gun grip) are
/// honoured. Parts already present under "Rig" with those names ("Torso", "Head", "ArmL", "ArmR",
/// "LegL", "LegR") are used as they are, so a prefab can author the torso renderer and point its
/// colour helpers at it; missing parts are made when the component wakes.
///
/// Every part wears the colours of the torso's material as displayed (its instance once one is
/// made), so darkening the torso darkens the whole figure.
class CharacterVisual : public Behaviour {
    GRAVIK_OBJECT(CharacterVisual, Behaviour)

public:
    CharacterVisual() = default;

    /// The animator to follow; empty: the first one on this object or its parents.
    Ref<Animator> animator;
    /// The material of parts made here (white without one).
    Ref<Material> material;
    /// Figure height in world units (about 1.6 at scale 1).
    float scale = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Puts every part in the pose of the animator's current state (the poser calls it each frame).
    void Pose();
    /// The renderer whose colours the figure wears (the torso).
    MeshRenderer* Body() const { return parts[0].renderer.Get(); }

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("animator", animator);
        v("material", material);
        v("scale", scale);
    }

private:
    friend class CharacterPoser;
    struct Part {
        Ref<Transform> transform;
        Ref<MeshRenderer> renderer;
    };
    void Build();
    Ref<Transform> rig;
    Part parts[6];
    int poserIndex = -1;
    bool posed = false;
};

/// Poses every enabled CharacterVisual once per frame, after the animation pass. Without a GPU
/// nothing is drawn, so a figure none of whose parts the camera saw in the last culling pass is
/// left in its pose (each figure is posed at least once, and every one while there is no camera);
/// its parts only show, and nothing in play goes by them.
class CharacterPoser : public EngineSubsystem {
public:
    explicit CharacterPoser(Engine& engine);
    ~CharacterPoser() override;
    void Add(CharacterVisual& visual);
    void Remove(CharacterVisual& visual);
    void PoseAll();
    int Count() const { return visuals.Count(); }

private:
    Engine& engine;
    HookHandle hook;
    BackIndexedList<CharacterVisual> visuals{&CharacterVisual::poserIndex};
};

} // namespace Platform
