// The game's sound player under load: 64 voices kept playing, each handed back when its sound
// ends and reused for the next one. Reports the cost of a play and the heap allocations per play
// once the voice pool has grown (expected: 0).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/EasyAudio.h"
#include "support/AllocationCounter.h"

using namespace Platform;
using namespace BrelkTools::EasyAudios;

namespace {

EngineConfig Config() {
    EngineConfig config;
    config.contentPath = std::string(GRAVIK_SOURCE_DIR) + "/content";
    config.volatilePrefs = true;
    return config;
}

constexpr int voices = 64;

/// A device that plays each clip for its length and keeps no record of the calls (the headless
/// output records every call for the tests, which costs a string per play).
class TimedOutput final : public AudioOutput {
public:
    const char* Name() const override { return "timed"; }
    int ChannelCount() const override { return static_cast<int>(left.size()); }
    void EnsureChannels(int count) override {
        if (count > ChannelCount()) left.resize(static_cast<std::size_t>(count), 0.0);
    }
    bool Play(int channel, const AudioClip& clip, bool loop, float pitch, float) override {
        if (!Valid(channel)) return false;
        left[static_cast<std::size_t>(channel)] = loop ? 1e30 : clip.Length() / pitch;
        return true;
    }
    void Stop(int channel) override {
        if (Valid(channel)) left[static_cast<std::size_t>(channel)] = 0;
    }
    void SetVolume(int, float) override {}
    bool IsPlaying(int channel) const override {
        return Valid(channel) && left[static_cast<std::size_t>(channel)] > 0;
    }
    void SetPaused(bool) override {}
    void Advance(float seconds) override {
        for (double& l : left) l -= seconds;
    }

private:
    bool Valid(int channel) const { return channel >= 0 && channel < ChannelCount(); }
    std::vector<double> left;
};

/// Tops the pool up to `voices` sounds playing, cycling through the library's one-shot sounds and
/// one channel that replaces its own sound; returns how many started.
int TopUp(EasyAudio& audio, int& next) {
    static constexpr const char* names[] = {"Explosion", "Join", "Hit", "Win", "Tap"};
    int started = 0;
    while (static_cast<int>(audio.usedSources.size()) < voices) {
        audio.Play(names[next++ % 5]);
        ++started;
    }
    return started;
}

void BM_EasyAudio64Voices(benchmark::State& state) {
    Engine engine(Config());
    engine.Get<AudioSystem>().UseOutput(std::make_unique<TimedOutput>());
    GameObject& go = GameObject::Create("EasyAudio");
    EasyAudio& audio = go.AddComponent<EasyAudio>();
    audio.library = Ref<Library>(engine.Assets().Load<Library>("sounds/Library.json"));
    int next = 0;
    // Warm up: the pool grows to its largest size and every sound has ended at least once.
    for (int i = 0; i < 240; ++i) {
        TopUp(audio, next);
        engine.RunFrames(1, 1.0f / 60.0f);
    }
    long plays = 0;
    std::size_t allocated = 0;
    for (auto _ : state) {
        allocated += Bench::AllocationsDuring([&] {
            plays += TopUp(audio, next);
            engine.RunFrames(1, 1.0f / 60.0f);
        });
    }
    state.counters["plays_per_frame"] = static_cast<double>(plays) / static_cast<double>(state.iterations());
    state.counters["allocs_per_play"] =
        plays ? static_cast<double>(allocated) / static_cast<double>(plays) : 0.0;
    state.counters["voices"] = static_cast<double>(audio.GetGameObject().GetTransform().ChildCount());
    state.counters["busy"] = static_cast<double>(engine.Get<AudioSystem>().BusyVoiceCount());
}

/// The same frames with nothing to play: what the engine's frame costs by itself.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(Config());
    engine.Get<AudioSystem>().UseOutput(std::make_unique<TimedOutput>());
    GameObject::Create("EasyAudio").AddComponent<EasyAudio>();
    engine.RunFrames(60, 1.0f / 60.0f);
    std::size_t allocated = 0;
    for (auto _ : state) allocated += Bench::AllocationsDuring([&] { engine.RunFrames(1, 1.0f / 60.0f); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EasyAudio64Voices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
