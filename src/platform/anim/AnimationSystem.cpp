#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TimelinePlayer.h"

namespace Platform {

AnimationSystem::AnimationSystem(Engine& e)
    : engine(e), animators(&Animator::registryIndex), particles(&ParticleSystem::registryIndex),
      timelines(&TimelinePlayer::registryIndex) {
    tickHook = engine.AddHook(EngineStage::Animation, HookOrder::Animators, [this] { Tick(); });
}

AnimationSystem::~AnimationSystem() = default;

const AnimatorGraph* AnimationSystem::GraphFor(const AnimatorController& controller) {
    // Animators that share a controller share one graph. The lookup creates a null slot on the
    // first request, which the next line fills.
    auto& slot = graphs[controller.InstanceId()];
    if (!slot) slot = std::make_unique<AnimatorGraph>(AnimatorGraph::Build(controller));
    return slot.get();
}

bool AnimationSystem::FirstWarning(const std::string& key) {
    return warnings.insert(key).second;
}

void AnimationSystem::Add(Animator& a) {
    animators.Add(a);
}
void AnimationSystem::Remove(Animator& a) {
    animators.Vacate(a);
}
void AnimationSystem::Add(ParticleSystem& p) {
    particles.Add(p);
}
void AnimationSystem::Remove(ParticleSystem& p) {
    particles.Vacate(p);
}
void AnimationSystem::Add(TimelinePlayer& t) {
    timelines.Add(t);
}
void AnimationSystem::Remove(TimelinePlayer& t) {
    timelines.Vacate(t);
}

void AnimationSystem::Tick() {
    const TimeState& clock = engine.TimeData();
    float scaled = clock.deltaTime;
    float unscaled = clock.unscaledDeltaTime;

    // Callbacks below may enable or disable components: entries are cleared, never erased, during
    // the walk, and newcomers (appended) wait for the next frame.
    for (std::size_t i = 0, n = timelines.Items().size(); i < n; ++i)
        if (TimelinePlayer* t = timelines.Items()[i]) t->Advance(t->useUnscaledTime ? unscaled : scaled);

    std::size_t animatorCount = animators.Items().size();
    for (std::size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = animators.Items()[i])
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    // A pose is read by the characters' posing and drawing only, which a run nobody watches skips.
    const bool posed = !engine.Config().outcomeOnly;
    for (std::size_t i = 0; posed && i < animatorCount; ++i)
        if (Animator* a = animators.Items()[i]) a->UpdatePose();

    // Particles are only drawn (each effect draws from a generator of its own): a run nobody
    // watches emits and moves none.
    for (std::size_t i = 0, n = posed ? particles.Items().size() : 0; i < n; ++i)
        if (ParticleSystem* p = particles.Items()[i])
            p->Simulate(p->main.useUnscaledTime ? unscaled : scaled);

    timelines.Compact();
    animators.Compact();
    particles.Compact();
}

} // namespace Platform
