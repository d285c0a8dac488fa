/*
 * Keeps a pool of voices in which a voice's index is also its channel number on the output.
 * Callers hold handles of index and generation; each call looks its handle up first, and freeing a
 * voice raises the generation, so old handles stop matching. A sound normally goes through
 * Acquire, then Play, and ends through Release, a finished fade or the end-of-frame Tick. What the
 * output plays is source volume times fade times listener volume, clamped to 0..1. Pool, listener
 * volume and pause outlive a change of output.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "platform/audio/MixerAudioOutput.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {
// An engine configured for sound (a windowed run of the application) opens the device before the
// first scene; headless runs and tests stay silent.
const bool deviceHook = [] {
    // The result of OpenDevice is not checked: when it fails, the engine simply goes on with the
    // output it has.
    StartupHooks::Add(-500, "audio device", [](Engine& engine) {
        if (engine.Config().openAudioDevice) engine.Get<AudioSystem>().OpenDevice();
    });
    return true;
}();
} // namespace

AudioSystem::AudioSystem(Engine& e) : engine(e), output(std::make_unique<HeadlessAudioOutput>()) {
    tickHook = engine.AddHook(EngineStage::EndOfFrame, HookOrder::Audio,
                              [this] { Tick(engine.TimeData().unscaledDeltaTime); });
}

// Runs while `output` still exists, since members are destroyed after this body.
AudioSystem::~AudioSystem() {
    StopAll();
}

// The mixer is opened before anything else changes, so a failure leaves the current output and its
// voices untouched.
bool AudioSystem::OpenDevice(std::string_view driver) {
    auto mixer = std::make_unique<MixerAudioOutput>();
    if (!mixer->Open(std::string(driver))) return false;
    Log::Debug("Audio: playing through {}", mixer->Name());
    // Copies, not pointers: UseOutput stops every voice and raises its generation, and these keep
    // the state from before.
    std::vector<std::pair<int, Voice>> loops;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (voices[i].busy && !voices[i].loopClip.IsNull() && output->IsPlaying(static_cast<int>(i)))
            loops.emplace_back(static_cast<int>(i), voices[i]);
    UseOutput(std::move(mixer));
    for (const auto& [index, voice] : loops) {
        auto* clip = As<AudioClip>(Object::Resolve(voice.loopClip));
        if (!clip) continue;
        // Brings back the old generation along with fade and volume, so the owner's handle matches
        // again. A loop at generation 5 goes to 6 in StopAll and returns to 5 here; if Play then
        // fails, it is raised to 6 and the handle goes stale.
        voices[static_cast<std::size_t>(index)] = voice;
        const float volume = std::clamp(voice.volume * voice.fade * listenerVolume, 0.0f, 1.0f);
        if (!output->Play(index, *clip, true, voice.pitch, volume)) {
            voices[static_cast<std::size_t>(index)].busy = false;
            ++voices[static_cast<std::size_t>(index)].generation;
        }
    }
    return true;
}

void AudioSystem::StopAll() {
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].busy) output->Stop(static_cast<int>(i));
        if (voices[i].busy) ++voices[i].generation;
        voices[i].busy = false;
    }
}

void AudioSystem::UseOutput(std::unique_ptr<AudioOutput> replacement) {
    if (!replacement) return;
    // The old output is silenced before it is destroyed; the new one then needs a channel per
    // voice and the current pause state.
    StopAll();
    output = std::move(replacement);
    output->EnsureChannels(static_cast<int>(voices.size()));
    output->SetPaused(paused);
}

HeadlessAudioOutput* AudioSystem::Headless() {
    return dynamic_cast<HeadlessAudioOutput*>(output.get());
}

// The pointer is into `voices`, so it must not be kept across an Acquire, which may grow the
// vector.
AudioSystem::Voice* AudioSystem::Find(VoiceHandle h) {
    if (h.index < 0 || h.index >= static_cast<int>(voices.size())) return nullptr;
    Voice& v = voices[static_cast<std::size_t>(h.index)];
    return v.busy && v.generation == h.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceHandle h) const {
    return const_cast<AudioSystem*>(this)->Find(h);
}

bool AudioSystem::Owns(VoiceHandle voice) const {
    return Find(voice) != nullptr;
}

// Play should follow before the next Tick, which frees a busy voice that the output does not
// report as playing.
VoiceHandle AudioSystem::Acquire(const Object* owner) {
    int chosen = -1;
    for (std::size_t i = 0; i < voices.size() && chosen < 0; ++i)
        if (!voices[i].busy) chosen = static_cast<int>(i);
    // A voice whose sound already ended (and that the end-of-frame sweep has not freed yet) is as
    // good as free.
    for (std::size_t i = 0; i < voices.size() && chosen < 0; ++i)
        if (!output->IsPlaying(static_cast<int>(i))) {
            // Makes the previous owner's handle stale; otherwise two owners would control one
            // voice.
            ++voices[i].generation;
            chosen = static_cast<int>(i);
        }
    if (chosen < 0) {
        chosen = static_cast<int>(voices.size());
        voices.emplace_back();
        output->EnsureChannels(static_cast<int>(voices.size()));
    }
    Voice& v = voices[static_cast<std::size_t>(chosen)];
    v.busy = true;
    v.volume = 1;
    v.fade = 1;
    v.fadeSpeed = 0;
    v.owner = owner ? owner->Id() : ObjectId{};
    v.loopClip = {};
    return {chosen, v.generation};
}

void AudioSystem::Release(VoiceHandle h) {
    Voice* v = Find(h);
    if (!v) return;
    output->Stop(h.index);
    v->busy = false;
    ++v->generation;
}

void AudioSystem::Apply(int index) {
    const Voice& v = voices[static_cast<std::size_t>(index)];
    output->SetVolume(index, std::clamp(v.volume * v.fade * listenerVolume, 0.0f, 1.0f));
}

bool AudioSystem::Play(VoiceHandle h, const AudioClip& clip, float volume, float pitch, bool loop) {
    Voice* v = Find(h);
    if (!v) return false;
    // A volume that is not finite becomes 1, as does a pitch that is zero, negative or not finite.
    v->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    v->fade = 1;
    v->fadeSpeed = 0;
    float p = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f;
    v->pitch = p;
    v->loopClip = loop ? clip.Id() : ObjectId{};
    if (output->Play(h.index, clip, loop, p, std::clamp(v->volume * listenerVolume, 0.0f, 1.0f))) return true;
    // The caller's handle is stale after a failed play, so a retry needs a new Acquire.
    Release(h);
    return false;
}

void AudioSystem::SetVolume(VoiceHandle h, float volume) {
    Voice* v = Find(h);
    if (!v || !std::isfinite(volume)) return;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    Apply(h.index);
}

// A voice at fade 1 faded over 2 seconds loses 0.5 per second; a second call at fade 0.6 over 3
// seconds slows that to 0.2.
void AudioSystem::FadeOut(VoiceHandle h, float seconds) {
    Voice* v = Find(h);
    if (!v) return;
    // Written as a negation so that NaN, like zero and negative times, releases at once.
    if (!(seconds > 0)) {
        Release(h);
        return;
    }
    // Fading from where the voice is now, so a second fade never makes it louder.
    v->fadeSpeed = std::max(v->fade, 0.0f) / seconds;
}

bool AudioSystem::IsPlaying(VoiceHandle h) const {
    return Find(h) && output->IsPlaying(h.index);
}

float AudioSystem::OutputVolume(VoiceHandle h) const {
    const Voice* v = Find(h);
    return v ? std::clamp(v->volume * v->fade * listenerVolume, 0.0f, 1.0f) : 0.0f;
}

void AudioSystem::SetListenerVolume(float volume) {
    if (!std::isfinite(volume)) return;
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (voices[i].busy) Apply(static_cast<int>(i));
}

void AudioSystem::SetListenerPaused(bool value) {
    paused = value;
    output->SetPaused(value);
}

int AudioSystem::BusyVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.busy; }));
}

void AudioSystem::Tick(float realDelta) {
    // Advancing first lets a sound that ends in this frame be freed by the loop below. Fades stand
    // still during a pause too.
    if (!paused) output->Advance(realDelta);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        Voice& v = voices[i];
        if (!v.busy) continue;
        int index = static_cast<int>(i);
        if (v.fadeSpeed > 0 && !paused) {
            v.fade = std::max(0.0f, v.fade - v.fadeSpeed * realDelta);
            Apply(index);
            if (v.fade <= 0) {
                Release({index, v.generation});
                continue;
            }
        }
        // A voice returns to the pool once its sound has ended.
        if (!output->IsPlaying(index)) {
            v.busy = false;
            ++v.generation;
        }
    }
}

} // namespace Platform
