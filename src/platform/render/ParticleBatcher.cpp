/*
 * Turns the live particles of the enabled systems into instances sorted by look and distance, plus
 * the ranges that draw them. `Build` filters and measures into `gathered`, sorts it, then copies
 * the instances out and opens a batch wherever the look changes. Each call replaces the results of
 * the last.
 */
#include "platform/render/ParticleBatcher.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

namespace {

constexpr int groupCount = 4;

// Blending counts 2 and shape 1, so an additive square is group 3. `Build` decodes it the same
// way, and alpha groups sort before additive ones.
int GroupOf(const ParticleRendererModule& r) {
    return (r.blendMode == ParticleBlendMode::Additive ? 2 : 0) +
           (r.shape == ParticleRenderShape::Square ? 1 : 0);
}

} // namespace

void ParticleBatcher::Build(Engine& engine, const ViewSetup& view) {
    // Cleared before the early returns, so an invalid view leaves no batches from the last one.
    gathered.clear();
    instances.clear();
    batches.clear();
    AnimationSystem* animation = engine.TryGet<AnimationSystem>();
    if (!animation || !view.valid) return;
    Frustum frustum(view.projection * view.view);
    const Mat4& v = view.view;
    for (ParticleSystem* system : animation->ParticleSystems()) {
        if (!system || !system->renderer.enabled || system->ParticleCount() == 0) continue;
        int group = GroupOf(system->renderer);
        for (const Particle& p : system->Particles()) {
            float size = system->CurrentSize(p);
            Color color = system->CurrentColor(p);
            // Written as negations so that NaN is dropped too.
            if (!(size > 0) || !(color.a > 0)) continue;
            // Half the diagonal of a square quad, 0.7071 of its side, rounded up.
            if (!frustum.Sees(p.position, size * 0.71f)) continue;
            // View space looks along -Z; negating makes depth grow with distance.
            float depth = -(v * Vec4(p.position, 1)).z;
            gathered.push_back({group, depth, {Vec4(p.position, size), color.ToVec4()}});
        }
    }
    if (gathered.empty()) return;
    // By look, then far to near (what alpha blending needs; harmless for additive).
    std::sort(gathered.begin(), gathered.end(), [](const Gathered& a, const Gathered& b) {
        return a.group != b.group ? a.group < b.group : a.depth > b.depth;
    });
    instances.resize(gathered.size());
    int current = -1;
    for (std::size_t i = 0; i < gathered.size(); ++i) {
        instances[i] = gathered[i].instance;
        if (gathered[i].group != current) {
            current = gathered[i].group;
            ParticleBatch b;
            b.blend = current >= 2 ? ParticleBlend::Additive : ParticleBlend::Alpha;
            b.shape = current % 2 == 1 ? ParticleShape::Square : ParticleShape::Disc;
            b.first = static_cast<int>(i);
            batches.push_back(b);
        }
        ++batches.back().count;
    }
    static_assert(groupCount == 4);
}

} // namespace Platform
