/*
 * Checks a timeline that records snapshots of a value on a clock and replays them, blending
 * between neighbours. Record() appends a snapshot with its time, GetSnapshotAt() finds the pair
 * around a time, and Play() receives the result. Snapshots have to be in order of time for that
 * lookup. Modes pass through Idle: a recording must be stopped before playback can start.
 */
#include "presentation/Timeline.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbTimes::Timelines::Modes;

namespace PresentationTest {

/// A recorded float; remembers how a blend was asked for.
struct ValueSnapshot final : NimbTimes::Timelines::Snapshot<ValueSnapshot> {
    ValueSnapshot() = default;
    // The time belongs to the base class, so it is assigned in the body; an initializer list can't
    // name it.
    ValueSnapshot(float at, float v) : value(v) { time = at; }
    float value = 0;
    std::string blend;

    // LerpTo and LerpFrom give the same value for the same pair; the label alone differs and
    // reveals which way the lookup searched.
    ValueSnapshot LerpTo(const ValueSnapshot& to, float at) const override {
        return Blend(*this, to, at, "to");
    }
    ValueSnapshot LerpFrom(const ValueSnapshot& from, float at) const override {
        return Blend(from, *this, at, "from");
    }
    static ValueSnapshot Blend(const ValueSnapshot& a, const ValueSnapshot& b, float at, const char* how) {
        float t = FromToPercent(a, b, at);
        // Between 5 at time 0.5 and 30 at time 3, a request for 0.75 gives t = 0.25 / 2.5 = 0.1
        // and so the value 7.5.
        ValueSnapshot s(at, a.value + (b.value - a.value) * t);
        s.blend = fmt::format("{} {}->{}", how, a.Time(), b.Time());
        return s;
    }
};

/// Records and replays the `subject` value.
class ValueTimeline final : public NimbTimes::Timelines::Timeline<ValueSnapshot> {
    GRAVIK_OBJECT(ValueTimeline, NimbTimes::Timelines::Timeline<ValueSnapshot>)
public:
    float subject = 0;
    std::vector<float> played;
    void Record(float at) override { snapshots.emplace_back(at, subject); }
    void Play(const ValueSnapshot& s) override {
        subject = s.value;
        // Keeps each played value, so tests can count the calls as well as see the latest result.
        played.push_back(s.value);
    }
};
GRAVIK_REGISTER(ValueTimeline, "PresentationTest.ValueTimeline")

namespace {

class TimelineTest : public Testing::EngineTest {
protected:
    TimelineTest() {
        StartupHooks::RunAll(GetEngine());
        timeline = &Make("Timeline").AddComponent<ValueTimeline>();
    }
    ValueTimeline* timeline;
};

struct LookupRow {
    const char* name;
    std::vector<float> times;
    // The spacing the lookup assumes for its first guess; the real times in a row may be uneven.
    float recordEvery;
    float at;
    std::string blend; // empty: an end snapshot itself
    float value;
};
class SnapshotLookupTest : public TimelineTest, public ::testing::WithParamInterface<LookupRow> {};

TEST_P(SnapshotLookupTest, FindsTheSnapshotsAroundTheTime) {
    timeline->recordEvery = GetParam().recordEvery;
    // Values are ten times their time, so inside the range the expected value is simply ten times
    // the requested time.
    for (float t : GetParam().times) timeline->snapshots.emplace_back(t, t * 10);
    std::optional<ValueSnapshot> s = timeline->GetSnapshotAt(GetParam().at);
    // Stops here when nothing was found, since the lines below dereference the result.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->blend, GetParam().blend);
    EXPECT_NEAR(s->value, GetParam().value, 1e-4);
}

// With an interval of 1, time 0.75 points at index 0 and the search goes forward, while 3.5 points
// at index 3, whose time 4 is too late, and it goes back. With 0.05, time 0.15 points at about
// index 3 of a list that ends at 2. A zero interval allows no such division.
INSTANTIATE_TEST_SUITE_P(
    Rows, SnapshotLookupTest,
    ::testing::Values(
        LookupRow{"BeforeFirst", {1, 2, 3}, 1, 0.5f, "", 10}, LookupRow{"AfterLast", {1, 2, 3}, 1, 9, "", 30},
        LookupRow{"ForwardSearchBlendsLaterFromEarlier", {0, 0.5f, 3, 4}, 1, 0.75f, "from 0.5->3", 7.5f},
        LookupRow{"BackwardSearchBlendsEarlierToLater", {0, 0.5f, 3, 4}, 1, 3.5f, "to 3->4", 35},
        LookupRow{"EstimatePastTheEndIsClamped", {0, 0.1f, 0.2f}, 0.05f, 0.15f, "to 0.1->0.2", 1.5f},
        LookupRow{"ZeroIntervalStartsAtTheFront", {0, 1, 2}, 0, 1.5f, "from 1->2", 15}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TimelineTest, NoSnapshotsGiveNone) {
    EXPECT_FALSE(timeline->GetSnapshotAt(1).has_value());
}

TEST_F(TimelineTest, RecordsOnItsClockThenPlaysBack) {
    Step(1, 0.1f);
    timeline->StartRecord();
    EXPECT_EQ(timeline->Mode(), Modes::Record);
    // Requested while still recording and expected to be ignored.
    timeline->StartPlay();
    EXPECT_EQ(timeline->Mode(), Modes::Record) << "no direct change from Record to Play";
    for (int i = 0; i < 10; ++i) {
        // Raised before each step, so the value is 10 after the loop and the snapshot taken on
        // stop must hold it.
        timeline->subject += 1;
        Step(1, 0.1f);
    }
    timeline->StopRecord();
    ASSERT_GE(timeline->snapshots.size(), 4u);
    for (std::size_t i = 1; i < timeline->snapshots.size(); ++i)
        EXPECT_LE(timeline->snapshots[i - 1].Time(), timeline->snapshots[i].Time());
    EXPECT_EQ(timeline->snapshots.back().value, 10) << "a final snapshot on stop";
    EXPECT_EQ(timeline->Mode(), Modes::Idle);

    timeline->StartPlay();
    // Playback reads the running clock rather than starting again at zero, so a single frame
    // already lies beyond the last snapshot.
    Step(1, 0.1f);
    EXPECT_EQ(timeline->played.size(), 1u);
    EXPECT_EQ(timeline->subject, 10) << "the clock is past the recording: the last snapshot plays";
    timeline->StopPlay();
    // One more frame after stopping must not play anything, so the count stays at one.
    Step(1, 0.1f);
    EXPECT_EQ(timeline->played.size(), 1u);
}

TEST_F(TimelineTest, FromToPercentIsClampedAndSafeOnEqualTimes) {
    ValueSnapshot a(1, 0), b(3, 0);
    // Time 2 is halfway between 1 and 3, and 9 is clamped to 1. Equal times would divide by zero,
    // so they give 0.
    EXPECT_FLOAT_EQ(ValueSnapshot::FromToPercent(a, b, 2), 0.5f);
    EXPECT_FLOAT_EQ(ValueSnapshot::FromToPercent(a, b, 9), 1);
    EXPECT_FLOAT_EQ(ValueSnapshot::FromToPercent(a, a, 1), 0);
}

} // namespace
} // namespace PresentationTest
