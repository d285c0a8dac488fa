/*
 * Holds the arithmetic of camera blends and the small state machine that runs them.
 * CameraBlender::Step takes the wanted camera each update, starts a blend or cuts when it differs
 * from the live one, and stores the result in output. That stored output is also the starting
 * point for the next blend, so an interrupted blend doesn't jump.
 */
#include "platform/rig/CameraBlend.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = a.position + (b.position - a.position) * t;
    s.rotation = Math::SafeNormalize(glm::slerp(a.rotation, b.rotation, t));
    s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return s;
}

bool BlendDefinition::IsCut() const {
    // The negated comparison also treats a NaN time as a cut.
    return style == static_cast<int>(BlendStyle::Cut) || !(time > 0);
}

float BlendDefinition::Weight(float f) const {
    // A non-finite fraction counts as finished, giving full weight for the built-in shapes.
    f = std::clamp(std::isfinite(f) ? f : 1.0f, 0.0f, 1.0f);
    switch (static_cast<BlendStyle>(style)) {
    case BlendStyle::Cut:
        return 1;
    case BlendStyle::EaseIn:
        // Halfway this gives 0.25 * 1.5 = 0.375, while EaseOut gives 0.625; the two mirror each
        // other.
        return f * f * (2 - f); // flat start, full speed at the end
    case BlendStyle::EaseOut:
        return f * (1 + f - f * f); // full speed at the start, flat end
    case BlendStyle::HardIn:
        return f * f;
    case BlendStyle::HardOut:
        return 1 - (1 - f) * (1 - f);
    case BlendStyle::Linear:
        return f;
    case BlendStyle::Custom:
        return std::clamp(customCurve.EvaluateNormalized(f), 0.0f, 1.0f);
    case BlendStyle::EaseInOut:
    default:
        return f * f * (3 - 2 * f);
    }
}

float CameraBlend::Weight() const {
    return definition.Weight(duration > 0 ? timeBlended / duration : 1.0f);
}

VirtualCameraBase* CameraBlender::Live() const {
    return live.Get();
}

void CameraBlender::Reset() {
    live.Reset();
    blending = false;
    hadCamera = false;
}

const CameraState& CameraBlender::Step(VirtualCameraBase* next, const BlendDefinition& definition, float dt) {
    // The definition is read only on a change of camera; passing another one mid-blend has no
    // effect.
    if (next != live.Get()) {
        if (!next) {
            live.Reset();
            blending = false;
            return output;
        }
        if (hadCamera && !definition.IsCut()) {
            if (definition.style < 0 || definition.style > static_cast<int>(BlendStyle::Custom))
                Log::Warning("Camera rig: unknown blend style {}; easing in and out", definition.style);
            // Blending out of a blend continues from where the picture is now.
            blend.from = blending ? Ref<VirtualCameraBase>() : live;
            // Used as it stands when there is no source camera or that camera is disabled.
            blend.fromState = output;
            blend.to = next;
            blend.definition = definition;
            blend.timeBlended = 0;
            blend.duration = definition.time;
            blending = true;
        } else {
            blending = false;
        }
        live = next;
        hadCamera = true;
    }
    // Read again because the live reference can be empty here when next is null too; the last
    // output is then held.
    VirtualCameraBase* current = live.Get();
    if (!current) {
        blending = false;
        return output;
    }
    CameraState target = current->State(dt);
    if (blending) {
        // The step that starts a blend also advances it: a linear blend of 2 seconds with dt 0.5
        // first shows weight 0.25.
        blend.timeBlended += std::max(0.0f, dt);
        if (blend.IsComplete()) {
            blending = false;
        } else {
            VirtualCameraBase* from = blend.from.Get();
            // The outgoing camera keeps moving during the blend. If it gets disabled, its last
            // state stays in fromState and the blend finishes from there.
            if (from && from->IsActiveAndEnabled()) blend.fromState = from->State(dt);
            output = CameraState::Lerp(blend.fromState, target, blend.Weight());
            return output;
        }
    }
    output = target;
    return output;
}

} // namespace Platform
