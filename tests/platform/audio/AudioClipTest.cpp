/*
 * Checks that AudioClip reads the format, rate and length of WAV and Ogg Vorbis data and refuses
 * malformed data with a reason. Shipped files go through the asset loader, while hand-built byte
 * arrays go straight to FromBytes, so broken headers need no files on disk. Small helpers build
 * those arrays by patching a valid WAV or assembling a single Ogg page. Clips made from raw
 * samples and failed loads are covered as well.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// A shipped file and what it must report. Samples are counted per channel, so the length is
// samples / frequency: 882 / 22050 = 0.04 s for the first row.
struct ClipCase {
    const char* path;
    AudioClipFormat format;
    std::int64_t samples;
    int frequency;
};

class AudioClipFileTest : public Testing::EngineTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(AudioClipFileTest, ShippedSoundsLoadWithTheirFormatAndLength) {
    const ClipCase& c = GetParam();
    auto* clip = GetEngine().Assets().Load<AudioClip>(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_EQ(clip->Format(), c.format);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_EQ(clip->Samples(), c.samples);
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.samples) / c.frequency);
    // The same pointer comes back, so a second load does not decode the file again.
    EXPECT_EQ(GetEngine().Assets().Load<AudioClip>(c.path), clip) << "cached like any asset";
}

INSTANTIATE_TEST_SUITE_P(
    Content, AudioClipFileTest,
    ::testing::Values(ClipCase{"sounds/Tap.wav", AudioClipFormat::Wav, 882, 22050},
                      ClipCase{"sounds/Explosion.wav", AudioClipFormat::Wav, 11025, 22050},
                      ClipCase{"sounds/Win.wav", AudioClipFormat::Wav, 18741, 22050},
                      ClipCase{"sounds/MusicLoop.ogg", AudioClipFormat::Ogg, 88192, 22050}));

// Copies the string's full size, zero bytes included. Callers with embedded zeros must pass an
// explicit length, or the string would end at the first zero.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Bytes that must be refused, and a piece of text the error has to contain.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* problem;
};

// Needs no engine, since FromBytes works on the bytes alone.
class AudioClipBadBytesTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AudioClipBadBytesTest, MalformedFilesAreRefusedWithTheReason) {
    std::string error;
    EXPECT_EQ(AudioClip::FromBytes(GetParam().bytes, error), nullptr);
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

// Starts from a valid mono WAV and overwrites fields of its format chunk, so a case differs from a
// good file just in the value under test.
std::vector<std::uint8_t> WavHeader(std::uint16_t kind, std::uint16_t channels, std::uint32_t rate) {
    auto clip = AudioClip::FromPcm16({0, 0, 0, 0}, 1, 8000);
    std::vector<std::uint8_t> b = clip->Bytes();
    b[20] = static_cast<std::uint8_t>(kind);
    b[21] = static_cast<std::uint8_t>(kind >> 8);
    // Only the low byte is written; the high byte stays 0 from the mono clip, so `channels` must
    // be below 256.
    b[22] = static_cast<std::uint8_t>(channels);
    // WAV stores numbers lowest byte first: 8000, or 0x1F40, becomes 40 1F 00 00.
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(24 + i)] = static_cast<std::uint8_t>(rate >> (8 * i));
    return b;
}

// One Ogg page holding a Vorbis identification header (mono, 22050 Hz) whose granule
// position, the clip's length in sample frames, is `granule`.
std::vector<std::uint8_t> OggPage(std::uint64_t granule) {
    std::vector<std::uint8_t> b = Bytes(std::string("OggS\x00\x02", 6));
    // Eight bytes, lowest first, filling offsets 6 to 13 of the page header.
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    // Adds 12 zero bytes. The checksum stays zero, so these pages load only as long as the reader
    // does not verify it.
    b.resize(26, 0); // serial number, page number, checksum
    b.push_back(1);  // one segment
    b.push_back(30); // of 30 bytes
    std::vector<std::uint8_t> packet =
        Bytes(std::string("\x01vorbis\x00\x00\x00\x00\x01\x22\x56\x00\x00", 16));
    // Pads the packet to the 30 bytes that the segment table above announces; the two numbers must
    // stay equal.
    packet.resize(30, 0);
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

TEST(AudioClipTest, OggLengthComesFromTheLastGranulePosition) {
    std::string error;
    auto clip = AudioClip::FromBytes(OggPage(44100), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Frequency(), 22050);
    // 44100 sample frames at 22050 Hz are two seconds, although the page holds no audio.
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
}

// In the wrapping case the chunk starts at offset 12, and 12 + 8 + 0xFFFFFFF8 is 12 again in 32
// bits, so a careless walk would never end. The next case announces 16 bytes but holds 4. The
// granule 2^63 is one more than a signed 64-bit sample count can hold, and ~1 is all ones except
// the lowest bit.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBadBytesTest,
    ::testing::Values(BadCase{"Text", Bytes("just some text"), "not a WAV or Ogg Vorbis file"},
                      BadCase{"Empty", {}, "not a WAV or Ogg Vorbis file"},
                      BadCase{"RiffWithoutChunks", Bytes(std::string("RIFF\x04\x00\x00\x00WAVE", 12)),
                              "no format or no data"},
                      BadCase{"Compressed", WavHeader(2, 1, 8000), "encoding 2 is not supported"},
                      BadCase{"NoChannels", WavHeader(1, 0, 8000), "impossible format"},
                      BadCase{"AbsurdRate", WavHeader(1, 1, 5), "impossible format"},
                      BadCase{"OggWithoutVorbis", Bytes(std::string("OggS") + std::string(40, '\0')),
                              "does not hold Vorbis"},
                      // A chunk size that wraps a 32-bit walk back to where it started.
                      BadCase{"ChunkSizeWrapsAround",
                              Bytes(std::string("RIFF\x0c\x00\x00\x00WAVEjunk\xf8\xff\xff\xff", 20)),
                              "no format or no data"},
                      BadCase{"ChunkPastTheEnd",
                              Bytes(std::string("RIFF\x0c\x00\x00\x00WAVEjunk\x10\x00\x00\x00"
                                                "abcd",
                                                24)),
                              "no format or no data"},
                      BadCase{"OggGranuleAtTwoPow63", OggPage(1ull << 63), "impossible length"},
                      BadCase{"OggGranuleJustBelowAllOnes", OggPage(~1ull), "impossible length"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AudioClipTest, ClipsMadeFromSamplesKnowTheirLength) {
    // The samples of both channels are interleaved, so 22050 values make 11025 sample frames, half
    // a second at 22050 Hz.
    auto clip = AudioClip::FromPcm16(std::vector<std::int16_t>(2 * 11025, 0), 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
}

using AudioClipLoadTest = Testing::EngineTest;

TEST_F(AudioClipLoadTest, MissingOrMistypedSoundFilesFailOnceWithTheirName) {
    LogCapture log;
    EXPECT_EQ(GetEngine().Assets().Load<AudioClip>("sounds/Nope.wav"), nullptr);
    // The second load fails too but logs nothing new, so a missing sound that is asked for
    // repeatedly does not flood the log.
    EXPECT_EQ(GetEngine().Assets().Load<AudioClip>("sounds/Nope.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "sounds/Nope.wav: cannot read the file"), 1);
    EXPECT_EQ(GetEngine().Assets().Load<AudioClip>("animators/CrowdMember.json"), nullptr)
        << "a JSON asset of another type is no clip";
}

} // namespace
