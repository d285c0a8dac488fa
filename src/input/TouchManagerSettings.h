#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace BrelkTools::TouchInput {

/// Tunables of the touch manager, a shareable data asset.
class TouchManagerSettings final : public Platform::Asset {
    GRAVIK_OBJECT(TouchManagerSettings, Platform::Asset)

public:
    /// Only touches inside the zone count.
    bool useRectZone = true;
    /// Invert the zone: only touches outside it count.
    bool touchZoneInverse = false;
    /// The zone as fractions of the screen (x, y, width, height).
    Platform::Rect touchRectArea{0, 0, 1, 1};
    /// Touches processed per frame, and the number of finger slots kept.
    int MaxSimultaneousTouch = 1;
    /// With two fingers down, keep doing per-finger processing instead of pinch and turn.
    bool overrideDoubleTouchMode = true;
    /// Compute pinch and turn in two-finger mode.
    bool useTwoFingerTouch = false;
    /// Detect one swipe direction per touch.
    bool useMoveType = false;
    /// 0..1: higher means a smaller speed threshold.
    float moveTypeSensitivity = 0.5f;
    /// Classify touch-ups into drag and no-drag.
    bool useDragRestriction = false;
    /// Drag distance as a fraction of the screen width (x) and height (y).
    float dragTreshold = 0.1f;
    /// Longest hold, in seconds, that still counts as a tap.
    float TapTreshold = 0.1f;

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("useRectZone", useRectZone);
        v("touchZoneInverse", touchZoneInverse);
        v("touchRectArea", touchRectArea);
        v("MaxSimultaneousTouch", MaxSimultaneousTouch);
        v("overrideDoubleTouchMode", overrideDoubleTouchMode);
        v("useTwoFingerTouch", useTwoFingerTouch);
        v("useMoveType", useMoveType);
        v("moveTypeSensitivity", moveTypeSensitivity);
        v("useDragRestriction", useDragRestriction);
        v("dragTreshold", dragTreshold);
        v("TapTreshold", TapTreshold);
    }
};

} // namespace BrelkTools::TouchInput
