#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorGraph.h"
#include "platform/engine/BackIndexedList.h"
#include "platform/engine/Engine.h"

namespace Platform {

class Animator;
class ParticleSystem;
class TimelinePlayer;

/// The engine's animation service. In the Animation stage of every frame it advances, in this
/// order: the playing timeline players (so that what they trigger is seen the same frame), every
/// enabled animator, the IK pass of every animator, then the particle systems. Components join
/// when enabled and leave when disabled or destroyed; one that joins during the stage starts on
/// the next frame.
class AnimationSystem final : public EngineSubsystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

    /// The stage's work; called by the engine hook.
    void Tick();

    /// The compiled graph of a controller, built on first request and kept for the engine's life.
    const AnimatorGraph* GraphFor(const AnimatorController& controller);
    /// True the first time `key` is seen: callers log a warning only then.
    bool FirstWarning(const std::string& key);

    int AnimatorCount() const { return animators.Count(); }
    int ParticleSystemCount() const { return particles.Count(); }
    int TimelinePlayerCount() const { return timelines.Count(); }
    /// The enabled particle systems; an entry is null where one left during this frame.
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles.Items(); }

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(TimelinePlayer& player);
    void Remove(TimelinePlayer& player);

private:
    Engine& engine;
    HookHandle tickHook;
    // Removals leave holes until the end of the tick, so a component switched off by another's
    // event mid-tick never shifts the walk; the order of evaluation stays the order of arrival.
    BackIndexedList<Animator> animators;
    BackIndexedList<ParticleSystem> particles;
    BackIndexedList<TimelinePlayer> timelines;
    std::unordered_map<std::uint64_t, std::unique_ptr<AnimatorGraph>> graphs;
    std::unordered_set<std::string> warnings;
};

} // namespace Platform
