/*
 * Runs a particle effect on the CPU. Play, Stop and Clear walk the object tree and apply to each
 * effect found, while Simulate advances one effect: it ages and moves the live particles, then
 * runs the cycle clock, which emits by rate and by bursts through EmitOne. The flags playing and
 * emitting are separate, so a finished one-shot effect still counts as playing until its particles
 * are gone. OnEnable can register the effect only once Awake has set the system pointer.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace Platform {

GRAVIK_REGISTER(ParticleSystem)

namespace {
constexpr float gravity = 9.81f;
constexpr float degToRad = 0.0174532925f;
// Shortest cycle: a zero or negative duration would never end a loop.
constexpr float minimumDuration = 0.001f;

template <class F> void ForEachEffect(GameObject& go, bool withChildren, const F& fn) {
    for (const auto& c : go.Components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
    if (!withChildren) return;
    for (Transform* child : go.GetTransform().Children()) ForEachEffect(child->GetGameObject(), true, fn);
}
} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    Engine& engine = Engine::Current();
    system = &engine.Get<AnimationSystem>();
    rng.Seed(randomSeed != 0 ? randomSeed : engine.Rng().NextUInt());
}

void ParticleSystem::OnEnable() {
    if (system) system->Add(*this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    if (system) system->Remove(*this);
}

void ParticleSystem::OnDestroy() {
    if (system) system->Remove(*this);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachEffect(GetGameObject(), withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachEffect(GetGameObject(), withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachEffect(GetGameObject(), withChildren, [](ParticleSystem& ps) { ps.particles.clear(); });
}

void ParticleSystem::PlaySelf() {
    // Playing again after a finished cycle starts a new one (a muzzle flash fired while the last
    // flash's particles still fly); while emitting, Play changes nothing.
    if (!IsActiveAndEnabled() || emitting) return;
    playing = true;
    emitting = true;
    time = 0;
    delay = std::max(0.0f, main.startDelay);
    rateAccumulator = 0;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    playing = false;
    emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not queued, and the test comes before any random draw.
    if (static_cast<int>(particles.size()) >= main.maxParticles) return;
    const Transform& t = GetTransform();
    Vec3 origin = t.Position();
    Quat rotation = t.Rotation();
    Vec3 offset(0);
    Vec3 direction(0, 0, 1);
    switch (shape.shapeType) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
        direction = rng.OnUnitSphere();
        if (shape.shapeType == ParticleShapeType::Hemisphere) direction.y = std::fabs(direction.y);
        offset = direction * (shape.radius * rng.Value());
        break;
    }
    case ParticleShapeType::Cone: {
        Vec2 disc = rng.InsideUnitCircle();
        // The clamp stays below 90 degrees, where the tangent has no bound. Tilt grows with
        // distance from the axis: at 45 degrees the spread is 1, so disc point (1, 0) gives
        // direction (1, 0, 1), 45 degrees off, and the centre goes straight ahead.
        float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * degToRad);
        offset = Vec3(disc.x, disc.y, 0) * shape.radius;
        direction = Math::SafeNormalize(Vec3(disc.x * spread, disc.y * spread, 1), Axis::forward);
        break;
    }
    case ParticleShapeType::Point:
        break;
    }
    Particle p;
    // The object's pose is applied once at birth, so moving it later leaves existing particles
    // where they are.
    p.position = origin + rotation * offset;
    p.velocity = rotation * direction * (main.startSpeed.Evaluate(rng) * main.startSpeedMultiplier);
    p.startLifetime = std::max(main.startLifetime.Evaluate(rng), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(rng);
    p.startColor =
        main.randomColor ? Color::Lerp(main.startColor, main.startColorMax, rng.Value()) : main.startColor;
    if (p.startLifetime <= 0) return;
    particles.push_back(p);
}

// The window includes from and excludes to, so consecutive steps fire a burst once: one at 0.1 s
// is skipped by the step 0 to 0.1 and fired by 0.1 to 0.2.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : emission.bursts) {
        int cycles = std::max(1, b.cycleCount);
        float interval = std::max(b.repeatInterval, minimumDuration);
        for (int k = 0; k < cycles; ++k) {
            float at = b.time + static_cast<float>(k) * interval;
            if (at >= to) break;
            if (at >= from) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    float step = deltaTime * main.simulationSpeed;
    // Written as a negation so that NaN is refused too, along with zero and negative steps.
    if (!(step > 0)) return;

    float fall = gravity * main.gravityModifier * step;
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.remainingLifetime -= step;
        if (p.remainingLifetime <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order; i stays put so that the moved one is processed in this step too.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * step;
        ++i;
    }

    if (emitting) {
        float remaining = step;
        if (delay > 0) {
            delay -= remaining;
            // Time left after the delay goes to emission: a delay of 0.05 and a step of 0.2 leave
            // 0.15.
            remaining = delay < 0 ? -delay : 0.0f;
            if (delay < 0) delay = 0;
        }
        float duration = std::max(main.duration, minimumDuration);
        // Each pass runs to the end of the cycle or of the step; a remainder too small to move
        // the clock (float rounding) ends the step.
        while (remaining > 0) {
            float to = std::min(time + remaining, duration);
            if (to <= time && to < duration) break;
            if (emission.enabled) {
                EmitBursts(time, to);
                rateAccumulator += std::max(emission.rateOverTime, 0.0f) * (to - time);
                // Whole particles are emitted and the fraction is carried over: 10 per second over
                // 0.25 s gives 2.5, so 2 now and 0.5 kept.
                int count = static_cast<int>(rateAccumulator);
                rateAccumulator -= static_cast<float>(count);
                Emit(count);
            }
            remaining -= to - time;
            time = to;
            if (time >= duration) {
                if (!main.loop) {
                    emitting = false;
                    break;
                }
                // The loop goes on with the time left, so a step longer than the duration replays
                // the bursts for each cycle it covers.
                time = 0;
            }
        }
    }
    if (playing && !emitting && particles.empty()) playing = false;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float age = p.Age01();
    // With endSize 0.5, a particle halfway through its life has 1 + (-0.5 * 0.5) = 0.75 of its
    // start size.
    return p.startSize * (1.0f + (lifetime.endSize - 1.0f) * age);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return p.startColor * Color::Lerp(Color::White(), lifetime.endColor, p.Age01());
}

} // namespace Platform
