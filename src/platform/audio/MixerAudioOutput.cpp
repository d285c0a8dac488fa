/*
 * Plays clips on SDL_mixer channels and owns the decoded sound data. Open must succeed first,
 * since channel calls are refused while closed and clips are converted to the opened device's
 * format when decoded. Play asks ChunkFor for a chunk, which comes from the decoded cache or, for
 * another pitch, from a cache of resampled copies. Close halts the channels before freeing those
 * chunks.
 */
#include "platform/audio/MixerAudioOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {
// Limits of the resampling: a pitch of 6 plays as 4, and 0.05 as 0.1.
constexpr float minimumPitch = 0.1f;
constexpr float maximumPitch = 4.0f;
} // namespace

MixerAudioOutput::MixerAudioOutput() = default;

MixerAudioOutput::~MixerAudioOutput() {
    Close();
}

// The audio subsystem is reference counted, so a failed mixer open gives back the start made here.
// That leaves a clean state for the second attempt with the dummy driver.
bool MixerAudioOutput::TryOpen(const char* forced) {
    if (forced) SDL_SetHint(SDL_HINT_AUDIODRIVER, forced);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool MixerAudioOutput::Open(const std::string& forced) {
    if (open) return true;
    bool ok = TryOpen(forced.empty() ? nullptr : forced.c_str());
    // When the dummy driver was asked for and failed, a second try would be the same call, so it
    // is skipped.
    if (!ok && forced != "dummy") {
        Log::Warning("Audio: no sound device ({}); sounds play on the silent dummy driver", SDL_GetError());
        ok = TryOpen("dummy");
    }
    if (!ok) {
        Log::Error("Audio: cannot open even the dummy audio driver ({}); the game is silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    int queried = 0;
    Mix_QuerySpec(&frequency, &format, &queried);
    deviceChannels = queried;
    const char* current = SDL_GetCurrentAudioDriver();
    driver = current ? current : "unknown";
    name = "mixer (" + driver + ")";
    open = true;
    // At least 8 channels from the start; EnsureChannels only ever raises the number.
    channels = Mix_AllocateChannels(std::max(channels, 8));
    Log::Debug("Audio: {} at {} Hz, {} channels", name, frequency, deviceChannels);
    return true;
}

void MixerAudioOutput::Close() {
    if (!open) return;
    // Channels read straight from chunk memory, so they are halted before any chunk is freed. The
    // chunks in turn go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, d] : pitched) Mix_FreeChunk(d->chunk);
    for (auto& [id, d] : decoded) Mix_FreeChunk(d->chunk);
    pitched.clear();
    decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

void MixerAudioOutput::EnsureChannels(int count) {
    if (!open || count <= channels) return;
    channels = Mix_AllocateChannels(count);
}

// The returned chunk belongs to the caches and stays valid until Close; callers must not free it.
Mix_Chunk* MixerAudioOutput::ChunkFor(const AudioClip& clip, float pitch) {
    std::uint64_t id = clip.InstanceId();
    // A clip that failed to decode is remembered, so it logs one error and is not decoded again on
    // later plays.
    if (failed.count(id)) return nullptr;
    auto& base = decoded[id];
    if (!base) {
        const auto& bytes = clip.Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the mixer close the stream itself, also on failure.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            decoded.erase(id);
            failed[id] = true;
            Log::Error("Audio: cannot decode \"{}\" ({})",
                       clip.AssetPath().empty() ? clip.Name() : clip.AssetPath(), Mix_GetError());
            return nullptr;
        }
        base = std::make_unique<Decoded>();
        base->chunk = chunk;
    }
    // Near 1 the difference is too small to justify a copy: 1.004 uses the original.
    if (std::fabs(pitch - 1.0f) < 0.005f) return base->chunk;
    // The resampler below handles only signed 16-bit samples; with another device format the clip
    // plays at its own pitch.
    if (format != AUDIO_S16SYS || deviceChannels < 1) return base->chunk;

    // Resampled copies are cached per hundredth of pitch: the few pitches a game uses.
    auto key = static_cast<std::uint64_t>(std::lround(std::clamp(pitch, minimumPitch, maximumPitch) * 100));
    // The key is at most 400 and so fits the 10 bits freed by the shift, keeping pitches of one
    // clip apart.
    auto& entry = pitched[(id << 10) ^ key];
    if (entry) return entry->chunk;
    const auto* in = reinterpret_cast<const std::int16_t*>(base->chunk->abuf);
    // Bytes to frames: 2 bytes per sample times the channels, so 4 bytes make one stereo frame.
    std::size_t frames = base->chunk->alen / (2u * static_cast<std::size_t>(deviceChannels));
    double step = static_cast<double>(key) / 100.0;
    auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
    entry = std::make_unique<Decoded>();
    entry->samples.resize(outFrames * static_cast<std::size_t>(deviceChannels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        // Linear interpolation: at pitch 1.5, output frame 1 reads position 1.5, halfway between
        // input frames 1 and 2.
        double at = static_cast<double>(f) * step;
        auto i = static_cast<std::size_t>(at);
        double t = at - static_cast<double>(i);
        // The last input frame has no successor, so it is blended with itself instead of reading
        // past the end.
        std::size_t j = std::min(i + 1, frames - 1);
        for (int c = 0; c < deviceChannels; ++c) {
            double a = in[i * static_cast<std::size_t>(deviceChannels) + static_cast<std::size_t>(c)];
            double b = in[j * static_cast<std::size_t>(deviceChannels) + static_cast<std::size_t>(c)];
            entry->samples[f * static_cast<std::size_t>(deviceChannels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(a + (b - a) * t);
        }
    }
    // The chunk only points at the samples, so the vector must live as long as the chunk and must
    // not be resized.
    entry->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry->samples.data()),
                                     static_cast<Uint32>(entry->samples.size() * 2));
    return entry->chunk ? entry->chunk : base->chunk;
}

bool MixerAudioOutput::Play(int channel, const AudioClip& clip, bool loop, float pitch, float volume) {
    if (!Valid(channel)) return false;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return false;
    // The volume is set before the start, so the sound does not begin at the level left by the
    // channel's previous one. 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) >= 0;
}

void MixerAudioOutput::Stop(int channel) {
    if (Valid(channel)) Mix_HaltChannel(channel);
}

void MixerAudioOutput::SetVolume(int channel, float volume) {
    if (Valid(channel))
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool MixerAudioOutput::IsPlaying(int channel) const {
    // A paused channel still counts as playing here, so a pause does not make its voice look
    // finished.
    return Valid(channel) && Mix_Playing(channel) != 0;
}

void MixerAudioOutput::SetPaused(bool paused) {
    if (!open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace Platform
