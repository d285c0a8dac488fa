/*
 * Checks a looping pulse of alpha and scale, and its variant that also swings the rotation, by
 * stepping frames and reading the animated values. The fixture configures a component on an
 * inactive object and then activates it, which starts the tweens. Both kinds share the start
 * offset and the check of the frequency, and their tweens end with the object.
 */
#include "ui/Pulse.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Menus::Foundations::Pulse;
using BrelkTools::Menus::Foundations::PulseRotation;

namespace {

class PulseTest : public Testing::EngineTest {
protected:
    // The fields must be set before SetActive, because the pulse reads them when it starts. Each
    // call also points group and transform at the newest object, so later reads concern that one.
    template <class T> T& Add(float frequency, bool randomStart = false) {
        GameObject& go = GameObject::CreateInactive("Pulse");
        group = &go.AddComponent<CanvasGroup>();
        T& pulse = go.AddComponent<T>();
        pulse.frequency = frequency;
        pulse.fadeDelta = 0.4f;
        pulse.scaleDelta = 0.2f;
        pulse.canvasGroup = group;
        pulse.transform = &go.GetTransform();
        pulse.randomStart = randomStart;
        if constexpr (std::is_same_v<T, PulseRotation>) pulse.rotationDelta = 10;
        go.SetActive(true);
        transform = &go.GetTransform();
        return pulse;
    }
    float Angle() const {
        float z = transform->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    CanvasGroup* group = nullptr;
    Transform* transform = nullptr;
};

TEST_F(PulseTest, BreathesUpToFullInHalfABeatAndBack) {
    Add<Pulse>(1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(transform->LocalScale().x, 0.8f);
    // At frequency 1 the half beat is 30 frames, and one more lets the tween get there. Alpha
    // climbs from 1 - 0.4 and scale from 1 - 0.2.
    Step(31);
    EXPECT_NEAR(group->Alpha(), 1, 0.01f);
    EXPECT_NEAR(transform->LocalScale().x, 1, 0.01f);
    Step(30);
    EXPECT_NEAR(group->Alpha(), 0.6f, 0.01f);
    EXPECT_NEAR(transform->LocalScale().y, 0.8f, 0.01f);
}

TEST_F(PulseTest, RotationSwingsAcrossAFullBeatAndSharesTheRandomStart) {
    PulseRotation& pulse = Add<PulseRotation>(2, true);
    EXPECT_GE(pulse.StartTime(), 0);
    EXPECT_LE(pulse.StartTime(), 1);
    EXPECT_TRUE(pulse.SequenceRotation().IsPlaying());
    EXPECT_NEAR(pulse.SequenceRotation().Elapsed(), pulse.Sequence().Elapsed(), 1e-4f);
    // Without a random start its phase is known, and Angle now reads this object.
    PulseRotation& still = Add<PulseRotation>(2);
    Step(1);
    EXPECT_NEAR(Angle(), -10, 0.1f);
    // 120 frames are 2 s, one whole swing from -10 to 10 at frequency 2.
    Step(120);
    EXPECT_NEAR(Angle(), 10, 0.1f);
    // The tween handles are copied first, since the components are gone after the destroy.
    const Tween swing = still.SequenceRotation();
    const Tween beat = still.Sequence();
    Destroy(&still.GetGameObject());
    Destroy(&pulse.GetGameObject());
    Step();
    EXPECT_FALSE(swing.IsActive());
    EXPECT_FALSE(beat.IsActive());
}

TEST_F(PulseTest, AFrequencyNotAboveZeroWarnsOnceAndLeavesTheLook) {
    LogCapture log;
    PulseRotation& pulse = Add<PulseRotation>(0);
    // The rotation variant has two sequences but must warn just once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "frequency"), 1);
    EXPECT_FALSE(pulse.Sequence().IsActive());
    EXPECT_FALSE(pulse.SequenceRotation().IsActive());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    Step(10);
}

} // namespace
