#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/GlesEffects.h"

namespace Platform {

struct ViewSetup;

/// Particles of one look, drawn with one instanced call.
struct ParticleBatch {
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleShape shape = ParticleShape::Disc;
    int first = 0; ///< first instance in ParticleBatcher::Instances()
    int count = 0;
};

/// Gathers the live particles of every enabled particle system for one view, as camera-facing
/// quads grouped by look (blending and shape): at most four batches whatever the number of
/// effects. Alpha-blended batches are ordered far to near; particles outside the view, behind
/// the camera or fully transparent are left out. No GPU needed; the buffers are reused, so a warm
/// frame allocates nothing.
class ParticleBatcher {
public:
    /// Rebuilds the batches for `view` (nothing when the view is not valid).
    void Build(Engine& engine, const ViewSetup& view);
    const std::vector<ParticleInstance>& Instances() const { return instances; }
    const std::vector<ParticleBatch>& Batches() const { return batches; }

private:
    struct Gathered {
        int group;
        float depth;
        ParticleInstance instance;
    };
    std::vector<Gathered> gathered;
    std::vector<ParticleInstance> instances;
    std::vector<ParticleBatch> batches;
};

} // namespace Platform
