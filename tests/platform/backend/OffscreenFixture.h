#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Backend.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace Testing {

/// A headless engine drawing into SDL's offscreen window on the software rasteriser. Tests skip
/// when this machine cannot make a GL ES 3 context at all.
class OffscreenTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames through the backend the way the application does.
    void Frames(int frames);
    /// The pixel at (x, y) counted from the top-left of the last frame.
    struct Pixel {
        int r, g, b, a;
    };
    Pixel At(int x, int y) const;
    void Capture();

    std::unique_ptr<Platform::SdlBackend> backend;
    Platform::AppOptions options;
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

/// Colour channels as 0..255 numbers.
inline int Byte(float v) {
    return static_cast<int>(v * 255.0f + 0.5f);
}

} // namespace Testing
