#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace Platform {

/// The sound device through SDL2_mixer. Open tries the system's audio driver first and, when no
/// sound device exists, falls back to SDL's silent `dummy` driver (which still plays in real
/// time, so channels end when their sound would have). Clips are decoded on their first play and
/// kept until the output closes; a pitch other than 1 plays a resampled copy.
class MixerAudioOutput final : public AudioOutput {
public:
    MixerAudioOutput();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    /// Opens the device; `driver` forces an SDL audio driver ("dummy"), empty tries the default
    /// first. False, with one error line, when not even the dummy driver opens.
    bool Open(const std::string& driver = {});
    bool IsOpen() const { return open; }
    /// The SDL audio driver in use, e.g. "pulseaudio" or "dummy".
    const std::string& Driver() const { return driver; }

    const char* Name() const override { return name.c_str(); }
    int ChannelCount() const override { return channels; }
    void EnsureChannels(int count) override;
    bool Play(int channel, const AudioClip& clip, bool loop, float pitch, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void SetPaused(bool paused) override;
    void Advance(float) override {}

private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::int16_t> samples; ///< owned buffer of a resampled chunk
    };
    bool TryOpen(const char* forced);
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    void Close();
    bool Valid(int channel) const { return open && channel >= 0 && channel < channels; }

    bool open = false;
    int channels = 0;
    int frequency = 0;
    std::uint16_t format = 0;
    int deviceChannels = 0;
    std::string driver;
    std::string name = "mixer";
    std::unordered_map<std::uint64_t, std::unique_ptr<Decoded>> decoded; ///< by clip instance
    std::unordered_map<std::uint64_t, std::unique_ptr<Decoded>> pitched; ///< by clip and pitch
    std::unordered_map<std::uint64_t, bool> failed;
};

} // namespace Platform
