/*
 * Covers the tween library from its easing formulas to nested sequences, mostly by stepping the
 * engine in frames of 1/60 s and comparing the written values with hand-computed ones. Tweens
 * write through setter lambdas or to transforms, and their handles are used to pause, seek,
 * restart and kill them. Sequences own their children and place them on one timeline, so most
 * expected values follow from adding up start times and durations. The lambdas capture locals by
 * reference, so a tween must not be stepped after its test's locals are gone.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

// Records what the watched value is in Update and again in LateUpdate of the same frame, which
// shows on which side of Update the tweens run.
class Probe : public Behaviour {
    GRAVIK_OBJECT(Probe, Behaviour)
public:
    // Not owned, and read without a null check, so it must be set before the first frame is
    // stepped.
    float* value = nullptr;
    float seenInUpdate = -1, seenInLate = -1;
    void Update() override { seenInUpdate = *value; }
    void LateUpdate() override { seenInLate = *value; }
};
GRAVIK_REGISTER(Probe, "Tests.TweenProbe")

constexpr float frame = 1.0f / 60.0f;
constexpr double pi = std::numbers::pi;

// The closed forms, written out independently of the library.
double Closed(Ease e, double t) {
    // Used only by the two Back forms, where it makes the curve leave the range 0 to 1: InBack at
    // t = 0.15 is about -0.029.
    const double s = 1.70158;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4);
    case Ease::InBack:
        return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack:
        return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
    default:
        // Lies well outside the values the listed forms take, so an ease added to the table
        // without its formula fails the comparison.
        return -1;
    }
}

struct EasePoint {
    Ease ease;
    int frames; // of 1/60 s into a 1 s tween
};

class EaseTiming : public EngineTest, public ::testing::WithParamInterface<EasePoint> {};

TEST_P(EaseTiming, TweenFollowsTheClosedFormEase) {
    // Starts at -1 so that a tween that never writes cannot pass as a correct 0.
    float value = -1;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(GetParam().ease);
    Step(GetParam().frames);
    double t = GetParam().frames / 60.0;
    EXPECT_NEAR(value, Closed(GetParam().ease, std::min(t, 1.0)), 1e-4);
}

// Crosses 11 eases with four moments, 0.15, 0.5, 0.85 and 1 s, giving 44 cases. Both halves are
// sampled because the InOut forms change formula or direction there, and the last moment checks
// the exact end.
std::vector<EasePoint> EasePoints() {
    std::vector<EasePoint> points;
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutQuad, Ease::InOutQuad,
                   Ease::InCubic, Ease::OutCubic, Ease::OutQuart, Ease::InBack, Ease::OutBack})
        for (int frames : {9, 30, 51, 60}) points.push_back({e, frames});
    return points;
}
// Names such as an ease followed by _30 stay unique because each pair of ease and frame count
// occurs once.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTiming, ::testing::ValuesIn(EasePoints()), [](const auto& param) {
    return std::string(EnumToString(param.param.ease)) + "_" + std::to_string(param.param.frames);
});

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number up to and including Ease::Curve, so an ease declared after Curve
    // would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::Curve); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5) << EnumToString(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5) << EnumToString(e);
        // A NaN time must not spread into the values a tween writes.
        EXPECT_TRUE(std::isfinite(EaseValue(e, std::nanf("")))) << EnumToString(e);
    }
}

TEST_F(EngineTest, DefaultEaseIsOutQuadAndTweensRunAfterUpdate) {
    float value = 0;
    Probe& probe = Make().AddComponent<Probe>();
    probe.value = &value;
    // The start is taken from the getter and the end is 10, with no ease set, so the default
    // applies.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    Step(30);
    // Halfway, OutQuad gives 1 - 0.5² = 0.75, hence 7.5. Update in that same frame still saw the
    // value of frame 29, about 7.33.
    EXPECT_NEAR(probe.seenInLate, 10 * Closed(Ease::OutQuad, 0.5), 1e-3);
    EXPECT_LT(probe.seenInUpdate, probe.seenInLate) << "the frame's tween step comes after Update";
}

TEST_F(EngineTest, ZeroDurationCompletesAtOnce) {
    float value = 0;
    int completed = 0;
    // The tween must finish before the next statement, yet still honour the OnComplete that is
    // chained on after Value.
    Tween t = Tweens::Value(0.0f, 5.0f, 0.0f, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    bool called = false;
    Tweens::DelayedCall(0, [&] { called = true; });
    EXPECT_TRUE(called);
    // Later frames must not complete it a second time.
    Step(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(EngineTest, FromAppliesItsStartAtCreation) {
    GameObject& go = Make();
    go.GetTransform().SetPosition({0, 0, 5});
    // The given start is written at once, replacing the position at z = 5, so no frame shows the
    // object at its old place.
    Tweens::Move(go.GetTransform(), {10, 0, 0}, 1).From(Vec3(-3, 0, 0));
    EXPECT_EQ(go.GetTransform().Position(), Vec3(-3, 0, 0));
    GameObject& other = Make();
    other.GetTransform().SetLocalScale(Vec3(2));
    // Without an argument From swaps the ends: the scale jumps to 0.5 and grows back to its former
    // 2.
    Tweens::Scale(other.GetTransform(), 0.5f, 1).From().SetEase(Ease::Linear);
    EXPECT_EQ(other.GetTransform().LocalScale(), Vec3(0.5f)) << "From() starts at the given end";
    Step(60);
    EXPECT_NEAR(go.GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(other.GetTransform().LocalScale().x, 2, 1e-4) << "and ends at the value it had";
}

TEST_F(EngineTest, TweenDiesWithItsLinkedObject) {
    GameObject& go = Make();
    GameObject& owner = Make();
    int writes = 0, completed = 0;
    // A transform tween is tied to its own object without SetLink. The value tween below knows no
    // object, so it needs the link to die with owner.
    Tween moving = Tweens::Move(go.GetTransform(), {1, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween linked = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++writes; }).SetLink(owner).OnComplete([&] {
        ++completed;
    });
    Step(10);
    Destroy(go);
    Destroy(owner);
    // Taken after both Destroy calls, so a single further write in the next 60 frames would show.
    // Those frames would also have completed both tweens, but dying with an object does not count
    // as completion.
    int before = writes;
    Step(60);
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(writes, before);
    EXPECT_EQ(completed, 0);
}

TEST_F(EngineTest, SequenceWithInsertAndJoinCompletesOnce) {
    float a = 0, b = 0, c = 0;
    int completed = 0, callback = 0;
    Sequence s = Tweens::NewSequence();
    // The first two tweens fill 0 to 0.5 s and the inserted one 0.25 to 0.75 s. Append works from
    // the latest end so far, so the interval runs from 0.75 to 1 s and the callback sits at 1 s.
    s.Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .Join(Tweens::Value(0.0f, 2.0f, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::Value(0.0f, 3.0f, 0.5f, [&](float v) { c = v; }).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { ++callback; });
    s.OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(15); // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_NEAR(b, 1.0f, 1e-4);
    // The inserted tween starts at exactly this moment, so it is still at its first value.
    EXPECT_NEAR(c, 0.0f, 1e-4);
    Step(30); // 0.75 s
    EXPECT_NEAR(a, 1.0f, 1e-4);
    EXPECT_NEAR(c, 3.0f, 1e-4);
    EXPECT_EQ(callback, 0);
    // Runs on to 1.25 s, so a callback or completion that fired again after the end would be
    // counted.
    Step(30);
    EXPECT_EQ(callback, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(EngineTest, ZeroLengthChildrenWaitForTheirSequence) {
    float alpha = 1;
    Sequence s = Tweens::NewSequence();
    // On its own such a tween would jump to 0 as soon as it was created. Inside the sequence it
    // has to wait for its place at 0.5 s.
    s.AppendInterval(0.5f).Append(Tweens::Value(1.0f, 0.0f, 0.0f, [&](float v) { alpha = v; }));
    EXPECT_EQ(alpha, 1) << "a zero-length child made in the Append call is not completed on its own";
    // 20 frames are 0.33 s, before the child's time; 20 more reach 0.67 s, after it.
    Step(20);
    EXPECT_EQ(alpha, 1);
    Step(20);
    EXPECT_EQ(alpha, 0);
}

// The value expected after a number of frames into three loops of 1 s each.
struct LoopCase {
    LoopType type;
    int frames;
    float expected;
};
class Loops : public EngineTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, ThreeLinearLoops) {
    float value = 0;
    int steps = 0, completed = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3, GetParam().type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    Step(GetParam().frames);
    EXPECT_NEAR(value, GetParam().expected, 1e-3);
    // Three loops last 180 frames. Each loop reports a step, but the whole tween completes only
    // once.
    if (GetParam().frames >= 180) {
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completed, 1);
    }
}
// After 75 frames the second loop is a quarter through: Restart shows 0.25, Yoyo is on its way
// back at 0.75, and Incremental has added a whole loop for 1.25. At 200 frames all have ended;
// Yoyo stops at 1 because its third loop runs forwards.
INSTANTIATE_TEST_SUITE_P(
    Types, Loops,
    ::testing::Values(LoopCase{LoopType::Restart, 75, 0.25f}, LoopCase{LoopType::Yoyo, 75, 0.75f},
                      LoopCase{LoopType::Incremental, 75, 1.25f}, LoopCase{LoopType::Restart, 200, 1},
                      LoopCase{LoopType::Yoyo, 200, 1}, LoopCase{LoopType::Incremental, 200, 3}));

TEST_F(EngineTest, EndlessLoopNeverCompletes) {
    float value = 0;
    bool completed = false;
    // A loop count of -1 means endless. Ten seconds of Incremental loops add 360 each, which gives
    // the 3600 below without any jump back.
    Tween t = Tweens::Value(0.0f, 360.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnComplete([&] { completed = true; });
    Step(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(value, 3600, 0.5);
}

TEST_F(EngineTest, DelayAndUnscaledTime) {
    float scaled = 0, real = 0, delayed = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUnscaledTime();
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { delayed = v; })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetUnscaledTime();
    // Set before the first step, so the scaled tween never advances, while unscaled tweens and
    // their delays go on in real frame time.
    Time::SetTimeScale(0);
    Step(24); // 0.4 s
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(real, 0.4f, 1e-4);
    EXPECT_EQ(delayed, 0);
    Step(36); // 1 s
    // One second less the 0.5 s delay leaves half of the tween.
    EXPECT_NEAR(delayed, 0.5f, 1e-4);
}

TEST_F(EngineTest, PausePlayGotoRestartAndKill) {
    float value = 0;
    int completed = 0, killed = 0;
    Tween t = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Step(30);
    t.Pause();
    Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    // Goto writes the value immediately but leaves the tween paused.
    t.Goto(0.8f);
    EXPECT_NEAR(value, 0.8f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // From 0.8 the remaining 0.2 s take 12 frames.
    Step(12);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsActive()) << "auto-kill is off";
    // Restart writes the start value at once and also sets the tween playing, as the next steps
    // show.
    t.Restart();
    EXPECT_EQ(value, 0);
    Step(15);
    EXPECT_NEAR(value, 0.25f, 1e-4);
    // Kill(true) first jumps to the end and completes, then kills, so both counters rise. A plain
    // Kill, as on quiet below, leaves the value where it is and reports no completion.
    t.Kill(true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(killed, 1);

    Tween quiet =
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    Step(1);
    quiet.Kill();
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(quiet.IsActive());
    quiet.Play(); // an inert handle
}

// The default mode follows the angles as given, so 720 degrees are two full turns; Fast takes the
// shortest arc instead.
TEST_F(EngineTest, RotationKeepsWholeTurns) {
    Transform& t = Make().GetTransform();
    Tweens::LocalRotate(t, {0, 720, 0}, 1).SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(Math::Angle(t.Forward(), {0, 0, -1}), 0, 0.05f) << "a quarter of two turns is half a turn";
    Transform& fast = Make().GetTransform();
    fast.SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(fast, {0, 10, 0}, 1, RotateMode::Fast).SetEase(Ease::Linear);
    // From 350 to 10 the short way is 20 degrees, so halfway the object faces 0. The long way
    // round would have it facing backwards.
    Step(30);
    EXPECT_NEAR(Math::Angle(fast.Forward(), {0, 0, 1}), 0, 0.05f) << "the short way through 0";
}

TEST_F(EngineTest, EaseByCurve) {
    float value = 0;
    Curve curve = Curve::EaseInOut(0, 0, 2, 1); // spans 2 s of curve time; used over the tween's 1 s
    Tweens::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetEase(curve);
    // 0.25 s into the tween reads the curve at a quarter of its span, time 0.5, where it is about
    // 0.156; scaled to 10 that is about 1.56.
    Step(15);
    EXPECT_NEAR(value, 10 * curve.Evaluate(0.5f), 1e-3);
    Step(15);
    EXPECT_NEAR(value, 5, 1e-3);
}

// The callback sits at the turning point, the end of each forward pass and the start of each
// backward one. It must fire on the way there and stay silent on the way back.
TEST_F(EngineTest, YoyoSequenceReplaysCallbacksOnEveryForwardPass) {
    int calls = 0;
    float v = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; });
    s.SetLoops(4, LoopType::Yoyo);
    Step(45); // 0.75 s: half-way back
    EXPECT_NEAR(v, 0.5f, 1e-3);
    EXPECT_EQ(calls, 1);
    // Reaches 3 s, past the end of the four 0.5 s loops at 2 s. An even number of loops ends where
    // it began, at 0.
    Step(135);
    EXPECT_EQ(calls, 2) << "loops 1 and 3 run forwards";
    EXPECT_NEAR(v, 0.0f, 1e-3);
}

TEST_F(EngineTest, CapacityIsReservedAndReused) {
    Tweens::SetCapacity(2000, 250);
    TweenManager& m = GetEngine().Get<TweenManager>();
    int capacity = m.Capacity();
    // Both reservations count towards one total, 2000 + 250.
    EXPECT_GE(capacity, 2250);
    std::vector<float> values(2000);
    // Three rounds start 6000 tweens in all. Each tween lasts 6 frames and ten are stepped, so its
    // slot is free before the next round and the capacity need not grow.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i)
            Tweens::Value(0.0f, 1.0f, 0.1f, [&values, i](float v) { values[i] = v; });
        // An exact count, so no other tween may be active in this engine.
        EXPECT_EQ(m.ActiveCount(), 2000);
        Step(10);
        EXPECT_EQ(m.ActiveCount(), 0);
    }
    EXPECT_EQ(m.Capacity(), capacity);
    EXPECT_EQ(values[1999], 1);
}

TEST_F(EngineTest, BadInputIsHandled) {
    LogCapture log;
    float value = 0;
    Tween t = Tweens::Value(0.0f, 1.0f, std::nanf(""), [&](float v) { value = v; });
    EXPECT_EQ(value, 1) << "a bad duration plays as zero";
    EXPECT_EQ(log.Count(LogLevel::Warning, "duration"), 1);
    Sequence s = Tweens::NewSequence();
    // A sequence cannot contain itself; the call is refused with a warning and leaves the sequence
    // empty.
    s.Append(s);
    Tween running = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    // Two frames let the empty sequence end and put the running tween under way before the attempt
    // to nest it.
    Step(2);
    EXPECT_FALSE(s.IsActive()) << "an empty sequence completes at its first update";
    Sequence late = Tweens::NewSequence();
    late.Append(running);
    EXPECT_FALSE(running.IsNested()) << "a running tween cannot join a sequence";
    // One warning each for the NaN duration, the self-append and the running tween.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
    t.Kill();
}

// A completion that restarts its own tween keeps it alive: it plays again and completes again.
TEST_F(EngineTest, RestartFromOwnCompletionPlaysAgain) {
    float value = 0;
    int completed = 0;
    Tween t = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // The callback restarts only on its first call; without the count the tween would repeat for
    // ever. It uses the handle by reference, so t must stay in scope as long as the tween can
    // complete.
    t.OnComplete([&] {
        if (++completed == 1) t.Restart();
    });
    // The first pass ends at frame 15, so frame 20 is a third of the way into the second. Three
    // more frames keep it inside that pass, and 20 more carry it past the end.
    Step(20);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsActive()) << "the restart outlives the automatic kill";
    EXPECT_TRUE(t.IsPlaying());
    Step(3);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 1.0f);
    Step(20);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

// A child's callback kills a later sibling, midway or in the last frame: killed by its target,
// the sibling stops at once while the others play on to their end the same frame; through its
// handle, the kill is ignored like every control call on a nested tween.
struct SiblingKillCase {
    const char* name;
    bool byTarget;
    // Picks the trigger: the first tween's completion, or its first update at or past 0.5.
    bool atTheEnd;
};
class SiblingKill : public EngineTest, public ::testing::WithParamInterface<SiblingKillCase> {};

TEST_P(SiblingKill, OthersPlayOnToTheirEnd) {
    GameObject& target = Make("Target");
    float a = 0, b = 0, c = 0, cAtKill = -1;
    int bUpdatesAfterKill = 0, cCompleted = 0, sequenceCompleted = 0;
    bool killed = false;
    // The link is what lets a kill by target find this tween; neither of its siblings is linked to
    // the object.
    Tween bTween =
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear).SetLink(target);
    bTween.OnUpdate([&] {
        if (killed) ++bUpdatesAfterKill;
    });
    auto kill = [&] {
        // In the midway cases the update callback goes on asking each frame after 0.5, and only
        // the first request may act.
        if (killed) return;
        killed = true;
        // The first tween calls this during its own update, before the third has been updated in
        // the same frame, so this is the third one's value from the frame before.
        cAtKill = c;
        if (GetParam().byTarget)
            Tweens::Kill(&target);
        else
            bTween.Kill();
    };
    Tween aTween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear);
    if (GetParam().atTheEnd)
        aTween.OnComplete(kill);
    else
        aTween.OnUpdate([&] {
            if (a >= 0.5f) kill();
        });
    Tween cTween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { c = v; }).SetEase(Ease::Linear);
    cTween.OnComplete([&] { ++cCompleted; });
    Sequence s = Tweens::NewSequence();
    // The order matters: the killer comes first and the survivor last, so the kill lands between
    // their updates within one frame.
    s.Append(aTween).Join(bTween).Join(cTween);
    s.OnComplete([&] { ++sequenceCompleted; });
    // Steps singly and stops in the very frame of the kill, so the next check sees whether the
    // third tween moved in that frame. The bound of 120 frames ends the loop if the kill never
    // comes.
    for (int frames = 0; !killed && frames < 120; ++frames) Step();
    ASSERT_TRUE(killed);
    EXPECT_GT(c, cAtKill) << "the sibling after the killed one still plays in the frame of the kill";
    // More than the whole second the sequence lasts, so it is over in both the midway and the end
    // cases.
    Step(70);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f) << "played to its end";
    EXPECT_EQ(cCompleted, 1);
    EXPECT_EQ(sequenceCompleted, 1);
    if (GetParam().byTarget) {
        EXPECT_EQ(bUpdatesAfterKill, 0) << "a killed tween is never updated again";
    } else {
        EXPECT_EQ(b, 1.0f) << "the nested tween's own kill is ignored";
    }
}

// Each way of killing is tried at both moments, because in the last frame the sequence is
// finishing its children while one of them is removed.
INSTANTIATE_TEST_SUITE_P(Kills, SiblingKill,
                         ::testing::Values(SiblingKillCase{"ByTargetMidway", true, false},
                                           SiblingKillCase{"ByTargetAtTheEnd", true, true},
                                           SiblingKillCase{"ByHandleMidway", false, false},
                                           SiblingKillCase{"ByHandleAtTheEnd", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });
} // namespace
