#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"

namespace Platform {

enum class AudioClipFormat { Wav, Ogg };

/// A sound loaded from a WAV (PCM) or Ogg Vorbis file under content/ (e.g. "sounds/Tap.wav").
/// The file's bytes are kept for the device to decode on first play; the header gives the
/// format and the length, so a clip knows how long it lasts without any sound device.
///
/// Loaded through the asset database like any asset (`engine.Assets().Load<AudioClip>(path)` or
/// a reference field holding the path). A file that is not a readable WAV or Ogg Vorbis file
/// fails to load with one error line naming it.
class AudioClip final : public Asset {
    GRAVIK_OBJECT(AudioClip, Asset)

public:
    AudioClip();
    ~AudioClip() override;

    AudioClipFormat Format() const { return format; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    /// Sample frames per channel.
    std::int64_t Samples() const { return samples; }
    /// Seconds at pitch 1.
    double Length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

    /// Reads a clip from the bytes of a WAV or Ogg Vorbis file. Null with `error` set when the
    /// bytes are neither.
    [[nodiscard]] static std::unique_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> data,
                                                              std::string& error);
    /// A clip of 16-bit PCM samples made in code (tools and tests); `pcm` is interleaved.
    static std::unique_ptr<AudioClip> FromPcm16(const std::vector<std::int16_t>& pcm, int channels,
                                                int frequency);

    template <class V> void Reflect(V& v) { Asset::Reflect(v); }

private:
    [[nodiscard]] bool ParseWav(std::string& error);
    [[nodiscard]] bool ParseOgg(std::string& error);

    AudioClipFormat format = AudioClipFormat::Wav;
    int channels = 0;
    int frequency = 0;
    std::int64_t samples = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace Platform
