/*
 * Drives the audio player through a headless output and checks which voice serves a sound, when
 * that voice returns to the pool and how loud it is heard. Tests fill a library with Element,
 * start sounds with Play and advance time with Step, since fades and clip ends are reached by
 * running frames. Results are read from the output's recorded calls, from the usedSources and
 * availableSources lists and from Heard. A voice moves from the used list to the available one
 * when its sound is over, and a later Play may hand the same pointer out again.
 */
#include "services/EasyAudio.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "platform/engine/SceneEvent.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::EasyAudios;
using Op = HeadlessAudioOutput::Op;

namespace {

class EasyAudioTest : public Testing::EngineTest {
protected:
    // The base constructor has already started the engine, so its audio output can be bound here.
    // The output, the component and the clips all come from that engine, so a test built on this
    // fixture must not call RestartEngine.
    EasyAudioTest() : output(*GetEngine().Get<AudioSystem>().Headless()) {
        GameObject& go = Make("EasyAudio");
        audio = &go.AddComponent<EasyAudio>();
        audio->library = Ref<Library>(&library);
        // At 60 frames a second the short clip lasts 6 frames, so Step(10) outlasts it. The long
        // one lasts 120, more than the 70 frames the longest test here runs, so it does not end by
        // itself.
        shortClip = Clip("test/Short.wav", 0.1);
        longClip = Clip("test/Long.wav", 2.0);
    }

    // Builds a clip of zero samples at 8000 a second: 0.1 s gives 800 of them, 2 s gives 16000.
    // Silence is enough because the tests look at calls and volumes, not at the waveform. The path
    // is what PlaysOf later compares with.
    AudioClip* Clip(const std::string& path, double seconds) {
        auto clip = AudioClip::FromPcm16(
            std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 0), 1, 8000);
        return static_cast<AudioClip*>(&GetEngine().Assets().Add(path, std::move(clip)));
    }
    // Elements are appended to the library, so the order of these calls fixes their indices,
    // starting at 0. The name is pasted into JSON unescaped: a quote or backslash in it would
    // break the parse and fail the expectation below.
    LibraryElement& Element(const std::string& name, AudioClip* clip, std::string channel = {},
                            bool selfInterruption = false, bool loop = false, float volume = 1) {
        auto e = std::make_unique<LibraryElement>();
        std::string json = R"({"_name":")" + name + R"("})";
        std::string error;
        EXPECT_TRUE(FromJsonString(json, *e, error)) << error;
        e->audioClip = Ref<AudioClip>(clip);
        e->channel = std::move(channel);
        e->selfInterruption = selfInterruption;
        e->loop = loop;
        e->volume = volume;
        // Ownership moves to the engine's assets here and e is empty afterwards. The library only
        // gets a reference to the added element.
        auto& added =
            static_cast<LibraryElement&>(GetEngine().Assets().Add("test/" + name + ".json", std::move(e)));
        library.MutableElements().emplace_back(&added);
        return added;
    }
    // Counts over the whole recorded history, so sounds that have since stopped are included.
    int PlaysOf(const std::string& clipPath) const {
        const auto& calls = output.Calls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const HeadlessAudioOutput::Call& c) {
                return c.op == Op::Play && c.clip == clipPath;
            }));
    }
    // Compares by identity, not by element, because two voices can play the same element at once.
    bool InList(const std::vector<Ref<Source>>& list, const Source* s) const {
        return std::any_of(list.begin(), list.end(), [s](const Ref<Source>& r) { return r.Get() == s; });
    }
    /// The volume the output plays a source's voice at.
    float Heard(const Source* s) const {
        const AudioSource* a = s->GetAudioSource();
        // A source without an audio source reads as silent, so an expected 0 holds for it too.
        return a ? a->HeardVolume() : 0.0f;
    }

    HeadlessAudioOutput& output;
    // Owned by the fixture rather than by the engine's assets, so each test starts with an empty
    // library.
    Library library;
    EasyAudio* audio = nullptr;
    AudioClip* shortClip = nullptr;
    AudioClip* longClip = nullptr;
};

