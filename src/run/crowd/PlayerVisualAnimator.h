#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Gravik::Games {

class PlayerVisual;

/// Blends a crowd member's hands onto its gun while it aims. Sits on the member's animator
/// object: every frame the aiming weight moves towards 1 while aiming is wanted and towards 0
/// otherwise (critically damped, smooth time `shootPositionSmoothTime`), and in the animator's
/// IK pass both hands are pulled to the gun's grip points with that weight.
class PlayerVisualAnimator : public Platform::Behaviour {
    GRAVIK_OBJECT(PlayerVisualAnimator, Platform::Behaviour)

public:
    Platform::Ref<Platform::Animator> animator;
    bool shootPosition = false;
    float shootPositionSmoothTime = 0.1f;
    float shootPositionVelocity = 0;
    float shootPositionFactor = 0;
    Platform::Ref<Platform::Transform> rightHandTransform;
    Platform::Ref<Platform::Transform> leftHandTransform;
    Platform::Ref<PlayerVisual> playerVisual;

    /// Whether the member aims (the hands blend onto the gun).
    void SetShootPosition(bool value) { shootPosition = value; }
    bool ShootPosition() const { return shootPosition; }
    /// The current aiming weight, 0..1.
    float ShootPositionFactor() const { return shootPositionFactor; }

    void Update() override;
    /// Points the member's muzzle forward, then sets both hand goals (position and rotation) to
    /// the grip points with weight `shootPositionFactor`. A missing grip point leaves its hand.
    void OnAnimatorIK(int layerIndex) override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("animator", animator);
        v("shootPosition", shootPosition);
        v("shootPositionSmoothTime", shootPositionSmoothTime);
        v("shootPositionVelocity", shootPositionVelocity);
        v("shootPositionFactor", shootPositionFactor);
        v("rightHandTransform", rightHandTransform);
        v("leftHandTransform", leftHandTransform);
        v("playerVisual", playerVisual);
    }
};

} // namespace Gravik::Games
