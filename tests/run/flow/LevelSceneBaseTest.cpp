/*
 * Drives a small recording level through its phases and checks, as one ordered list of strings,
 * which virtual hooks run and which bus events are raised. The level's hooks and the fixture's bus
 * subscriptions append to the same journal, so the order between a hook and its event can be
 * compared directly. A test makes a level, lets its first frame carry it through loading, then
 * changes phase or pause state and compares what was written. The journal pointer, the bus and the
 * auto-loading switch are shared outside a single fixture, so the fixture's destructor has to put
 * them back.
 */
#include "run/flow/LevelSceneBase.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventBus.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Core::DesignPatterns::EventBus;
using Gravik::Levels::LevelSceneBase;
using States = LevelSceneBase::States;
using EndTypes = LevelSceneBase::EndTypes;

namespace LevelSceneBaseTestTypes {

// Set by the fixture's constructor to its own journal and cleared again by its destructor. The
// level is made through AddComponent without arguments, so its hooks reach the journal through
// this pointer.
std::vector<std::string>* journal = nullptr;
// Does nothing while no journal is set, so a hook that runs outside a fixture's lifetime is
// harmless.
void Note(const char* what) {
    if (journal) journal->push_back(what);
}

// Writes every hook into the journal, as a concrete level scene reacts to its phases.
class RecordingLevel final : public Gravik::Levels::LevelSceneBaseOf<RecordingLevel> {
    GRAVIK_OBJECT(RecordingLevel, Gravik::Levels::LevelSceneBaseOf<RecordingLevel>)

public:
    void GoTo(States value) { SetState(value); }
    // The outcome is set before the state, because the phase change raises its hooks and events
    // inside SetState and listeners may read EndType there.
    void GoToEnd(EndTypes value) {
        SetEndType(value);
        SetState(States::End);
    }
    // This class adds no fields of its own, so the visitor goes straight to the base.
    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    // The overrides from here on write their own name and do not call the base version. The
    // expected lists below compare these strings exactly, so renaming a hook means changing both.
    void OnLoadStart() override { Note("OnLoadStart"); }
    void OnLoadEnd() override { Note("OnLoadEnd"); }
    void OnIntroStart() override { Note("OnIntroStart"); }
    void OnIntroUpdate() override { Note("OnIntroUpdate"); }
    void OnIntroFixedUpdate() override { Note("OnIntroFixedUpdate"); }
    void OnIntroLateUpdate() override { Note("OnIntroLateUpdate"); }
    void OnIntroEnd() override { Note("OnIntroEnd"); }
    void OnPlayStart() override { Note("OnPlayStart"); }
    void OnPlayUpdate() override { Note("OnPlayUpdate"); }
    void OnPlayFixedUpdate() override { Note("OnPlayFixedUpdate"); }
    void OnPlayLateUpdate() override { Note("OnPlayLateUpdate"); }
    void OnPlayEnd() override { Note("OnPlayEnd"); }
    void OnOutroStart() override { Note("OnOutroStart"); }
    void OnOutroEnd() override { Note("OnOutroEnd"); }
    void OnEndStart() override { Note("OnEndStart"); }
    void OnEndEnd() override { Note("OnEndEnd"); }
    void OnUnloadStart() override { Note("OnUnloadStart"); }
    void OnUnloadEnd() override { Note("OnUnloadEnd"); }
    void OnPauseStart() override { Note("OnPauseStart"); }
    void OnPauseUpdate() override { Note("OnPauseUpdate"); }
    void OnPauseEnd() override { Note("OnPauseEnd"); }
};

GRAVIK_REGISTER(RecordingLevel, "LevelSceneBaseTestTypes.RecordingLevel")

} // namespace LevelSceneBaseTestTypes