// The element has a channel but no self-interruption, so the second Play returns the voice that is
// already running, and the output has still seen a single start.
TEST_F(EasyAudioTest, TheSameElementOnItsChannelKeepsPlaying) {
    LibraryElement& music = Element("Music", longClip, "Music");
    Source* first = audio->Play(&music);
    ASSERT_NE(first, nullptr);
    Step(5);
    EXPECT_EQ(audio->Play(&music), first);
    EXPECT_EQ(PlaysOf("test/Long.wav"), 1) << "nothing restarts";
    EXPECT_TRUE(first->GetAudioSource()->IsPlaying());
}

// One way to replace a running sound. The name also becomes the end of the test's name, so it has
// to be made of letters, digits or underscores.
struct ReplaceCase {
    const char* name;
    bool sameElement; ///< replay the element itself (self-interrupting) or another one on the channel
    float fade;       ///< 0: none
};

class EasyAudioReplaceTest : public EasyAudioTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Element a interrupts itself, so replaying it replaces the running voice. Element b needs no such
// flag, because it is another element on the same channel. Without a fade the voice is reused;
// with one, two voices overlap until the fade is over.
TEST_P(EasyAudioReplaceTest, ANewSoundOnAChannelReplacesTheOldOne) {
    const ReplaceCase& c = GetParam();
    LibraryElement& a = Element("A", longClip, "M", true);
    LibraryElement& b = Element("B", longClip, "M");
    // A fade of 0 is passed as no value, so these cases take the same route as a plain Play
    // without a fade.
    std::optional<float> fade = c.fade > 0 ? std::optional<float>(c.fade) : std::nullopt;
    Source* first = audio->Play(&a);
    Step();
    Source* second = audio->Play(c.sameElement ? &a : &b, fade);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLibraryElement(), c.sameElement ? &a : &b);
    EXPECT_EQ(audio->usedSources.size(), 1u);
    EXPECT_TRUE(InList(audio->usedSources, second));
    if (!fade) {
        // Stopped at once, so its voice is free again and serves the new sound from the start.
        EXPECT_EQ(second, first);
        EXPECT_EQ(output.Count(Op::Stop), 1);
        // Both elements use the long clip, so the count is 2 whichever of them was played second.
        EXPECT_EQ(PlaysOf("test/Long.wav"), 2);
        EXPECT_FLOAT_EQ(Heard(second), 1.0f);
        return;
    }
    ASSERT_NE(second, first);
    EXPECT_FALSE(InList(audio->usedSources, first));
    // The old voice fades out (in neither list) while the new one fades in.
    EXPECT_FALSE(InList(audio->availableSources, first));
    // No frame has run since the second Play, so the fade in has to begin at silence straight away
    // instead of on the next step.
    EXPECT_EQ(Heard(second), 0.0f);
    // Six frames are 0.1 s of a 0.5 s fade, so both voices must be strictly between silent and
    // full.
    Step(6);
    EXPECT_GT(Heard(second), 0.0f);
    EXPECT_LT(Heard(second), 1.0f);
    EXPECT_GT(Heard(first), 0.0f);
    EXPECT_LT(Heard(first), 1.0f);
    // For a fade of 0.5 s this runs 0.5 * 60 + 2 = 32 frames. With the 6 before it that is about
    // 0.63 s, past the end of the fade, so the old voice has stopped and is back in the pool.
    Step(static_cast<int>(c.fade * 60) + 2);
    EXPECT_FLOAT_EQ(Heard(second), 1.0f);
    EXPECT_FALSE(first->GetAudioSource()->IsPlaying());
    EXPECT_TRUE(InList(audio->availableSources, first));
    EXPECT_FALSE(InList(audio->usedSources, first));
}

