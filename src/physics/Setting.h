#pragma once

#include <string>

#include "platform/engine/Assets.h"

namespace NimbEngines {

/// The physics setting held by NimbEngine: buffer sizes and offsets of the movement helpers
/// (resource "NimbEngineSetting" carries the design defaults).
class Setting final : public Platform::Asset {
    GRAVIK_OBJECT(Setting, Platform::Asset)

public:
    Setting() = default;

    /// Name of the clock the engine's bodies run on.
    const std::string& ClockName() const { return clockName; }
    /// Size of the shared overlap buffer.
    int CollisionMax() const { return collisionMax; }
    /// Size of the shared cast-hit buffer.
    int RaycastHitMax() const { return raycastHitMax; }
    /// Subtracted from every valid hit distance by FilterHit.
    float SearchProbingBackstepDistance() const { return searchProbingBackstepDistance; }
    /// Extra push-out added to every resolved penetration.
    float CollisionOffsetNormal() const { return collisionOffsetNormal; }
    /// Extra radius when testing whether a resized character fits.
    float CollisionOffsetExtra() const { return collisionOffsetExtra; }
    /// Penetration-resolution rounds when a caller passes 0 or less.
    int DefaultValidateIteration() const { return defaultValidateIteration; }

    std::string clockName = "NimbEngine";
    int collisionMax = 32;
    int raycastHitMax = 32;
    float searchProbingBackstepDistance = 0.002f;
    float collisionOffsetNormal = 0.0001f;
    float collisionOffsetExtra = 0.001f;
    int defaultValidateIteration = 6;

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("clockName", clockName);
        v("collisionMax", collisionMax, Platform::CountLimit{1, 4096});
        v("raycastHitMax", raycastHitMax, Platform::CountLimit{1, 4096});
        v("searchProbingBackstepDistance", searchProbingBackstepDistance);
        v("collisionOffsetNormal", collisionOffsetNormal);
        v("collisionOffsetExtra", collisionOffsetExtra);
        v("defaultValidateIteration", defaultValidateIteration);
    }
};

} // namespace NimbEngines
