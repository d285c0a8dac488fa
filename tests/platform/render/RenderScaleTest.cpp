// The render scale's choice from measured frame times: drops, rises, floor, cap, hitches.
#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

using Platform::RenderScale;

namespace {

// Feeds `seconds` of frames of `frame` seconds each; returns how many times the scale changed.
int Feed(RenderScale& scale, float frame, float seconds) {
    int changes = 0;
    for (float t = 0; t < seconds; t += frame) changes += scale.Frame(frame) ? 1 : 0;
    return changes;
}

TEST(RenderScale, AFixedScaleStaysWhereItWasSetWithinTheFloorAndTheCap) {
    RenderScale scale;
    scale.Fix(0.7f);
    EXPECT_FALSE(scale.Adaptive());
    EXPECT_EQ(Feed(scale, 0.1f, 5), 0);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.7f);
    scale.Fix(0.1f);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::floor);
    scale.Fix(3);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::cap);
}

TEST(RenderScale, FramesKeptToTheBudgetKeepTheFullScale) {
    RenderScale scale;
    scale.Adapt();
    EXPECT_EQ(Feed(scale, 1.0f / 60.0f, 10), 0);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
    EXPECT_TRUE(scale.Multisampled());
}

TEST(RenderScale, ASecondOfMissedFramesDropsTheScaleAtOnceAndInProportion) {
    RenderScale scale;
    scale.Adapt();
    // Half a second of slow frames is not yet a second.
    EXPECT_EQ(Feed(scale, 1.0f / 30.0f, 0.5f), 0);
    EXPECT_EQ(Feed(scale, 1.0f / 30.0f, 0.6f), 1);
    // Twice the budget: the pixels that fit are about half, the scale about 0.7 of what it was.
    EXPECT_NEAR(scale.Scale(), 0.71f, 0.011f);
    EXPECT_FALSE(scale.Multisampled());
    // A slight miss drops it by a small step.
    RenderScale slight;
    slight.Adapt();
    Feed(slight, 1.3f / 60.0f, 1.1f);
    EXPECT_NEAR(slight.Scale(), 0.88f, 0.011f);
}

TEST(RenderScale, FramesThatNeverFitStopAtTheFloor) {
    RenderScale scale;
    scale.Adapt();
    Feed(scale, 0.1f, 20);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::floor);
}

TEST(RenderScale, RoomRaisesTheScaleSlowlyUpToTheCap) {
    RenderScale scale;
    scale.Adapt(0.6f);
    // One step after the first wait, not before.
    Feed(scale, 1.0f / 60.0f, RenderScale::firstRiseWait - 0.5f);
    EXPECT_FLOAT_EQ(scale.Scale(), 0.6f);
    Feed(scale, 1.0f / 60.0f, 1.0f);
    EXPECT_NEAR(scale.Scale(), 0.65f, 1e-4f);
    Feed(scale, 1.0f / 60.0f, 60);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::cap);
}

TEST(RenderScale, ARiseTakenBackDoublesTheWaitBeforeTheNextOne) {
    RenderScale scale;
    scale.Adapt(0.6f);
    Feed(scale, 1.0f / 60.0f, RenderScale::firstRiseWait + 0.5f);
    ASSERT_NEAR(scale.Scale(), 0.65f, 1e-4f);
    Feed(scale, 1.5f / 60.0f, 1.1f);
    EXPECT_LT(scale.Scale(), 0.65f);
    EXPECT_FLOAT_EQ(scale.RiseWait(), 2 * RenderScale::firstRiseWait);
    // A drop without a rise before it leaves the wait alone.
    const float wait = scale.RiseWait();
    Feed(scale, 1.5f / 60.0f, 1.1f);
    EXPECT_FLOAT_EQ(scale.RiseWait(), wait);
}

TEST(RenderScale, HitchesAndNonsenseSayNothingAboutTheDrawing) {
    RenderScale scale;
    scale.Adapt();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(scale.Frame(2.0f));  // a hidden page coming back
        EXPECT_FALSE(scale.Frame(-1.0f)); // a clock going back
        EXPECT_FALSE(scale.Frame(0));
    }
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);

    // Two long frames in a row (a hidden page back, then a heavy first frame) are still hitches.
    EXPECT_FALSE(scale.Frame(2.0f));
    EXPECT_FALSE(scale.Frame(0.3f));
    Feed(scale, 1.0f / 60.0f, 1.1f);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
}

TEST(RenderScale, ADeviceThatDrawsAFewFramesASecondDropsToTheFloor) {
    // Every frame is longer than a hitch: the run of them is the drawing's cost, not a hitch.
    RenderScale scale;
    scale.Adapt();
    Feed(scale, 0.26f, 3.0f);
    EXPECT_LT(scale.Scale(), 1.0f);
    Feed(scale, 0.26f, 10.0f);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::floor);

    // Frames either side of the hitch length: the long ones are left out, the others count.
    scale.Adapt();
    for (int i = 0; i < 8; ++i) {
        scale.Frame(0.3f);
        scale.Frame(0.2f);
    }
    EXPECT_LT(scale.Scale(), 1.0f);
}

} // namespace
