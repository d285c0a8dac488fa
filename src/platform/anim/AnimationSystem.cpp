#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TimelinePlayer.h"

namespace Platform {

AnimationSystem::AnimationSystem(Engine& e) : engine(e) {
    tickHook = engine.AddHook(EngineStage::Animation, HookOrder::Animators, [this] { Tick(); });
}

AnimationSystem::~AnimationSystem() = default;

const AnimatorGraph* AnimationSystem::GraphFor(const AnimatorController& controller) {
    auto& slot = graphs[controller.InstanceId()];
    if (!slot) slot = std::make_unique<AnimatorGraph>(AnimatorGraph::Build(controller));
    return slot.get();
}

bool AnimationSystem::FirstWarning(const std::string& key) {
    return warnings.insert(key).second;
}

template <class T> void AnimationSystem::AddTo(Registry<T>& r, T& item, int& index, int& count) {
    if (index >= 0) return;
    index = static_cast<int>(r.items.size());
    r.items.push_back(&item);
    ++count;
}

template <class T> void AnimationSystem::RemoveFrom(Registry<T>& r, int& index, int& count) {
    if (index < 0) return;
    r.items[static_cast<std::size_t>(index)] = nullptr;
    r.holes = true;
    index = -1;
    --count;
}

template <class T> void AnimationSystem::Compact(Registry<T>& r) {
    if (!r.holes) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < r.items.size(); ++i) {
        if (!r.items[i]) continue;
        r.items[out] = r.items[i];
        r.items[out]->registryIndex = static_cast<int>(out);
        ++out;
    }
    r.items.resize(out);
    r.holes = false;
}

void AnimationSystem::Add(Animator& a) {
    AddTo(animators, a, a.registryIndex, live[0]);
}
void AnimationSystem::Remove(Animator& a) {
    RemoveFrom(animators, a.registryIndex, live[0]);
}
void AnimationSystem::Add(ParticleSystem& p) {
    AddTo(particles, p, p.registryIndex, live[1]);
}
void AnimationSystem::Remove(ParticleSystem& p) {
    RemoveFrom(particles, p.registryIndex, live[1]);
}
void AnimationSystem::Add(TimelinePlayer& t) {
    AddTo(timelines, t, t.registryIndex, live[2]);
}
void AnimationSystem::Remove(TimelinePlayer& t) {
    RemoveFrom(timelines, t.registryIndex, live[2]);
}

void AnimationSystem::Tick() {
    const TimeState& clock = engine.TimeData();
    float scaled = clock.deltaTime;
    float unscaled = clock.unscaledDeltaTime;

    // Callbacks below may enable or disable components: entries are cleared, never erased, during
    // the walk, and newcomers (appended) wait for the next frame.
    for (std::size_t i = 0, n = timelines.items.size(); i < n; ++i)
        if (TimelinePlayer* t = timelines.items[i]) t->Advance(t->useUnscaledTime ? unscaled : scaled);

    std::size_t animatorCount = animators.items.size();
    for (std::size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = animators.items[i])
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    for (std::size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = animators.items[i]) a->UpdatePose();

    for (std::size_t i = 0, n = particles.items.size(); i < n; ++i)
        if (ParticleSystem* p = particles.items[i]) p->Simulate(p->main.useUnscaledTime ? unscaled : scaled);

    Compact(timelines);
    Compact(animators);
    Compact(particles);
}

} // namespace Platform
