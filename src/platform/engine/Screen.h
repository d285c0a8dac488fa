#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class ScreenOrientation { Portrait, Landscape };

/// The display the game draws to: pixels, origin bottom-left, y up.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    /// Safe area in pixels (the whole screen when the device has no cut-outs).
    static Rect SafeArea();
    static int SleepTimeout();
    static void SetSleepTimeout(int value);
    static ScreenOrientation Orientation();
};

/// What the backend reports about the display; the headless default is a
/// 1080x1920 phone.
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 440;
    Rect safeArea{0, 0, 1080, 1920};
    bool safeAreaSet = false; ///< false: the safe area follows the full screen
    int sleepTimeout = -2;    ///< -2 system setting, -1 never sleep
    /// Raised after any change of size, dpi or safe area.
    Event<> changed;

    /// Sets size and dpi; keeps an explicit safe area inside the new screen.
    void Set(int w, int h, float dotsPerInch);
    void SetSafeArea(const Rect& rect);
};

} // namespace Platform
