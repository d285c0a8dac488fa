#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"

namespace Platform {

class AudioClip;
class HeadlessAudioOutput;

/// A claim on one voice of the pool; goes stale when the voice is released (and then reused).
struct VoiceHandle {
    int index = -1;
    std::uint32_t generation = 0;
    bool IsSet() const { return index >= 0; }
    friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

/// The engine's audio service: the output device, a pool of voices (output channels) that grows
/// on demand and reuses finished voices, the listener's volume and pause, and fades.
///
/// It starts on the silent headless output; `OpenDevice` switches to the SDL2_mixer device (with
/// the dummy-driver fallback). A start-up hook opens the device when the application runs with a
/// window; headless runs and tests (options without a content folder) keep the silent output. Once per frame
/// (end of frame, real time) the output advances, fades progress and voices whose sound ended return to the
/// pool.
class AudioSystem final : public EngineSubsystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    /// Switches to the SDL2_mixer device; `driver` forces an SDL audio driver ("dummy"). False
    /// (staying on the current output) when no driver opens. Voices that loop (the music, started
    /// before the device could open: a browser opens it at the player's first touch) start again on
    /// the device and keep their handles; the others are stopped.
    bool OpenDevice(std::string_view driver = {});
    /// Replaces the output (voices playing are stopped).
    void UseOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() { return *output; }
    /// The output when it is the headless one (tests check its calls), else null.
    HeadlessAudioOutput* Headless();

    /// A voice for `owner`: the first free or finished one, else a new one (the pool grows). The
    /// voice returns to the pool by itself when its sound ends, at Release or at the end of a fade.
    VoiceHandle Acquire(const Object* owner);
    /// Stops the voice and returns it to the pool. Stale handles are ignored.
    void Release(VoiceHandle voice);
    /// True while the handle still owns its voice.
    bool Owns(VoiceHandle voice) const;
    /// Plays `clip` on the voice at `volume` (before the listener volume). False when the handle
    /// is stale or the clip cannot play (the voice is then released).
    bool Play(VoiceHandle voice, const AudioClip& clip, float volume, float pitch, bool loop);
    /// Source volume of a voice (the listener volume multiplies it).
    void SetVolume(VoiceHandle voice, float volume);
    /// Fades the voice to silence over `seconds` (real time), then stops and releases it.
    void FadeOut(VoiceHandle voice, float seconds);
    bool IsPlaying(VoiceHandle voice) const;
    /// The volume the output plays the voice at (source volume × fade × listener), 0 for a stale
    /// handle.
    float OutputVolume(VoiceHandle voice) const;

    /// The listener's master volume, 0..1 (clamped), applied to every voice at once.
    float ListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return paused; }
    void SetListenerPaused(bool value);

    /// Voices in the pool and voices in use.
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    int BusyVoiceCount() const;

    /// The frame's work (real time): output clock, fades, finished voices back to the pool.
    void Tick(float realDelta);

private:
    struct Voice {
        std::uint32_t generation = 1;
        bool busy = false;
        float volume = 1;
        float fade = 1;      ///< fade-out factor
        float fadeSpeed = 0; ///< per second; 0 when not fading
        ObjectId owner;
        ObjectId loopClip; ///< the clip a looping voice plays, kept to carry it over to a new device
        float pitch = 1;
    };
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    void Apply(int index);
    void StopAll();

    Engine& engine;
    HookHandle tickHook;
    std::unique_ptr<AudioOutput> output;
    std::vector<Voice> voices;
    float listenerVolume = 1;
    bool paused = false;
};

} // namespace Platform