INSTANTIATE_TEST_SUITE_P(Channels, EasyAudioReplaceTest,
                         ::testing::Values(ReplaceCase{"SelfInterruptionAtOnce", true, 0},
                                           ReplaceCase{"SelfInterruptionFaded", true, 0.5f},
                                           ReplaceCase{"OtherElementAtOnce", false, 0},
                                           ReplaceCase{"OtherElementFaded", false, 0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

// With an empty channel nothing is replaced, even when the same element is played twice in a row
// without self-interruption.
TEST_F(EasyAudioTest, ElementsWithoutAChannelEachGetAVoice) {
    LibraryElement& hit = Element("Hit", longClip);
    Source* a = audio->Play(&hit);
    Source* b = audio->Play(&hit);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->GetAudioSource()->IsPlaying());
    EXPECT_TRUE(b->GetAudioSource()->IsPlaying());
}

// Indices past the end wrap around: with three elements, 5 becomes 5 % 3 = 2, which is E2.
// Negative indices do not wrap and give null. The empty library is tried first, before an element
// exists to wrap onto.
TEST_F(EasyAudioTest, IndicesWrapAndBadOnesPlayNothing) {
    EXPECT_EQ(audio->Play(0), nullptr) << "empty library";
    Element("E0", shortClip);
    Element("E1", shortClip);
    LibraryElement& e2 = Element("E2", shortClip);
    Source* s = audio->Play(5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLibraryElement(), &e2);
    EXPECT_EQ(audio->Play(-1), nullptr);
    EXPECT_EQ(audio->Play("e2"), nullptr) << "names match exactly";
    EXPECT_EQ(audio->Play("E2")->GetLibraryElement(), &e2);
    // The library now has four entries, so index 3 reaches the empty one directly, without
    // wrapping.
    library.MutableElements().emplace_back();
    EXPECT_EQ(audio->Play(3), nullptr) << "an empty entry";
}

TEST_F(EasyAudioTest, VoicesComeBackWhenTheirSoundEndsAndAreReused) {
    LibraryElement& tap = Element("Tap", shortClip);
    Source* first = audio->Play(&tap);
    Step(10); // 0.1 s clip: ended and handed back
    EXPECT_TRUE(InList(audio->availableSources, first));
    EXPECT_TRUE(audio->usedSources.empty());
    EXPECT_EQ(audio->Play(&tap), first);
    // Voices are children of the player's object. One child after two plays shows that the second
    // used the pooled voice instead of making another.
    EXPECT_EQ(audio->GetGameObject().GetTransform().ChildCount(), 1);
}

// If the pool listed a voice twice, the next two plays would both receive it. The test hands the
// voice back again in two ways, with Stop and with SourceEndToPlay, and then takes two voices.
TEST_F(EasyAudioTest, AVoiceHandedBackTwiceIsPooledOnce) {
    LibraryElement& tap = Element("Tap", shortClip);
    Source* s = audio->Play(&tap);
    Step(10);
    ASSERT_TRUE(InList(audio->availableSources, s));
    s->Stop(); // a late stop from a caller that kept the voice
    audio->SourceEndToPlay(s);
    // Counted instead of using InList, which would also be satisfied by a duplicate.
    EXPECT_EQ(std::count_if(audio->availableSources.begin(), audio->availableSources.end(),
                            [s](const Ref<Source>& r) { return r.Get() == s; }),
              1);
    Source* a = audio->Play(&tap);
    Source* b = audio->Play(&tap);
    EXPECT_NE(a, b) << "one voice never serves two sounds";
}

// A fade sets the volume frame after frame and could undo the mute, so each frame is checked. Ten
// of the fade's 60 frames have run by then, and the 60 muted ones outlast the rest. Unmuting
// therefore gives the element's full 0.5 times a master volume of 1.
TEST_F(EasyAudioTest, MasterVolumeZeroDuringAFadeInKeepsTheVoiceSilent) {
    LibraryElement& music = Element("Music", longClip, "Music", false, true, 0.5f);
    Source* s = audio->Play(&music, 1.0f);
    Step(10);
    EXPECT_GT(Heard(s), 0.0f);
    audio->SetVolume(0);
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_EQ(Heard(s), 0.0f) << "frame " << i;
    }
    audio->SetVolume(1);
    EXPECT_FLOAT_EQ(Heard(s), 0.5f);
}

// The end of an ad brings the sound back only if the audio switch was on: after EnableAudio(false)
// the same show and hide leave the voice silent.
TEST_F(EasyAudioTest, AdsSilenceAndRestoreAfterTheAudioSwitch) {
    LibraryElement& music = Element("Music", longClip, "Music", false, true);
    Source* s = audio->Play(&music);
    audio->OnAdsShow();
    EXPECT_EQ(Heard(s), 0.0f);
    audio->OnAdsHide();
    EXPECT_FLOAT_EQ(Heard(s), 1.0f);
    audio->EnableAudio(false);
    audio->OnAdsShow();
    audio->OnAdsHide();
    EXPECT_EQ(Heard(s), 0.0f);
}

// The player's setting acts apart from the master volume: Heard drops to 0 while Volume() stays 1.
// A sound started while the setting is off still gets a voice, only a silent one. A frame is run
// after each switch before the volume is read.
TEST_F(EasyAudioTest, ThePlayersSoundSwitchSilencesEverythingAndMusicComesBack) {
    auto& game = Make("Game").AddComponent<NimbGame::Games::Game>();
    LibraryElement& music = Element("Music", longClip, "Music", false, true, 0.5f);
    LibraryElement& tap = Element("Tap", longClip);
    Source* m = audio->Play(&music);
    Step();
    EXPECT_FLOAT_EQ(Heard(m), 0.5f);
    game.GetPlayerSetting().SetSoundEnabled(false);
    Step();
    EXPECT_EQ(Heard(m), 0.0f);
    EXPECT_EQ(audio->Volume(), 1.0f) << "the master volume itself is kept";
    Source* t = audio->Play(&tap);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Heard(t), 0.0f);
    game.GetPlayerSetting().SetSoundEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(Heard(m), 0.5f) << "the loop went on silently";
}