namespace {

using LevelSceneBaseTestTypes::RecordingLevel;
using Journal = std::vector<std::string>;

// Subscribes to one event for the test's lifetime (the bus outlives engines).
class BusListener {
public:
    // Subscriptions to different event types sit in one vector of base pointers and are deleted
    // through them, which needs a virtual destructor.
    virtual ~BusListener() = default;
};
template <class E> class Subscription final : public BusListener {
public:
    // The callback keeps a reference to the journal and the bare name pointer, so both must
    // outlive the subscription; the callers pass string literals.
    Subscription(Journal& journal, const char* name)
        : token(EventBus::Get<E>().AddListener([&journal, name] { journal.push_back(name); })) {}
    // Without this the bus, which lives on into the next test, would still call a lambda that
    // refers to a destroyed journal.
    ~Subscription() override { EventBus::Get<E>().RemoveListener(token); }

private:
    Event<>::Token token;
};

// Subscribes to the level's events before any level exists, so the entries of the very first frame
// are caught too.
class LevelSceneBaseTest : public Testing::EngineTest {
protected:
    LevelSceneBaseTest() {
        // The left side is the namespace's pointer, the right side this fixture's member of the
        // same name.
        LevelSceneBaseTestTypes::journal = &journal;
        StartupHooks::RunAll(GetEngine());
        Listen<LevelSceneBase::OnLoadStartEventBusAction>("OnLoadStartEventBusAction");
        Listen<LevelSceneBase::OnLoadEndEventBusAction>("OnLoadEndEventBusAction");
        Listen<LevelSceneBase::OnIntroStartEventBusAction>("OnIntroStartEventBusAction");
        Listen<LevelSceneBase::OnIntroUpdateEventBusAction>("OnIntroUpdateEventBusAction");
        Listen<LevelSceneBase::OnIntroFixedUpdateEventBusAction>("OnIntroFixedUpdateEventBusAction");
        Listen<LevelSceneBase::OnIntroLateUpdateEventBusAction>("OnIntroLateUpdateEventBusAction");
        Listen<LevelSceneBase::OnIntroEndEventBusAction>("OnIntroEndEventBusAction");
        Listen<LevelSceneBase::OnPlayStartEventBusAction>("OnPlayStartEventBusAction");
        Listen<LevelSceneBase::OnPlayUpdateEventBusAction>("OnPlayUpdateEventBusAction");
        Listen<LevelSceneBase::OnPlayFixedUpdateEventBusAction>("OnPlayFixedUpdateEventBusAction");
        Listen<LevelSceneBase::OnPlayLateUpdateEventBusAction>("OnPlayLateUpdateEventBusAction");
        Listen<LevelSceneBase::OnPlayEndEventBusAction>("OnPlayEndEventBusAction");
        Listen<LevelSceneBase::OnOutroStartEventBusAction>("OnOutroStartEventBusAction");
        Listen<LevelSceneBase::OnOutroEndEventBusAction>("OnOutroEndEventBusAction");
        Listen<LevelSceneBase::OnEndStartEventBusAction>("OnEndStartEventBusAction");
        Listen<LevelSceneBase::OnEndEndEventBusAction>("OnEndEndEventBusAction");
        Listen<LevelSceneBase::OnUnloadStartEventBusAction>("OnUnloadStartEventBusAction");
        Listen<LevelSceneBase::OnUnloadEndEventBusAction>("OnUnloadEndEventBusAction");
        Listen<LevelSceneBase::OnPauseStartEventBusAction>("OnPauseStartEventBusAction");
        Listen<LevelSceneBase::OnPauseUpdateEventBusAction>("OnPauseUpdateEventBusAction");
        Listen<LevelSceneBase::OnPauseEndEventBusAction>("OnPauseEndEventBusAction");
    }
    ~LevelSceneBaseTest() override {
        // The switch is static, so a test that turned it off and failed early would otherwise
        // leave later levels waiting in Load.
        LevelSceneBase::SetAutoLoading(true);
        listeners.clear();
        // The base fixture is torn down after this class's members are gone. A hook raised that
        // late finds null here instead of a destroyed vector.
        LevelSceneBaseTestTypes::journal = nullptr;
    }

    template <class E> void Listen(const char* name) {
        listeners.push_back(std::make_unique<Subscription<E>>(journal, name));
    }

    /// A level opened on its own (no game, no level data): it loads on its first frame.
    RecordingLevel& MakeLevel() {
        LogCapture quiet;
        RecordingLevel& level = Make("Level").AddComponent<RecordingLevel>();
        // The first frame runs the load. Its length is zero, so it adds no time of its own towards
        // a physics step.
        Step(1, 0.0f);
        return level;
    }
    /// One frame holding exactly one physics step.
    Journal OneFrame() {
        journal.clear();
        Step(1, Time::FixedDeltaTime());
        return journal;
    }
    // Returns what the call raises by itself: no frame is stepped here, so work put off to the
    // next frame would not show up.
    Journal During(const std::function<void()>& fn) {
        journal.clear();
        fn();
        return journal;
    }

