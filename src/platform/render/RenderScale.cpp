#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Scales move in hundredths, so that the buffer's size does not change for nothing.
float Hundredths(float v) {
    return std::round(v * 100.0f) / 100.0f;
}
} // namespace

void RenderScale::Fix(float s) {
    adaptive = false;
    scale = std::isfinite(s) ? std::clamp(s, floor, cap) : cap;
    windowTime = 0;
    windowFrames = 0;
    longFrames = 0;
}

void RenderScale::Adapt(float start) {
    Fix(start);
    adaptive = true;
    heldTime = 0;
    riseWait = firstRiseWait;
    lastWasRise = false;
}

bool RenderScale::Frame(float seconds) {
    if (!adaptive) return false;
    if (!(seconds > 0)) {
        longFrames = 0;
        return false;
    }
    // A hitch says nothing about the drawing and is left out of the second it fell in. A device
    // that draws a few frames a second has nothing but long frames, and those must count.
    longFrames = seconds > hitchSeconds ? longFrames + 1 : 0;
    if (longFrames > 0 && longFrames < slowRun) return false;
    windowTime += seconds;
    ++windowFrames;
    if (windowTime < 1.0f) return false;
    const float mean = windowTime / static_cast<float>(windowFrames);
    const float window = windowTime;
    windowTime = 0;
    windowFrames = 0;
    const float before = scale;
    if (mean > budget * missFactor) {
        // The pixel count that would have fit, as a share of the scale: cost goes with its square.
        const float factor = std::clamp(std::sqrt(budget / mean), 0.7f, 0.95f);
        scale = std::max(floor, Hundredths(scale * factor));
        if (lastWasRise) riseWait = std::min(riseWait * 2, longestRiseWait);
        lastWasRise = false;
        heldTime = 0;
    } else if (mean <= budget * roomFactor) {
        heldTime += window;
        if (heldTime >= riseWait && scale < cap) {
            scale = std::min(cap, Hundredths(scale + riseStep));
            lastWasRise = true;
            heldTime = 0;
        }
    } else {
        heldTime = 0;
    }
    return scale != before;
}

} // namespace Platform
