/*
 * Chooses the current step from elapsed time alone on each Compute, then passes that step's camera
 * to the blender, which does the mixing. OnEnable clears both the clock and the blender, so a
 * re-enabled list starts again from its first step with a cut.
 */
#include "platform/rig/BlendListCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(BlendListCamera)

void BlendListCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    elapsed = 0;
    current = -1;
    blender.Reset();
}

CameraState BlendListCamera::Compute(float deltaTime) {
    elapsed += std::max(0.0f, deltaTime);
    const int n = static_cast<int>(instructions.size());
    auto blendTime = [&](int i) {
        const BlendDefinition& b = instructions[static_cast<std::size_t>(i)].blend;
        return b.IsCut() ? 0.0f : b.time;
    };
    float total = 0;
    for (int i = 0; i < n; ++i)
        total +=
            (i > 0 ? blendTime(i) : 0.0f) + std::max(0.0f, instructions[static_cast<std::size_t>(i)].hold);
    float t = elapsed;
    bool wrapped = false;
    if (loop && total > 0 && t >= total) {
        t = std::fmod(t, total);
        wrapped = true;
    }
    current = -1;
    float start = 0;
    for (int i = 0; i < n; ++i) {
        // Here start is the moment the blend into step i ends. With holds 2 and 3 and a blend of 1
        // into step 1, start is 3, step 1 goes live at 2, and the total is 6.
        if (i > 0) start += std::max(0.0f, instructions[static_cast<std::size_t>(i - 1)].hold) + blendTime(i);
        // Step i goes live when its blend starts.
        float liveAt = i > 0 ? start - blendTime(i) : 0.0f;
        if (t >= liveAt) current = i;
    }
    VirtualCameraBase* chosen = nullptr;
    BlendDefinition cut{static_cast<int>(BlendStyle::Cut), 0};
    const BlendDefinition* definition = &cut;
    if (current >= 0) {
        const BlendListInstruction& step = instructions[static_cast<std::size_t>(current)];
        chosen = step.camera.Get();
        // After a wrap, step 0 blends in during its own hold, as the total leaves its blend time
        // out.
        if (current > 0 || wrapped) definition = &step.blend;
    }
    if (!chosen || !chosen->IsActiveAndEnabled()) {
        if (!blender.Live()) return FromTransform(60);
        chosen = blender.Live();
    }
    return blender.Step(chosen, *definition, deltaTime);
}

} // namespace Platform
