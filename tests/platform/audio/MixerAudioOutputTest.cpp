/*
 * Checks sound output on SDL's dummy driver at three levels: the mixer device driven directly by
 * channel number, the AudioSystem with sources playing through it, and an engine start-up that
 * opens the device or leaves it closed. A device must be opened before clips can play on it. In
 * the AudioSystem tests a null Headless() is the sign that the silent output has been replaced by
 * a device.
 */
#include "platform/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Backend.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// The SDL2_mixer device on SDL's dummy driver, which exists on every machine.
class MixerAudioOutputTest : public Testing::EngineTest {};

TEST_F(MixerAudioOutputTest, DummyDriverOpensAndPlaysWavAndOgg) {
    MixerAudioOutput mixer;
    ASSERT_TRUE(mixer.Open("dummy"));
    EXPECT_EQ(mixer.Driver(), "dummy");
    EXPECT_STREQ(mixer.Name(), "mixer (dummy)");
    EXPECT_GE(mixer.ChannelCount(), 8);
    // Grows the mixer to channels 0 to 19, which is what makes channel 99 below an invalid one.
    mixer.EnsureChannels(20);
    EXPECT_EQ(mixer.ChannelCount(), 20);

    auto* wav = GetEngine().Assets().Load<AudioClip>("sounds/Win.wav");
    auto* ogg = GetEngine().Assets().Load<AudioClip>("sounds/MusicLoop.ogg");
    ASSERT_TRUE(wav && ogg);
    EXPECT_TRUE(mixer.Play(0, *wav, false, 1, 1));
    EXPECT_TRUE(mixer.Play(1, *ogg, true, 1, 0.5f));
    EXPECT_TRUE(mixer.Play(2, *wav, false, 1.5f, 1)) << "a pitched copy";
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_TRUE(mixer.IsPlaying(1));
    mixer.Stop(1);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_FALSE(mixer.Play(99, *wav, false, 1, 1)) << "no such channel";
}

TEST_F(MixerAudioOutputTest, UndecodableClipFailsWithOneError) {
    MixerAudioOutput mixer;
    ASSERT_TRUE(mixer.Open("dummy"));
    // A header that passes our checks around data the decoder cannot read (a-law encoding).
    std::string error;
    auto base = AudioClip::FromPcm16({1, 2, 3, 4}, 1, 8000);
    std::vector<std::uint8_t> bytes = base->Bytes();
    // Offset 34 of a plain WAV header holds the bits per sample. FromPcm16 wrote 16 there;
    // changing this copy of the bytes leaves `base` as it was.
    bytes[34] = 7; // 7 bits per sample
    auto clip = AudioClip::FromBytes(bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    LogCapture log;
    EXPECT_FALSE(mixer.Play(0, *clip, false, 1, 1));
    // The second try must fail as well but add no log line, so a clip played again and again does
    // not flood the log.
    EXPECT_FALSE(mixer.Play(0, *clip, false, 1, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot decode"), 1);
}

TEST_F(MixerAudioOutputTest, AudioSystemSwitchesToTheDeviceAndSourcesPlayOnIt) {
    AudioSystem& audio = GetEngine().Get<AudioSystem>();
    ASSERT_TRUE(audio.OpenDevice("dummy"));
    EXPECT_EQ(audio.Headless(), nullptr);
    GameObject& go = GameObject::Create("Speaker");
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(GetEngine().Assets().Load<AudioClip>("sounds/Lose.wav"));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// A browser opens the device only at the player's first touch: the music that started on the
// silent output goes on on the device; a short sound under way is dropped.
TEST_F(MixerAudioOutputTest, MusicStartedBeforeTheDeviceOpensGoesOnOnIt) {
    AudioSystem& audio = GetEngine().Get<AudioSystem>();
    ASSERT_NE(audio.Headless(), nullptr);
    GameObject& go = GameObject::Create("Speakers");
    auto& music = go.AddComponent<AudioSource>();
    music.SetClip(GetEngine().Assets().Load<AudioClip>("sounds/MusicLoop.ogg"));
    // Looping is what sets the music apart from the short sound below, apart from the clip. After
    // the switch one voice stays busy, the music's.
    music.loop = true;
    music.Play();
    auto& sound = go.AddComponent<AudioSource>();
    sound.SetClip(GetEngine().Assets().Load<AudioClip>("sounds/Lose.wav"));
    sound.Play();
    ASSERT_TRUE(music.IsPlaying());
    ASSERT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(audio.OpenDevice("dummy"));
    EXPECT_EQ(audio.Headless(), nullptr);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(audio.BusyVoiceCount(), 1);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

struct StartupCase {
    const char* name;
    bool opensDevice;
};

// Not based on EngineTest, because each case builds an engine from a configuration of its own.
class AudioStartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(AudioStartupTest, StartUpOpensTheDeviceOnlyWhenConfiguredTo) {
    // Declared before the engine, so it is destroyed after it and the data folder outlasts its
    // user.
    Testing::TempDir data;
    EngineConfig config;
    config.dataPath = data.Path();
    config.volatilePrefs = true;
    config.openAudioDevice = GetParam().opensDevice;
    Engine engine(config);
    // No sound card here: the device opens on the dummy driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The hooks are what may open the device. They are given no driver name, so the hint has to be
    // set before they run.
    ASSERT_TRUE(StartupHooks::RunAll(engine));
    EXPECT_EQ(engine.Get<AudioSystem>().Headless() == nullptr, GetParam().opensDevice);
}

// The names become part of the test names, where GoogleTest wants letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, AudioStartupTest,
                         ::testing::Values(StartupCase{"WindowedApp", true},
                                           StartupCase{"HeadlessOrTest", false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
