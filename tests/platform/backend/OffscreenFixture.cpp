/*
 * Starts the SDL backend offscreen at 180 by 320, runs frames through it and keeps the last
 * frame's pixels for the tests. The capture sits between the engine's drawing and EndFrame.
 */
#include "OffscreenFixture.h"

namespace Testing {

void OffscreenTest::SetUp() {
    if (!Platform::SdlBackend::OffscreenAvailable()) GTEST_SKIP() << "no offscreen GL here";
    options.screenWidth = 180;
    options.screenHeight = 320;
    backend = std::make_unique<Platform::SdlBackend>(true);
    ASSERT_TRUE(backend->Start(GetEngine(), options));
}

void OffscreenTest::TearDown() {
    // There is no backend when set-up was skipped.
    if (backend) backend->Stop(GetEngine());
    backend.reset();
}

void OffscreenTest::Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
        backend->PollEvents(GetEngine());
        GetEngine().Frame(backend->FrameDelta());
        Capture();
        backend->EndFrame(GetEngine());
    }
}

void OffscreenTest::Capture() {
    GetEngine().Get<Platform::RenderSystem>().ReadPixels(width, height, pixels);
}

OffscreenTest::Pixel OffscreenTest::At(int x, int y) const {
    // Four bytes a pixel, row by row: (90, 160) at width 180 starts at byte 115560. Needs a
    // captured frame and a point inside it.
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

} // namespace Testing
