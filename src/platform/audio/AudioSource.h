#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace Platform {

/// Plays clips through the audio system's voice pool. `Play` plays `clip` on the source's own
/// voice (restarting it when it already plays); `PlayOneShot` layers extra sounds, each on a voice
/// of its own. Voices go back to the pool when their sound ends, when stopped, or at the end of a
/// fade-out. Volume, mute and the listener volume apply at once to what is playing; a new pitch
/// applies from the next play.
///
/// Disabling the source (or deactivating its object) stops it; enabling it plays `clip` when
/// `playOnAwake`. Playing with no clip, or while disabled, logs one warning and does nothing.
class AudioSource final : public Behaviour {
    GRAVIK_OBJECT(AudioSource, Behaviour)

public:
    AudioSource();
    ~AudioSource() override;

    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    /// Plays `sound` once at `volume` × `volumeScale`, beside whatever else this source plays.
    void PlayOneShot(AudioClip* sound, float volumeScale = 1);
    /// Stops every sound of this source at once.
    void Stop();
    /// Fades every sound of this source to silence over `seconds` of real time, then stops it.
    void FadeOut(float seconds);
    /// True while any sound of this source plays (until its clip's length has passed).
    bool IsPlaying() const;
    /// The volume the output plays this source's own sound at now (its fades and the listener
    /// included); 0 when it does not play.
    float HeardVolume() const;

    AudioClip* Clip() const { return clip.Get(); }
    void SetClip(AudioClip* value) { clip = Ref<AudioClip>(value); }
    float Volume() const { return volume; }
    /// Clamped to 0..1.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    /// Values at or below 0 are refused with a warning.
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value);

private:
    struct Shot {
        VoiceHandle voice;
        float scale = 1;
    };
    bool CanPlay(const AudioClip* sound, const char* operation);
    float Effective(float scale) const { return mute ? 0.0f : volume * scale; }
    void ApplyVolume();

    AudioSystem* system = nullptr;
    VoiceHandle voice;
    std::vector<Shot> shots;
};

} // namespace Platform
