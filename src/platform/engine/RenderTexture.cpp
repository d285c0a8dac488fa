/*
 * Builds a RenderTexture with its requested sides held to 1..largestSide: asking for 0 by 20000
 * gives 1 by 16384.
 */
#include "platform/engine/RenderTexture.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(RenderTexture)

namespace {
constexpr int largestSide = 16384;
}

RenderTexture::RenderTexture(int w, int h, int depth)
    : width(std::clamp(w, 1, largestSide)), height(std::clamp(h, 1, largestSide)), depthBits(depth) {}

} // namespace Platform
