#include "presentation/TimeScaleSetter.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace PresentationTest {

/// A setter whose target is a plain speed value.
class SpeedSetter final : public NimbTimes::TimeScaleSetter {
    GRAVIK_OBJECT(SpeedSetter, NimbTimes::TimeScaleSetter)
public:
    void OnTimeScaleChange(float scaleTime) override {
        speed = scaleTime;
        ++changes;
    }
    float speed = 1;
    int changes = 0;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(SpeedSetter, "PresentationTest.SpeedSetter")

namespace {

class TimeScaleSetterTest : public Testing::EngineTest {
protected:
    TimeScaleSetterTest() { StartupHooks::RunAll(GetEngine()); }
    SpeedSetter& MakeSetter(const std::string& clockName) {
        GameObject& go = GameObject::CreateInactive("Setter");
        SpeedSetter& s = go.AddComponent<SpeedSetter>();
        s.clockName = clockName;
        go.SetActive(true);
        return s;
    }
};

TEST_F(TimeScaleSetterTest, FollowsFadesAndPicksUpDirectScalesOnlyWhenReenabled) {
    auto clock = NimbTime::GetClock("fx");
    clock->SetTimeScale(0.5f);
    SpeedSetter& s = MakeSetter("fx");
    EXPECT_EQ(s.speed, 0.5f) << "the clock's scale applies at enabling";
    Step(1, 0.1f);
    clock->TimeScaleFadeTo(1, 0.3f);
    Step(5, 0.1f);
    EXPECT_EQ(s.speed, 1);
    EXPECT_GE(s.changes, 4);

    clock->SetTimeScale(0.2f);
    Step();
    EXPECT_EQ(s.speed, 1) << "a direct scale reaches setters only when they are next enabled";
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_EQ(s.speed, 0.2f);
}

TEST_F(TimeScaleSetterTest, EmptyClockNameNeverChangesTheTarget) {
    NimbTime::GetClock("")->SetTimeScale(0.3f);
    SpeedSetter& s = MakeSetter("");
    NimbTime::GetClock("")->TimeScaleFadeTo(0, 0.2f);
    Step(5, 0.1f);
    EXPECT_EQ(s.changes, 0);
    EXPECT_EQ(s.GetFollowedClock(), nullptr);
}

TEST_F(TimeScaleSetterTest, DisabledOrDestroyedSettersStopFollowing) {
    auto clock = NimbTime::GetClock("gone");
    SpeedSetter& disabled = MakeSetter("gone");
    SpeedSetter& destroyed = MakeSetter("gone");
    disabled.SetEnabled(false);
    Destroy(destroyed.GetGameObject());
    Step(1, 0.1f);
    int before = disabled.changes;
    clock->TimeScaleFadeTo(0, 0.2f);
    Step(4, 0.1f);
    EXPECT_EQ(disabled.changes, before);
    EXPECT_EQ(clock->OnTimeScaleChange.Count(), 0);
}

} // namespace
} // namespace PresentationTest
