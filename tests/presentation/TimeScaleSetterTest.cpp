/*
 * Checks components that pass a named clock's time scale on to a target: a plain value, an
 * Animator or a ParticleSystem. A setter takes the clock's current scale when it is enabled and
 * then listens to OnTimeScaleChange, which fades raise and SetTimeScale does not. Disabling or
 * destroying it ends the listening. The clock name therefore has to be in place before the object
 * becomes active, which is why the helpers build their objects inactive.
 */
#include "presentation/TimeScaleSetter.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"
#include "presentation/AnimatorTimeScaleSetter.h"
#include "presentation/NimbTime.h"
#include "presentation/ParticleSystemTimeScaleSetter.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbTimes::TimeScaleSetters::AnimatorTimeScaleSetter;
using NimbTimes::TimeScaleSetters::ParticleSystemTimeScaleSetter;

namespace PresentationTest {

/// A setter whose target is a plain speed value.
class SpeedSetter final : public NimbTimes::TimeScaleSetter {
    GRAVIK_OBJECT(SpeedSetter, NimbTimes::TimeScaleSetter)
public:
    void OnTimeScaleChange(float scaleTime) override {
        speed = scaleTime;
        // Counts calls rather than differences, so a repeated scale still shows.
        ++changes;
    }
    float speed = 1;
    int changes = 0;
    // Passes on the base's fields alone; speed and changes are test bookkeeping and stay out of
    // serialization.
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
        // Enabling looks up the clock by this name, so it is set while the object is still
        // inactive.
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
    // One change from enabling plus at least three from a 0.3 s fade in frames of 0.1 s.
    EXPECT_GE(s.changes, 4);

    clock->SetTimeScale(0.2f);
    Step();
    EXPECT_EQ(s.speed, 1) << "a direct scale reaches setters only when they are next enabled";
    // Turning it off and on again makes the setter read the clock's present scale, the way to pick
    // up a direct change.
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_EQ(s.speed, 0.2f);
}

TEST_F(TimeScaleSetterTest, EmptyClockNameNeverChangesTheTarget) {
    // The unnamed clock exists and even fades here, so zero changes means that the setter ignores
    // it, not that nothing happened.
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
    // Read after the Step that completes the destruction, so just the fade that follows is
    // measured.
    int before = disabled.changes;
    clock->TimeScaleFadeTo(0, 0.2f);
    Step(4, 0.1f);
    EXPECT_EQ(disabled.changes, before);
    // Counts the handlers left on the clock: both ways of stopping must remove theirs, or a later
    // fade would call into a destroyed setter.
    EXPECT_EQ(clock->OnTimeScaleChange.Count(), 0);
}

class AnimationSetterTest : public Testing::EngineTest {
protected:
    AnimationSetterTest() { StartupHooks::RunAll(GetEngine()); }

    // Setter is named by the caller and Target is deduced from the pointer, which is filled in.
    // The object is returned inactive so that the target can be prepared before activation lets
    // the setter read it.
    template <class Setter, class Target> Setter& MakeSetter(Target*& target, const std::string& clockName) {
        GameObject& go = GameObject::CreateInactive("Effect");
        target = &go.AddComponent<Target>();
        Setter& setter = go.AddComponent<Setter>();
        setter.clockName = clockName;
        return setter;
    }
};

TEST_F(AnimationSetterTest, AnimatorSpeedFollowsFadesButNotDirectScales) {
    auto clock = NimbTime::GetClock("characters");
    clock->SetTimeScale(0.5f);
    Animator* animator = nullptr;
    AnimatorTimeScaleSetter& setter = MakeSetter<AnimatorTimeScaleSetter>(animator, "characters");
    setter.GetGameObject().SetActive(true);
    EXPECT_EQ(animator->Speed(), 0.5f) << "found on its own object, scale applied when enabled";

    Step(1, 0.1f);
    clock->TimeScaleFadeTo(0, 0.3f);
    Step(5, 0.1f);
    EXPECT_EQ(animator->Speed(), 0);

    clock->SetTimeScale(0.2f);
    Step();
    EXPECT_EQ(animator->Speed(), 0) << "an enabled setter keeps its speed until the next fade";
}

TEST_F(AnimationSetterTest, ParticleMultiplierScalesFromItsOwnDefaultWithoutCompounding) {
    auto clock = NimbTime::GetClock("effects");
    ParticleSystem* particles = nullptr;
    ParticleSystemTimeScaleSetter& setter = MakeSetter<ParticleSystemTimeScaleSetter>(particles, "effects");
    // Must come before activation, when the setter takes the current multiplier as its default.
    particles->Main().startSpeedMultiplier = 2;
    setter.GetGameObject().SetActive(true);
    EXPECT_EQ(particles->Main().simulationSpeed, 1);
    EXPECT_EQ(particles->Main().startSpeedMultiplier, 2);

    Step(1, 0.1f);
    clock->TimeScaleFadeTo(0.5f, 0.1f);
    Step(3, 0.1f);
    EXPECT_EQ(particles->Main().simulationSpeed, 0.5f);
    // The default 2 times the scale 0.5.
    EXPECT_EQ(particles->Main().startSpeedMultiplier, 1);

    // If enabling took the slowed value as a new default, three rounds would shrink the multiplier
    // from 1 to 0.5, 0.25 and 0.125.
    for (int i = 0; i < 3; ++i) {
        setter.SetEnabled(false);
        setter.SetEnabled(true);
    }
    EXPECT_EQ(particles->Main().startSpeedMultiplier, 1) << "re-enabling while slowed keeps the true default";
    EXPECT_EQ(setter.defaultStartSpeedMultiplier, 2);
}

TEST_F(AnimationSetterTest, SetterWithoutTargetOrClockDoesNothing) {
    GameObject& go = Make("Bare");
    auto& bare = go.AddComponent<AnimatorTimeScaleSetter>();
    // This object is already active, so the clock is given through SetClock instead of by filling
    // in the name beforehand.
    bare.SetClock("characters");
    NimbTime::GetClock("characters")->TimeScaleFadeTo(0.1f, 0.1f);
    Step(3, 0.1f); // no animator anywhere: nothing to drive, nothing breaks

    Animator* animator = nullptr;
    AnimatorTimeScaleSetter& unnamed = MakeSetter<AnimatorTimeScaleSetter>(animator, "");
    unnamed.GetGameObject().SetActive(true);
    // A speed that neither the default nor the fade would produce, so any write by the setter
    // would be seen.
    animator->SetSpeed(3);
    NimbTime::GetClock("")->TimeScaleFadeTo(0, 0.1f);
    Step(3, 0.1f);
    EXPECT_EQ(animator->Speed(), 3);
}

} // namespace
} // namespace PresentationTest
