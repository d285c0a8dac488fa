/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip, reading only headers for the channel
 * count, rate and length; no sound is decoded here. The asset loader and FromPcm16 both end in
 * FromBytes, which picks a parser from the leading bytes. The parser fills the fields of a clip
 * that is handed out only on success. The small helpers at the top read and write little-endian
 * numbers whatever the host's byte order.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <limits>

#include "platform/engine/Files.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(AudioClip)

namespace {
std::uint32_t U16(const std::uint8_t* p) {
    // Low byte first: the bytes 44 AC (hex) give 0xAC44, or 44100.
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would
    // shift into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Keeps the low 16 bits only, so a sample of -2 goes out as FE FF.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Sound files load through the asset database like any other asset.
const bool loadersRegistered = [] {
    // One loader serves both extensions, since the content decides the format: Ogg data in a .wav
    // file still loads as Ogg. Registration runs during static initialization.
    auto load = [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
        std::string text;
        if (!Files::ReadText(path, text, &error)) return nullptr;
        return AudioClip::FromBytes(std::vector<std::uint8_t>(text.begin(), text.end()), error);
    };
    AssetDatabase::RegisterLoader(".wav", load);
    AssetDatabase::RegisterLoader(".ogg", load);
    return true;
}();
} // namespace

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> data, std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    clip->bytes = std::move(data);
    const auto& b = clip->bytes;
    bool ok = false;
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
        std::memcmp(b.data() + 8, "WAVE", 4) == 0) {
        clip->format = AudioClipFormat::Wav;
        ok = clip->ParseWav(error);
    } else if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) {
        clip->format = AudioClipFormat::Ogg;
        ok = clip->ParseOgg(error);
    } else {
        error = "not a WAV or Ogg Vorbis file";
    }
    if (!ok) return nullptr;
    return clip;
}

bool AudioClip::ParseWav(std::string& error) {
    const std::uint8_t* b = bytes.data();
    std::size_t size = bytes.size();
    // 64-bit offsets: a chunk size near 4 GiB must not wrap the walk back to the start.
    std::uint64_t at = 12;
    int blockAlign = 0;
    bool haveFormat = false;
    // The walk steps over an 8-byte header and the chunk's size, plus one pad byte when the size
    // is odd: a chunk of 5 bytes moves on by 14. Unknown chunks are skipped.
    while (at + 8 <= size) {
        std::uint32_t chunk = U32(b + at + 4);
        const std::uint8_t* body = b + at + 8;
        std::size_t available = static_cast<std::size_t>(size - at - 8);
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (chunk < 16 || available < 16) break;
            std::uint32_t kind = U16(body);
            // PCM, IEEE float and the extensible header (which wraps one of them).
            if (kind != 1 && kind != 3 && kind != 0xFFFE) {
                error = "WAV encoding " + std::to_string(kind) + " is not supported (PCM or float only)";
                return false;
            }
            channels = static_cast<int>(U16(body + 2));
            frequency = static_cast<int>(U32(body + 4));
            blockAlign = static_cast<int>(U16(body + 12));
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            // The block size is needed to count samples, so a data chunk ahead of the format ends
            // the walk with an error.
            if (!haveFormat) break;
            // Also guards the division below against a block size of 0, and catches rates too
            // large for int, which turn negative.
            if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 384000 || blockAlign <= 0) {
                error = "WAV header has an impossible format (" + std::to_string(channels) + " channels, " +
                        std::to_string(frequency) + " Hz)";
                return false;
            }
            // A data size beyond the file is cut to what is there. 1000 bytes at 4 per frame give
            // 250 samples; a partial last frame is dropped.
            std::size_t data = std::min<std::size_t>(chunk, available);
            samples = static_cast<std::int64_t>(data / static_cast<std::size_t>(blockAlign));
            return true;
        }
        // Always moves forward, by at least the 8-byte chunk header; past the end the walk stops.
        at += 8 + static_cast<std::uint64_t>(chunk) + (chunk & 1u);
    }
    error = "WAV file has no format or no data";
    return false;
}

bool AudioClip::ParseOgg(std::string& error) {
    const std::uint8_t* b = bytes.data();
    std::size_t size = bytes.size();
    // First page: 27-byte header, segment table, then the Vorbis identification packet.
    if (size < 28) {
        error = "Ogg file is truncated";
        return false;
    }
    // Byte 26 counts the segment table's entries, one byte each: a count of 1 puts the packet at
    // 28, and 44 bytes are then needed to read as far as the rate.
    std::size_t payload = 27 + b[26];
    if (payload + 16 > size || b[payload] != 1 || std::memcmp(b + payload + 1, "vorbis", 6) != 0) {
        error = "Ogg file does not hold Vorbis audio";
        return false;
    }
    channels = b[payload + 11];
    frequency = static_cast<int>(U32(b + payload + 12));
    if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 384000) {
        error = "Ogg Vorbis header has an impossible format";
        return false;
    }
    // The length is the granule position (sample frames) of the last page.
    for (std::size_t at = size >= 14 ? size - 14 : 0;; --at) {
        if (std::memcmp(b + at, "OggS", 4) == 0) {
            std::uint64_t granule = U64(b + at + 6);
            // All ones means "no packet ends on this page"; anything else that large is no
            // length a sound can have.
            if (granule == ~0ull) granule = 0;
            if (granule > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                error = "Ogg file's last page has an impossible length (granule position " +
                        std::to_string(granule) + ")";
                return false;
            }
            samples = static_cast<std::int64_t>(granule);
            return true;
        }
        if (at == 0) break;
    }
    error = "Ogg file has no page";
    return false;
}

std::unique_ptr<AudioClip> AudioClip::FromPcm16(const std::vector<std::int16_t>& pcm, int channelCount,
                                                int sampleRate) {
    std::vector<std::uint8_t> out;
    std::uint32_t dataSize = static_cast<std::uint32_t>(pcm.size() * 2);
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's header. The RIFF size leaves out the first 8, hence 36 below.
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(channelCount));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * channelCount * 2));
    Put16(out, static_cast<std::uint32_t>(channelCount * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    std::string error;
    // Going through the parser applies the same limits: 0 or 9 channels give null, and the error
    // text is dropped.
    return FromBytes(std::move(out), error);
}

} // namespace Platform
