#pragma once

namespace Platform {

/// How much of the screen's pixels the world is drawn at. A weak GPU (a phone's, a browser's
/// software one) spends its frame on filling pixels: drawing the world into a smaller buffer and
/// stretching it over the screen, with the interface on top at full resolution, holds the frame
/// rate at little cost to how the world reads.
///
/// Fixed, the scale stays where it was set. Adaptive, it follows the measured frame time: when the
/// frames of a whole second miss the budget the scale drops at once, in proportion to how far they
/// missed (the cost goes with the pixel count, the square of the scale); when they keep to it the
/// scale rises a step at a time, waiting longer after each rise that had to be taken back. It never
/// leaves [floor, cap]. Multisampling is worth its cost only near the full scale.
class RenderScale {
public:
    static constexpr float floor = 0.5f;
    static constexpr float cap = 1.0f;
    /// At or above this scale the world is multisampled; below, its edges are smoothed by the stretch.
    static constexpr float multisampleFrom = 0.85f;
    /// The frame the adaptive scale aims for (seconds): 60 frames a second.
    static constexpr float budget = 1.0f / 60.0f;
    /// A second whose mean frame is longer than budget * missFactor has missed it.
    static constexpr float missFactor = 1.2f;
    /// A second whose mean frame is within budget * roomFactor leaves room to rise.
    static constexpr float roomFactor = 1.08f;
    /// A frame longer than this is a hitch (a load, a hidden page coming back), not the GPU's cost,
    /// unless it comes in a run: from the third long frame in a row on, the drawing is that slow.
    static constexpr float hitchSeconds = 0.25f;
    static constexpr int slowRun = 3;
    static constexpr float riseStep = 0.05f;
    static constexpr float firstRiseWait = 2.0f; ///< seconds kept to the budget before a rise
    static constexpr float longestRiseWait = 16.0f;

    /// Fixes the scale (clamped to [floor, cap]).
    void Fix(float scale);
    /// Lets the frame time choose it, starting from `start`.
    void Adapt(float start = cap);
    bool Adaptive() const { return adaptive; }
    float Scale() const { return scale; }
    bool Multisampled() const { return scale >= multisampleFrom; }
    /// Seconds of frames kept to the budget needed before the next rise.
    float RiseWait() const { return riseWait; }

    /// One frame's real duration in seconds; true when the scale changed.
    bool Frame(float seconds);

private:
    bool adaptive = false;
    float scale = cap;
    float windowTime = 0;
    int windowFrames = 0;
    int longFrames = 0; ///< frames in a row longer than hitchSeconds
    float heldTime = 0; ///< seconds in a row kept to the budget
    float riseWait = firstRiseWait;
    bool lastWasRise = false; ///< the last change was a rise (a drop right after it lengthens the wait)
};

} // namespace Platform