TEST_F(EasyAudioTest, AnElementWithoutAClipWarnsOnceAndPlaysNothing) {
    LogCapture log;
    LibraryElement& broken = Element("Broken", nullptr);
    EXPECT_EQ(audio->Play(&broken), nullptr);
    EXPECT_EQ(audio->Play(&broken), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Broken\" has no clip"), 1);
    // The cast selects the overload that takes an element, apart from those taking an index or a
    // name.
    EXPECT_EQ(audio->Play(static_cast<LibraryElement*>(nullptr)), nullptr);
}

// Uses the repository's content, which the fixture's engine reads by default. No frame runs
// between the plays, so no sound can end and free its voice: eight sounds less the one replaced
// leave seven.
TEST_F(EasyAudioTest, TheShippedLibraryPlaysEverySound) {
    auto* shipped = GetEngine().Assets().Load<Library>("sounds/Library.json");
    ASSERT_NE(shipped, nullptr);
    audio->library = Ref<Library>(shipped);
    for (const char* name : {"Shoot", "Hit", "Explosion", "Join", "Win", "Lose", "Tap", "Music"}) {
        Source* s = audio->Play(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(s->GetAudioSource()->IsPlaying()) << name;
    }
    EXPECT_TRUE(shipped->GetElementByName("Music")->Loop());
    // Win and Lose share a channel: the last one is what is heard.
    EXPECT_EQ(audio->usedSources.size(), 7u);
}

// Calls stored in scene data name their method as text, and the argument kind decides between the
// overloads: the string reaches Play by name, the integer Play by index, where 1 is "Music", the
// second element added.
TEST_F(EasyAudioTest, SceneDataPlaysByNameOrIndexAndSetsTheVolume) {
    Element("Click", shortClip);
    Element("Music", longClip);
    auto call = [&](const char* method, SceneArgument kind, int i, float f, bool b, const char* text) {
        SceneCall c;
        c.target = audio;
        c.method = method;
        c.argument = kind;
        c.intValue = i;
        c.floatValue = f;
        c.boolValue = b;
        c.stringValue = text;
        return c;
    };
    SceneEvent<> click;
    click.calls = {call("Play", SceneArgument::String, 0, 0, false, "Click"),
                   call("Play", SceneArgument::Int, 1, 0, false, ""),
                   call("SetVolume", SceneArgument::Float, 0, 0.5f, false, "")};
    LogCapture log;
    click.Invoke();
    Step();
    EXPECT_EQ(PlaysOf("test/Short.wav"), 1);
    EXPECT_EQ(PlaysOf("test/Long.wav"), 1);
    EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);
    SceneEvent<> mute;
    mute.calls = {call("EnableAudio", SceneArgument::Bool, 0, 0, false, "")};
    mute.Invoke();
    // Unlike the player's sound setting, EnableAudio(false) does show in Volume().
    EXPECT_FLOAT_EQ(audio->Volume(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
