#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflect.h"

namespace Platform {

class AnimationSystem;

/// How a particle value is drawn at emission.
enum class ParticleCurveMode { Constant, TwoConstants };

/// A value drawn per particle: `constant`, or uniformly between `constantMin` and `constantMax`;
/// then multiplied by `curveMultiplier`.
struct ParticleMinMax {
    ParticleCurveMode mode = ParticleCurveMode::Constant;
    float constant = 1;
    float constantMin = 0;
    float constantMax = 1;
    float curveMultiplier = 1;

    ParticleMinMax() = default;
    ParticleMinMax(float value) : constant(value) {}
    ParticleMinMax(float min, float max)
        : mode(ParticleCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    float Evaluate(RandomGenerator& rng) const {
        float v = mode == ParticleCurveMode::Constant ? constant : rng.Range(constantMin, constantMax);
        return v * curveMultiplier;
    }

    template <class V> void Reflect(V& v) {
        v("mode", mode);
        v("constant", constant);
        v("constantMin", constantMin);
        v("constantMax", constantMax);
        v("curveMultiplier", curveMultiplier);
    }
};

/// Timing and the starting values of particles.
struct ParticleMainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    ParticleMinMax startLifetime{5.0f};
    ParticleMinMax startSpeed{5.0f};
    /// Multiplies the start speed (a time-scale setter drives it).
    float startSpeedMultiplier = 1;
    ParticleMinMax startSize{1.0f};
    Color startColor = Color::White();
    /// Picked per particle between startColor and this one when `randomColor`.
    Color startColorMax = Color::White();
    bool randomColor = false;
    /// Fraction of the world gravity (9.81 down) applied to particles.
    float gravityModifier = 0;
    /// Speed of the whole simulation (a time-scale setter drives it); 0 freezes it.
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;

    template <class V> void Reflect(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("startDelay", startDelay);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSpeedMultiplier", startSpeedMultiplier);
        v("startSize", startSize);
        v("startColor", startColor);
        v("startColorMax", startColorMax);
        v("randomColor", randomColor);
        v("gravityModifier", gravityModifier);
        v("simulationSpeed", simulationSpeed);
        v("useUnscaledTime", useUnscaledTime);
        v("playOnAwake", playOnAwake);
        v("maxParticles", maxParticles, CountLimit{0, 10000});
    }
};

/// `count` particles at `time` seconds into each cycle, repeated `cycleCount` times every
/// `repeatInterval` seconds.
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;

    template <class V> void Reflect(V& v) {
        v("time", time);
        v("count", count, CountLimit{0, 10000});
        v("cycleCount", cycleCount, CountLimit{0, 1000});
        v("repeatInterval", repeatInterval);
    }
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    template <class V> void Reflect(V& v) {
        v("enabled", enabled);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
    }
};

/// Where particles start and which way they leave.
enum class ParticleShapeType {
    Sphere,     ///< anywhere in the sphere, outwards
    Hemisphere, ///< the upper half (+Y) of the sphere
    Cone,       ///< from a disc of `radius`, within `angle` degrees of the object's +Z
    Point,      ///< from the origin along the object's +Z
};

struct ParticleShapeModule {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;

    template <class V> void Reflect(V& v) {
        v("shapeType", shapeType);
        v("radius", radius);
        v("angle", angle);
    }
};

/// Size and colour multipliers that go linearly from 1 at birth to the end values at death.
struct ParticleLifetimeModule {
    float endSize = 1;
    Color endColor = Color::White();

    template <class V> void Reflect(V& v) {
        v("endSize", endSize);
        v("endColor", endColor);
    }
};

/// How particles blend over the scene: `Alpha` covers it, `Additive` lights it up (flashes).
enum class ParticleBlendMode { Alpha, Additive };
/// The sprite each particle is drawn with: a soft-edged disc or a hard square (confetti).
enum class ParticleRenderShape { Disc, Square };

