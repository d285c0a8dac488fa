/*
 * Tracks the screen's aspect ratio, raising an event when it changes, and tells phones from
 * tablets by physical diagonal.
 */
#include "game/Device.h"

#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::Helpers {

GRAVIK_REGISTER(Device)

using Platform::Screen;

float Device::MeasureRatio() {
    // A height of 0 gives ratio 0 instead of dividing by zero.
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
                                : 0.0f;
}

void Device::Awake() {
    Base::Awake();
    ratio = MeasureRatio();
    b_ratio = ratio;
}

void Device::Update() {
    b_ratio = MeasureRatio();
    // Exact comparison works here, since an unchanged size gives the same quotient.
    if (b_ratio != ratio) {
        ratio = b_ratio;
        onRatioChanged.Invoke();
    }
}

float Device::ResolutionDownScale() {
    return 1.0f;
}

float Device::ResolutionDpi() {
    float dpi = Screen::Dpi();
    return (dpi > 0 ? dpi : fallbackDpi) * ResolutionDownScale();
}

float Device::DeviceDiagonal() {
    auto w = static_cast<float>(Screen::Width());
    auto h = static_cast<float>(Screen::Height());
    return std::sqrt(w * w + h * h);
}

bool Device::IsPhone() {
    // Pixels divided by dots per inch give inches: 1080 by 1920 is about 2203 pixels, or 5.5
    // inches at 400 dpi.
    return DeviceDiagonal() / ResolutionDpi() < minTabletDiagonal;
}

} // namespace BrelkTools::Core::Helpers
