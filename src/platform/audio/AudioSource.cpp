/*
 * Plays one main voice and a list of one-shots for a component, all on voices acquired from the
 * audio system. The source keeps only handles, and a handle can outlive its voice, so ownership is
 * asked before one is reused. Awake must fetch the system first; without it the play, stop and
 * fade methods do nothing. Disabling or destroying the source stops its sounds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(AudioSource)

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    system = &Engine::Current().Get<AudioSystem>();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::CanPlay(const AudioClip* sound, const char* operation) {
    if (!system) return false;
    if (!sound) {
        Log::Warning("AudioSource {}: {} without a clip", GetGameObject().Name(), operation);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource {}: cannot {} while disabled or inactive", GetGameObject().Name(),
                     operation);
        return false;
    }
    return true;
}

void AudioSource::Play() {
    AudioClip* sound = clip.Get();
    if (!CanPlay(sound, "play")) return;
    // A voice still owned is reused, so a second Play does not layer another copy of the sound. A
    // failed start clears the handle.
    if (!system->Owns(voice)) voice = system->Acquire(this);
    if (!system->Play(voice, *sound, Effective(1), pitch, loop)) voice = {};
}

void AudioSource::PlayOneShot(AudioClip* sound, float volumeScale) {
    if (!CanPlay(sound, "play a one-shot")) return;
    // Dropping shots whose voices are gone keeps the list from growing with each call.
    std::erase_if(shots, [this](const Shot& s) { return !system->Owns(s.voice); });
    // NaN and infinity count as 1, negatives as 0. The scale is stored with the shot so that
    // ApplyVolume can use it again when the volume changes.
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    VoiceHandle v = system->Acquire(this);
    if (system->Play(v, *sound, Effective(scale), pitch, false)) shots.push_back({v, scale});
}

void AudioSource::Stop() {
    if (!system) return;
    system->Release(voice);
    voice = {};
    for (const Shot& s : shots) system->Release(s.voice);
    shots.clear();
}

void AudioSource::FadeOut(float seconds) {
    if (!system) return;
    system->FadeOut(voice, seconds);
    for (const Shot& s : shots) system->FadeOut(s.voice, seconds);
}

bool AudioSource::IsPlaying() const {
    if (!system) return false;
    if (system->IsPlaying(voice)) return true;
    return std::any_of(shots.begin(), shots.end(),
                       [this](const Shot& s) { return system->IsPlaying(s.voice); });
}

float AudioSource::HeardVolume() const {
    return system && system->IsPlaying(voice) ? system->OutputVolume(voice) : 0.0f;
}

void AudioSource::ApplyVolume() {
    if (!system) return;
    system->SetVolume(voice, Effective(1));
    for (const Shot& s : shots) system->SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetVolume(float value) {
    // std::clamp would let NaN through, so it is refused first.
    if (!std::isfinite(value)) return;
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

void AudioSource::SetPitch(float value) {
    // Written as !(value > 0) so that NaN fails too. The new pitch is read by the next Play or
    // PlayOneShot; nothing here changes voices already playing.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Warning("AudioSource {}: pitch must be above 0; kept {}", GetGameObject().Name(), pitch);
        return;
    }
    pitch = value;
}

} // namespace Platform