/// How the renderer draws the particles: camera-facing quads of the particle's current size and
/// colour. Effects of one look are drawn together whatever their number.
struct ParticleRendererModule {
    bool enabled = true;
    ParticleBlendMode blendMode = ParticleBlendMode::Alpha;
    ParticleRenderShape shape = ParticleRenderShape::Disc;

    template <class V> void Reflect(V& v) {
        v("enabled", enabled);
        v("blendMode", blendMode);
        v("shape", shape);
    }
};

/// One live particle, world space.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();

    /// 0 at birth, 1 at death.
    float Age01() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

/// What Stop does with particles already out.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// A CPU particle effect simulated in world space. The animation stage advances it every frame by
/// the frame's delta × `simulationSpeed`: it emits while playing (rate and bursts), ages, moves
/// and removes particles. A non-looping effect stops emitting after `duration` and stops playing
/// when its last particle dies. Deactivating the object (or disabling the component) stops the
/// effect and clears its particles; reactivation plays it again when `playOnAwake`.
///
/// Play, Stop and Clear act on the child effects too unless `withChildren` is false. Emission
/// never exceeds `maxParticles`. Particles are kept in a buffer reused across plays, so a warm
/// effect allocates nothing per frame.
class ParticleSystem final : public Behaviour {
    GRAVIK_OBJECT(ParticleSystem, Behaviour)

public:
    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleLifetimeModule lifetime;
    ParticleRendererModule renderer;
    /// 0: seeded from the engine's generator when the effect wakes.
    std::uint32_t randomSeed = 0;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("main", main);
        v("emission", emission);
        v("shape", shape);
        v("lifetime", lifetime);
        v("renderer", renderer);
        v("randomSeed", randomSeed);
    }

    ParticleMainModule& Main() { return main; }
    ParticleEmissionModule& Emission() { return emission; }
    ParticleShapeModule& Shape() { return shape; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the effect from time 0: after Stop, or after a non-looping cycle ended (its particles
    /// live on beside the new ones). While it emits, Play changes nothing; on an inactive object
    /// it does nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    /// Playing: emitting, or a finished non-looping cycle whose particles still live.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    bool IsStopped() const { return !playing && particles.empty(); }
    /// Particles still alive (after Stop too).
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Seconds into the current cycle.
    float Time() const { return time; }

    /// Size and colour of a particle now, with the lifetime module applied.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    /// One simulation step of `deltaTime` seconds (before `simulationSpeed`). The animation stage
    /// calls it; tests and tools may too.
    void Simulate(float deltaTime);

private:
    friend class AnimationSystem;
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void EmitOne();
    void EmitBursts(float from, float to);

    AnimationSystem* system = nullptr;
    RandomGenerator rng;
    std::vector<Particle> particles;
    float time = 0;
    float delay = 0;
    float rateAccumulator = 0;
    bool playing = false;
    bool emitting = false;
    int registryIndex = -1;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::ParticleCurveMode, {Platform::ParticleCurveMode::Constant, "Constant"},
                  {Platform::ParticleCurveMode::TwoConstants, "TwoConstants"});
GRAVIK_ENUM_NAMES(Platform::ParticleShapeType, {Platform::ParticleShapeType::Sphere, "Sphere"},
                  {Platform::ParticleShapeType::Hemisphere, "Hemisphere"},
                  {Platform::ParticleShapeType::Cone, "Cone"}, {Platform::ParticleShapeType::Point, "Point"});
GRAVIK_ENUM_NAMES(Platform::ParticleStopBehavior,
                  {Platform::ParticleStopBehavior::StopEmitting, "StopEmitting"},
                  {Platform::ParticleStopBehavior::StopEmittingAndClear, "StopEmittingAndClear"});
GRAVIK_ENUM_NAMES(Platform::ParticleBlendMode, {Platform::ParticleBlendMode::Alpha, "Alpha"},
                  {Platform::ParticleBlendMode::Additive, "Additive"});
GRAVIK_ENUM_NAMES(Platform::ParticleRenderShape, {Platform::ParticleRenderShape::Disc, "Disc"},
                  {Platform::ParticleRenderShape::Square, "Square"});
