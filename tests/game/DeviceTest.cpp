/*
 * Checks the screen values derived from width, height and density, and the event raised when the
 * ratio changes. The fixture counts those events, and tests alter the engine's screen data
 * directly.
 */
#include "game/Device.h"

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Core::Helpers::Device;

namespace {

class DeviceTest : public Testing::EngineTest {
protected:
    DeviceTest() { StartupHooks::RunAll(GetEngine()); }
    // The event is reached through a static call and can outlive the fixture, so the handler,
    // which holds this, must be removed.
    ~DeviceTest() override { Device::OnRatioChanged().Remove(token); }
    Event<>::Token token = Device::OnRatioChanged().Add([this] { ++changes; });
    int changes = 0;
};

TEST_F(DeviceTest, ARotationChangesTheRatioOnTheNextFrameOnce) {
    ASSERT_NE(Device::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Device::Ratio(), 1080.0f / 1920.0f);
    Step(3);
    EXPECT_EQ(changes, 0);
    // The new size alone raises nothing; the change is noticed on the next frame.
    GetEngine().ScreenData().Set(1920, 1080, 440);
    EXPECT_EQ(changes, 0);
    Step();
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(Device::Ratio(), 1920.0f / 1080.0f);
    Step(3);
    EXPECT_EQ(changes, 1);
}

TEST_F(DeviceTest, SizeAndDensityTellAPhoneFromATablet) {
    EXPECT_TRUE(Device::IsPhone()) << "1080x1920 at 440 dpi is a 5 inch phone";
    EXPECT_FLOAT_EQ(Device::PxPerCm(), 440.0f / 2.54f);
    // The diagonal is about 3414 pixels, which at 264 dpi is roughly 12.9 inches.
    GetEngine().ScreenData().Set(2048, 2732, 264);
    EXPECT_TRUE(Device::IsTablet());
    EXPECT_FLOAT_EQ(Device::DeviceDiagonal(), std::sqrt(2048.0f * 2048.0f + 2732.0f * 2732.0f));
}

TEST_F(DeviceTest, AScreenReportingNoDensityUsesTheFallback) {
    GetEngine().ScreenData().dpi = 0;
    EXPECT_FLOAT_EQ(Device::ResolutionDpi(), Device::fallbackDpi);
}

} // namespace
