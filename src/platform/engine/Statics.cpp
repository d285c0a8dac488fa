// The static façades (Time, Screen, Application) over the current engine.
#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace Platform {

namespace {
// The engine is looked up on every call instead of being cached, so the accessors below act on
// whichever engine is current at that moment.
TimeState& T() {
    return Engine::Current().TimeData();
}
ScreenState& S() {
    return Engine::Current().ScreenData();
}
} // namespace

void Time::SetFixedDeltaTime(float seconds) {
    // The negated comparison also refuses NaN, because NaN > 0 is false. A refused value leaves
    // the old step in place.
    if (!(seconds > 0)) {
        Log::Warning("Time.SetFixedDeltaTime: {} is not a positive step; keeping {}", seconds,
                     T().fixedDeltaTime);
        return;
    }
    T().fixedDeltaTime = seconds;
}
void Time::SetTimeScale(float scale) {
    // Zero passes. NaN fails the test like a negative value does, and both are stored as 0 instead
    // of keeping the previous scale.
    if (!(scale >= 0)) {
        Log::Warning("Time.SetTimeScale: {} is not a valid time scale; using 0", scale);
        scale = 0;
    }
    T().timeScale = scale;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // Zero and negative values are raised to 0.001 seconds without a warning.
    T().maximumDeltaTime = std::max(seconds, 0.001f);
}

void ScreenState::Set(int w, int h, float dotsPerInch) {
    if (w <= 0 || h <= 0) {
        Log::Error("Screen: ignoring impossible size {}x{}", w, h);
        return;
    }
    if (w == width && h == height && dotsPerInch == dpi) return;
    width = w;
    height = h;
    // A density of zero or less keeps the previous one, while the new size still applies.
    if (dotsPerInch > 0) dpi = dotsPerInch;
    // Without an explicit safe area, the area follows the full screen at every size change.
    if (!safeAreaSet) {
        safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    } else {
        // Keep an explicit safe area inside the screen.
        safeArea.x = std::clamp(safeArea.x, 0.0f, static_cast<float>(w));
        safeArea.y = std::clamp(safeArea.y, 0.0f, static_cast<float>(h));
        // The position is clamped first, so the upper limit here cannot be negative. With x 100
        // and width 1700 on a screen 1280 wide, x stays 100 and the width becomes 1180.
        safeArea.width = std::clamp(safeArea.width, 0.0f, static_cast<float>(w) - safeArea.x);
        safeArea.height = std::clamp(safeArea.height, 0.0f, static_cast<float>(h) - safeArea.y);
    }
    // Raised last, so listeners already see the new size, density and safe area together.
    changed.Invoke();
}

void ScreenState::SetSafeArea(const Rect& rect) {
    Rect r = rect;
    r.x = std::clamp(r.x, 0.0f, static_cast<float>(width));
    r.y = std::clamp(r.y, 0.0f, static_cast<float>(height));
    r.width = std::clamp(r.width, 0.0f, static_cast<float>(width) - r.x);
    r.height = std::clamp(r.height, 0.0f, static_cast<float>(height) - r.y);
    // Set even when the rectangle equals the current one, so that a later resize clamps this area
    // instead of resetting it to the full screen.
    safeAreaSet = true;
    if (r == safeArea) return;
    safeArea = r;
    changed.Invoke();
}

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
float Screen::Dpi() {
    return S().dpi;
}
Rect Screen::SafeArea() {
    return S().safeArea;
}
int Screen::SleepTimeout() {
    return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}
ScreenOrientation Screen::Orientation() {
    // A square screen counts as portrait.
    return S().width > S().height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

const std::string& Application::Version() {
    static const std::string version = GRAVIK_VERSION;
    return version;
}
void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::IsQuitting() {
    return Engine::Current().QuitRequested();
}
bool Application::IsFocused() {
    return Engine::Current().Focused();
}
bool Application::IsPlaying() {
    // Uses the lookup that may return null, so having no engine gives false.
    return Engine::CurrentOrNull() != nullptr;
}
const std::string& Application::PersistentDataPath() {
    return Engine::Current().DataPath();
}
const std::string& Application::ContentPath() {
    return Engine::Current().ContentPath();
}
bool Application::IsDevelopmentBuild() {
    return Engine::Current().Config().developmentBuild;
}

} // namespace Platform
