/*
 * Averages the states of the child cameras by weight. Compute gathers weighted sums over the
 * children and divides by the total at the end, so weights needn't add up to 1. Weight filters the
 * stored values, which SetWeight keeps as given.
 */
#include "platform/rig/MixingCamera.h"

#include <cmath>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(MixingCamera)

float MixingCamera::Weight(int index) const {
    if (index < 0 || index >= static_cast<int>(weights.size())) return 0;
    float w = weights[static_cast<std::size_t>(index)];
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

void MixingCamera::SetWeight(int index, float weight) {
    if (index < 0) return;
    // Skipped indices are filled with 0: setting index 3 on an empty list makes four entries.
    if (index >= static_cast<int>(weights.size())) weights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    weights[static_cast<std::size_t>(index)] = weight;
}

CameraState MixingCamera::Compute(float deltaTime) {
    ChildCameras(children);
    if (children.empty()) return FromTransform(60);
    float total = 0;
    Vec3 position(0);
    // An all-zero sum, not the identity, which would pull the mean towards no rotation.
    Quat rotation(0, 0, 0, 0);
    float fov = 0;
    const Quat reference = children.front()->State(deltaTime).rotation;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const CameraState& s = children[i]->State(deltaTime);
        float w = Weight(static_cast<int>(i));
        if (w <= 0) continue;
        total += w;
        position += s.position * w;
        fov += s.fieldOfView * w;
        // Quaternions q and -q are the same turn: add them all on the same side.
        Quat q = glm::dot(s.rotation, reference) < 0 ? -s.rotation : s.rotation;
        rotation =
            Quat(rotation.w + q.w * w, rotation.x + q.x * w, rotation.y + q.y * w, rotation.z + q.z * w);
    }
    if (total <= 0) return children.front()->LastState();
    // Weights 1 and 3 with fields of view 40 and 60 give 220 / 4 = 55. The summed quaternion only
    // needs normalizing, as its scale carries no rotation.
    return {position / total, Math::SafeNormalize(rotation), fov / total};
}

} // namespace Platform
