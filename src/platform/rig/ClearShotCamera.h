#pragma once

#include <functional>
#include <vector>

#include "platform/rig/VirtualCameraBase.h"

namespace Platform {

/// Shows the child camera with the best view of its look-at target: a target hidden by the
/// occlusion test (when one is set), behind the camera or outside its field of view scores
/// nothing; among visible ones, the one nearest `optimalTargetDistance` (when above 0) wins,
/// then the higher priority, then child order. A choice is kept at least
/// `minimumShotDuration` seconds; switching uses `defaultBlend`.
class ClearShotCamera final : public VirtualCameraBase {
    GRAVIK_OBJECT(ClearShotCamera, VirtualCameraBase)

public:
    BlendDefinition defaultBlend{static_cast<int>(BlendStyle::Cut), 0};
    float minimumShotDuration = 0;
    float optimalTargetDistance = 0;

    /// `occluded(from, to)` says whether something blocks the line of sight (e.g. a physics ray).
    void SetOcclusionTest(std::function<bool(const Vec3&, const Vec3&)> occluded) {
        occlusion = std::move(occluded);
    }
    /// The child shown now, or null.
    VirtualCameraBase* LiveChild() const { return blender.Live(); }
    /// 0 (no view) to 1 (best view) for a child camera's last state.
    float ShotQuality(VirtualCameraBase& child) const;

    template <class V> void Reflect(V& v) {
        VirtualCameraBase::Reflect(v);
        v("defaultBlend", defaultBlend);
        v("minimumShotDuration", minimumShotDuration);
        v("optimalTargetDistance", optimalTargetDistance);
    }

protected:
    CameraState Compute(float deltaTime) override;
    bool MovesOwnTransform() const override { return false; }

private:
    std::function<bool(const Vec3&, const Vec3&)> occlusion;
    std::vector<VirtualCameraBase*> children;
    CameraBlender blender;
    float sinceSwitch = 0;
};

} // namespace Platform