    Journal journal;
    // Declared after the journal, so it would be destroyed first even without the clear in the
    // destructor.
    std::vector<std::unique_ptr<BusListener>> listeners;
};

TEST_F(LevelSceneBaseTest, AutoLoadingRunsLoadThenIntroHookBeforeEvent) {
    RecordingLevel& level = MakeLevel();
    // The first frame goes on to tick Intro once; the load itself is these six, in a row.
    journal.resize(6);
    // A load that raised fewer than six entries would fail as well, since the resize pads the list
    // with empty strings.
    EXPECT_EQ(journal, (Journal{"OnLoadStart", "OnLoadStartEventBusAction", "OnLoadEnd",
                                "OnLoadEndEventBusAction", "OnIntroStart", "OnIntroStartEventBusAction"}));
    EXPECT_EQ(level.State(), States::Intro);
    EXPECT_EQ(RecordingLevel::Instance(), &level);
}

TEST_F(LevelSceneBaseTest, GoToIntroFromAWaitingLevelRaisesBothPairsInOneCall) {
    LevelSceneBase::SetAutoLoading(false);
    EXPECT_FLOAT_EQ(LevelSceneBase::IntroCameraTransitionDuration(), 0.5f);
    RecordingLevel& level = MakeLevel();
    EXPECT_EQ(level.State(), States::Load);
    Step(30);
    EXPECT_EQ(level.State(), States::Load) << "without auto loading the level waits";
    // Leaving Load and entering Intro both finish before GoToIntro returns, with no frame in
    // between.
    EXPECT_EQ(During([&] { level.GoToIntro(); }), (Journal{"OnLoadEnd", "OnLoadEndEventBusAction",
                                                           "OnIntroStart", "OnIntroStartEventBusAction"}));
    LevelSceneBase::SetAutoLoading(true);
    EXPECT_FLOAT_EQ(LevelSceneBase::IntroCameraTransitionDuration(), 0.0f);
}

struct PhaseCase {
    States state;
    Journal entered;  ///< what the change from the previous phase raises
    Journal perFrame; ///< one frame with one physics step
    friend std::ostream& operator<<(std::ostream& os, const PhaseCase& c) {
        return os << Platform::EnumToString(c.state);
    }
};

class LevelScenePhaseTest : public LevelSceneBaseTest, public ::testing::WithParamInterface<PhaseCase> {};

// The level starts in Intro and is moved one phase at a time. For End the loop goes to Play, Outro
// and End, compares the entries of that last change, then breaks at Unload.
TEST_P(LevelScenePhaseTest, EachPhaseRaisesItsHooksAndEventsInOrder) {
    RecordingLevel& level = MakeLevel();
    const PhaseCase& c = GetParam();
    // Walk the run's phases up to the one under test.
    for (States s : {States::Play, States::Outro, States::End, States::Unload}) {
        // Relies on the enum values rising in the order of the run. For the Intro case it breaks
        // at once, so the level stays where MakeLevel left it and no entry list is compared.
        if (static_cast<int>(s) > static_cast<int>(c.state)) break;
        Journal raised = During([&] { level.GoTo(s); });
        if (s == c.state) {
            EXPECT_EQ(raised, c.entered);
        }
    }
    EXPECT_EQ(level.State(), c.state);
    EXPECT_EQ(OneFrame(), c.perFrame);
}

// The per-frame lists fix the order physics tick, update, late update, with the hook ahead of its
// event in each pair. Outro, End and Unload have empty lists because they raise nothing per frame.
// The last argument names each case after its state, so those names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Phases, LevelScenePhaseTest,
    ::testing::Values(
        PhaseCase{States::Intro,
                  {},
                  {"OnIntroFixedUpdate", "OnIntroFixedUpdateEventBusAction", "OnIntroUpdate",
                   "OnIntroUpdateEventBusAction", "OnIntroLateUpdate", "OnIntroLateUpdateEventBusAction"}},
        PhaseCase{States::Play,
                  {"OnIntroEnd", "OnIntroEndEventBusAction", "OnPlayStart", "OnPlayStartEventBusAction"},
                  {"OnPlayFixedUpdate", "OnPlayFixedUpdateEventBusAction", "OnPlayUpdate",
                   "OnPlayUpdateEventBusAction", "OnPlayLateUpdate", "OnPlayLateUpdateEventBusAction"}},
        PhaseCase{States::Outro,
                  {"OnPlayEnd", "OnPlayEndEventBusAction", "OnOutroStart", "OnOutroStartEventBusAction"},
                  {}},
        PhaseCase{States::End,
                  {"OnOutroEnd", "OnOutroEndEventBusAction", "OnEndStart", "OnEndStartEventBusAction"},
                  {}},
        PhaseCase{States::Unload,
                  {"OnEndEnd", "OnEndEndEventBusAction", "OnUnloadStart", "OnUnloadStartEventBusAction"},
                  {}}),
    [](const auto& param) { return std::string(Platform::EnumToString(param.param.state)); });

TEST_F(LevelSceneBaseTest, WhilePausedPlayOnlyRaisesThePauseUpdate) {
    RecordingLevel& level = MakeLevel();
    level.GoTo(States::Play);
    EXPECT_EQ(During([&] { level.Pause(); }), (Journal{"OnPauseStart", "OnPauseStartEventBusAction"}));
    // Repeated frames show that the pause start is not raised again, and that the physics step in
    // each frame adds nothing while paused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(OneFrame(), (Journal{"OnPauseUpdate", "OnPauseUpdateEventBusAction"}));
    EXPECT_EQ(During([&] { level.Unpause(); }), (Journal{"OnPauseEnd", "OnPauseEndEventBusAction"}));
    // Six is three ticks, physics, update and late update, with a hook and an event each.
    EXPECT_EQ(OneFrame().size(), 6u) << "play ticks resume";
}

