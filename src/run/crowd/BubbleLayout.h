#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace Utils {

class Bubble;

/// Keeps the speech bubbles of allies standing close from covering each other. Once a frame,
/// after the cameras have moved, it works out where each shown bubble falls on the screen (its
/// world panel's rectangle, seen through the main camera) and, nearest bubble first, lifts a
/// bubble that would cover one already placed just above it; a bubble that would have to climb
/// higher than its own height is not drawn that frame (its neighbours' bubbles already call for
/// that spot). A bubble moves only along the camera's up, so it stays over its character's head.
/// Decisions hold by a small margin (a lifted bubble comes down only once clear of its neighbour
/// by a tenth of its size; one left out comes back after half a second and with room to spare;
/// the order changes only for half a world unit of depth), so a camera shaking on every shot
/// does not make bubbles jump or blink. A run nobody watches (no GPU, only the
/// outcome) does no layout work.
class BubbleLayout : public Platform::EngineSubsystem {
public:
    explicit BubbleLayout(Platform::Engine& engine);
    ~BubbleLayout() override;

    /// Called by Bubble while its object is active.
    void Add(Bubble& bubble);
    /// Puts the bubble back where it rests and drawn, and forgets it.
    void Remove(Bubble& bubble);

    /// Lays the bubbles out now for the current camera (the frame does it after the camera rig).
    void Layout();

    /// Where a bubble lies on the screen, in pixels from the bottom-left.
    struct ScreenRect {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool Overlaps(const ScreenRect& o) const {
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
    };

private:
    Platform::Engine& engine;
    Platform::HookHandle hook;
    /// The bubbles in the order they were placed last frame (nearest first).
    std::vector<Bubble*> order;
    struct Entry {
        Bubble* bubble;
        Platform::Vec3 anchor; ///< where it rests, in the world
        float depth;
        ScreenRect rect;
    };
    std::vector<Entry> entries;
    std::vector<ScreenRect> placed;
    std::vector<Bubble*> scratch;
};

} // namespace Utils
