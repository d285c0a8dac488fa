#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Touch.h"

namespace Platform {

/// One scripted event, due at a game time or at a frame: a finger's, or a press of the back key.
struct InputScriptEvent {
    double time = -1;        ///< seconds of scaled game time; -1 when the event is due at `frame`
    std::int64_t frame = -1; ///< frame number (Time::FrameCount()); -1 when due at `time`
    bool backKey = false;    ///< a press of the back key (Escape on a desktop); no finger then
    int finger = 0;          ///< the script's finger number, fed as the raw finger id
    TouchPhase phase = TouchPhase::Began;
    /// Where the finger is, origin bottom-left: pixels, or fractions of the screen's width and
    /// height when `relative`.
    Vec2 position{0};
    bool relative = false;

    /// The position in pixels on a screen of `width` x `height`.
    Vec2 Pixels(int width, int height) const {
        return relative
                   ? Vec2(position.x * static_cast<float>(width), position.y * static_cast<float>(height))
                   : position;
    }
};

/// Scripted input for tests and replays: a JSON array of events
///   [{"time": 0.1, "finger": 0, "phase": "Began", "x": 540, "y": 600},
///    {"time": 0.2, "finger": 0, "phase": "Ended", "rx": 0.5, "ry": 0.3125},
///    {"time": 9.0, "key": "Back"}, ...]
/// with "frame" instead of "time" where wanted. A finger's place is "x" and "y" in pixels, or
/// "rx" and "ry" as fractions of the screen's width and height (0 to 1, origin bottom-left), so
/// that a script plays alike at any screen size. "phase" is one of "Began", "Moved", "Ended",
/// "Canceled"; a finger that gets no event in a frame is Stationary. "key": "Back" presses the
/// phone's back key (Escape on a desktop) once. Events play in file order.
class InputScript {
public:
    /// Reads a script from JSON text. On failure returns false and sets `error` to one line naming
    /// the entry ("entry 3 (/2/phase): ..."); `out` is left unchanged.
    [[nodiscard]] static bool Parse(std::string_view text, InputScript& out, std::string& error);
    /// Reads the file at `path`; errors start with the path.
    [[nodiscard]] static bool Load(const std::string& path, InputScript& out, std::string& error);

    /// The script as JSON text that Parse reads back to the same events, one event per line.
    std::string ToJson() const;
    /// Writes ToJson() to `path` atomically; false with one error line on failure.
    bool Save(const std::string& path) const;

    const std::vector<InputScriptEvent>& Events() const { return events; }
    bool Empty() const { return events.empty(); }
    void Add(const InputScriptEvent& e) { events.push_back(e); }
    void Clear() { events.clear(); }

private:
    std::vector<InputScriptEvent> events;
};

} // namespace Platform