TEST_F(LevelSceneBaseTest, PausingTwiceOrUnpausingUnpausedRaisesNothingMore) {
    RecordingLevel& level = MakeLevel();
    EXPECT_TRUE(During([&] { level.Unpause(); }).empty());
    // The debug call shares its flag with Pause, so three requests in a row give one pair of
    // entries.
    EXPECT_EQ(During([&] {
                  level.Pause();
                  level.Pause();
                  level.DebugPauseGame();
              }),
              (Journal{"OnPauseStart", "OnPauseStartEventBusAction"}));
    EXPECT_TRUE(level.IsPaused());
    // Likewise the debug call ends a pause that Pause began, and the Unpause after it finds
    // nothing to end.
    EXPECT_EQ(During([&] {
                  level.DebugUnPauseGame();
                  level.Unpause();
              }),
              (Journal{"OnPauseEnd", "OnPauseEndEventBusAction"}));
}

TEST_F(LevelSceneBaseTest, PauseOutsidePlayLeavesThatPhaseTicking) {
    RecordingLevel& level = MakeLevel();
    level.Pause();
    // The flag is already set here, yet Intro ticks as usual; it takes effect once the level is in
    // Play, as the next frame shows.
    EXPECT_EQ(OneFrame().front(), "OnIntroFixedUpdate");
    level.GoTo(States::Play);
    EXPECT_EQ(OneFrame(), (Journal{"OnPauseUpdate", "OnPauseUpdateEventBusAction"}))
        << "the flag survives a change";
}

// Goes from Play straight to End, so the state and the outcome must both be stored before the old
// phase's end event is raised.
TEST_F(LevelSceneBaseTest, ALeftPhaseEndAlreadySeesTheNewStateAndOutcome) {
    RecordingLevel& level = MakeLevel();
    level.GoTo(States::Play);
    // Both start at values other than the expected ones, so the test also fails if the listener is
    // never called.
    States seen = States::Play;
    EndTypes seenEnd = EndTypes::Undefined;
    auto token = EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().AddListener([&] {
        seen = level.State();
        seenEnd = level.EndType();
    });
    level.GoToEnd(EndTypes::Lose);
    // The listener refers to local variables and the bus outlives this test, so it has to be
    // removed before they go out of scope.
    EventBus::Get<LevelSceneBase::OnPlayEndEventBusAction>().RemoveListener(token);
    EXPECT_EQ(seen, States::End);
    EXPECT_EQ(seenEnd, EndTypes::Lose);
}

TEST_F(LevelSceneBaseTest, DebugEndsGoToOutroWithTheirOutcome) {
    RecordingLevel& level = MakeLevel();
    EXPECT_EQ(level.EndType(), EndTypes::Undefined);
    level.DebugEndWin();
    EXPECT_EQ(level.State(), States::Outro);
    EXPECT_EQ(level.EndType(), EndTypes::Win);
    // The level is already in Outro, so the state change is a no-op, but the outcome is still
    // replaced: Win becomes Lose.
    level.DebugEndLose();
    EXPECT_EQ(level.State(), States::Outro) << "setting the current state again does nothing";
    EXPECT_EQ(level.EndType(), EndTypes::Lose);
}

TEST_F(LevelSceneBaseTest, ADestroyedLevelStopsWithoutEndingItsPhase) {
    RecordingLevel& level = MakeLevel();
    level.GoTo(States::Unload);
    // Drops the entries of the jump to Unload, so whatever is found later comes from the
    // destruction or the frames after it.
    journal.clear();
    Destroy(level.GetGameObject());
    Step(3);
    EXPECT_TRUE(journal.empty()) << "no OnUnloadEnd and no more ticks";
    EXPECT_EQ(RecordingLevel::Instance(), nullptr);
    // The instance is also looked up through the base type, so both lookups must be cleared when
    // the level goes.
    EXPECT_EQ(NimbGame::Levels::LevelOf<LevelSceneBase>::Instance(), nullptr);
}

TEST_F(LevelSceneBaseTest, ChangingPhaseBeforeTheFirstFrameIsRefused) {
    LogCapture log;
    // Built by hand because MakeLevel would already step the first frame.
    RecordingLevel& level = Make("Level").AddComponent<RecordingLevel>();
    level.GoTo(States::Play);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot go to Play before the level's first frame"), 1);
    // The refused request is not kept for later: the first frame loads as usual and ends in Intro,
    // not Play.
    Step(1, 0.0f);
    EXPECT_EQ(level.State(), States::Intro);
}

} // namespace
