#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Touch.h"

namespace Platform {

/// One scripted finger event, due at a game time or at a frame.
struct InputScriptEvent {
    double time = -1;        ///< seconds of scaled game time; -1 when the event is due at `frame`
    std::int64_t frame = -1; ///< frame number (Time::FrameCount()); -1 when due at `time`
    int finger = 0;          ///< the script's finger number, fed as the raw finger id
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0}; ///< pixels, origin bottom-left
};

/// Scripted finger input for tests and replays: a JSON array of events
///   [{"time": 0.1, "finger": 0, "phase": "Began", "x": 540, "y": 600}, ...]
/// with "frame" instead of "time" where wanted. "phase" is one of "Began", "Moved", "Ended",
/// "Canceled"; a finger that gets no event in a frame is Stationary. Events play in file order.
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
