/*
 * Plays sounds through AudioSource components on the engine's headless output and checks voices,
 * volumes and playing times without a sound card. The fixture adds a half-second silent clip to
 * the engine's assets and builds speaker objects around clips. Tests move time on with Step, a
 * sixtieth of a second per frame, and read the result from the source, the audio system's voice
 * counts or the output's recorded calls.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Op = HeadlessAudioOutput::Op;

namespace {

class AudioSourceTest : public Testing::EngineTest {
protected:
    // Relies on the engine still being on its headless output: Headless() returns null once a
    // device has been opened.
    AudioSourceTest() : audio(GetEngine().Get<AudioSystem>()), output(*audio.Headless()) {
        half = Clip("test/Half.wav", 0.5);
    }
    /// A silent clip of `seconds`, made in code.
    AudioClip* Clip(const std::string& path, double seconds) {
        auto clip = AudioClip::FromPcm16(
            std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 0), 1, 8000);
        // The asset store takes the clip over and callers keep a plain pointer. The path is also
        // the name the output records when the clip is played.
        return static_cast<AudioClip*>(&GetEngine().Assets().Add(path, std::move(clip)));
    }
    AudioSource& Source(AudioClip* clip, const std::string& name = "Speaker") {
        // Created inactive so that playOnAwake is off and the clip is set before the component
        // wakes; otherwise it could start by itself and upset the voice counts.
        GameObject& go = GameObject::CreateInactive(name);
        auto& source = go.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.SetClip(clip);
        go.SetActive(true);
        return source;
    }
    /// The volume the output plays the source's first voice at.
    float OutputVolume(int channel = 0) const { return output.Volume(channel); }

    AudioSystem& audio;
    HeadlessAudioOutput& output;
    AudioClip* half = nullptr;
};

TEST_F(AudioSourceTest, IsPlayingUntilTheClipsLengthHasPassed) {
    AudioSource& source = Source(half);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Step(29); // 0.48 s
    EXPECT_TRUE(source.IsPlaying());
    Step(2); // 0.52 s
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.BusyVoiceCount(), 0) << "its voice went back to the pool";
    ASSERT_EQ(output.Count(Op::Play), 1);
    EXPECT_EQ(output.Calls().front().clip, "test/Half.wav");
}

TEST_F(AudioSourceTest, ShippedClipPlaysForItsLengthOnTheHeadlessOutput) {
    // The checks below hold only while the shipped file lasts between 29 and 31 frames, about half
    // a second.
    AudioSource& source = Source(GetEngine().Assets().Load<AudioClip>("sounds/Explosion.wav"));
    source.Play();
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step(2);
    EXPECT_FALSE(source.IsPlaying());
}

struct PitchCase {
    float pitch;
    bool loop;
    int frames;
    bool playing;
};

class AudioPitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, PitchAndLoopDecideHowLongASoundLasts) {
    const PitchCase& c = GetParam();
    AudioSource& source = Source(half);
    source.SetPitch(c.pitch);
    source.SetLoop(c.loop);
    source.Play();
    Step(c.frames);
    EXPECT_EQ(source.IsPlaying(), c.playing);
}

// The clip lasts 30 frames at pitch 1. Pitch 2 shortens that to 15, so it plays at 14 and has
// ended at 16; pitch 0.5 stretches it to 60, tested at 59 and 61. The looping case still plays
// after 300 frames, ten times the length.
INSTANTIATE_TEST_SUITE_P(Lengths, AudioPitchTest,
                         ::testing::Values(PitchCase{2, false, 14, true}, PitchCase{2, false, 16, false},
                                           PitchCase{0.5f, false, 59, true},
                                           PitchCase{0.5f, false, 61, false}, PitchCase{1, true, 300, true}));

TEST_F(AudioSourceTest, PoolGrowsOnDemandAndReusesFinishedVoices) {
    AudioSource& a = Source(half, "A");
    AudioSource& b = Source(half, "B");
    AudioSource& c = Source(half, "C");
    a.Play();
    b.Play();
    c.Play();
    EXPECT_EQ(audio.VoiceCount(), 3);
    EXPECT_EQ(audio.BusyVoiceCount(), 3);
    Step(31);
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
    a.Play();
    b.PlayOneShot(half);
    EXPECT_EQ(audio.VoiceCount(), 3) << "finished voices are reused, the pool does not grow";
    EXPECT_EQ(audio.BusyVoiceCount(), 2);
    a.Play();
    EXPECT_EQ(audio.BusyVoiceCount(), 2) << "playing again restarts the source's own voice";
}

TEST_F(AudioSourceTest, OneShotsLayerAndStopEndsThemAll) {
    AudioSource& source = Source(half);
    source.Play();
    source.PlayOneShot(half, 0.5f);
    source.PlayOneShot(half);
    EXPECT_EQ(audio.BusyVoiceCount(), 3);
    // Channel 0 carries the sound from Play, so channel 1 is the first one-shot with its own
    // volume.
    EXPECT_FLOAT_EQ(output.Volume(1), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
    EXPECT_EQ(output.Count(Op::Stop), 3);
}

TEST_F(AudioSourceTest, SourceAndListenerVolumesMultiplyAndApplyAtOnce) {
    AudioSource& source = Source(half);
    source.SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    source.Play();
    EXPECT_FLOAT_EQ(OutputVolume(), 0.4f);
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(OutputVolume(), 0);
    // The listener's 2 is held to 1, which leaves the source's 0.8. The source's own 3 is held to
    // 1 in the same way below.
    AudioListener::SetVolume(2);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1) << "clamped";
    EXPECT_FLOAT_EQ(OutputVolume(), 0.8f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(OutputVolume(), 0);
    source.SetMute(false);
    source.SetVolume(3);
    EXPECT_FLOAT_EQ(OutputVolume(), 1);
}

TEST_F(AudioSourceTest, FadeOutLowersTheVolumeThenStopsAndFreesTheVoice) {
    // Five seconds long, so that the fade and not the clip's end is what stops it.
    AudioSource& source = Source(Clip("test/Long.wav", 5));
    source.Play();
    source.FadeOut(0.5f);
    // The fade takes 30 frames: after 15 the volume is at half, and after 31 the fade is over.
    Step(15);
    EXPECT_NEAR(OutputVolume(), 0.5f, 0.01f);
    EXPECT_TRUE(source.IsPlaying());
    Step(16);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySound) {
    AudioSource& source = Source(half);
    source.Play();
    Step(10);
    AudioListener::SetPause(true);
    // Paused frames do not use up the clip: 10 before and 19 after the pause make 29, just short
    // of 30, and two more pass the end.
    Step(60);
    EXPECT_TRUE(source.IsPlaying());
    AudioListener::SetPause(false);
    Step(19);
    EXPECT_TRUE(source.IsPlaying());
    Step(2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioSource& source = Source(half);
    // Set after the object became active, so it starts nothing yet; it acts when the source is
    // enabled again below.
    source.playOnAwake = true;
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayingWithoutClipOrWhileDisabledWarnsAndDoesNothing) {
    LogCapture log;
    AudioSource& empty = Source(nullptr);
    empty.Play();
    empty.PlayOneShot(nullptr);
    AudioSource& off = Source(half, "Off");
    off.SetEnabled(false);
    off.Play();
    // Two warnings come from playing without a clip and one from playing while disabled.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
    EXPECT_EQ(log.Count("without a clip"), 2);
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
    off.SetPitch(0);
    EXPECT_FLOAT_EQ(off.Pitch(), 1);
}

TEST_F(AudioSourceTest, DestroyedSourceReleasesItsVoices) {
    AudioSource& source = Source(half);
    source.Play();
    source.PlayOneShot(half);
    Destroy(source.GetGameObject());
    Step();
    EXPECT_EQ(audio.BusyVoiceCount(), 0);
}

} // namespace
