/*
 * Passes each log line through one level threshold, then writes it to the console and to every
 * registered sink in the order they were added. Threshold, console switch and sink list live in a
 * single shared state. LogCapture works by altering that state: it registers itself, lowers the
 * threshold and may mute the console, then undoes this when destroyed, so nested captures must end
 * in reverse order.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace Platform {

namespace {
struct LogState {
    LogLevel level = LogLevel::Message;
    bool console = true;
    // Not owned: a sink must stay alive until it is removed.
    std::vector<LogSink*> sinks;
    ConsoleSink consoleSink;
};
LogState& State() {
    // Built on first use, so logging already works while other static objects are being
    // constructed.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    default:
        return "";
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (!Enabled(level)) return;
    if (s.console) s.consoleSink.Write(level, line);
    // Copy: a sink may remove itself while writing.
    auto sinks = s.sinks;
    for (LogSink* sink : sinks) sink->Write(level, line);
}

bool Log::Enabled(LogLevel level) {
    // With the threshold at Warning (2), Message (1) is refused and Error (3) passes. A threshold
    // of None (4) silences everything, and None itself is refused as a line's level.
    return level >= State().level && level != LogLevel::None;
}
LogLevel Log::Level() {
    return State().level;
}
void Log::SetLevel(LogLevel level) {
    State().level = level;
}

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"message", LogLevel::Message},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"none", LogLevel::None}};
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Drops every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // The view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(out);
}

LogCapture::LogCapture(bool silenceConsole) : previousLevel(Log::Level()) {
    Log::AddSink(this);
    if (silenceConsole && State().console) {
        // Set only when this capture did the muting, so an inner capture leaves the console off
        // for the outer one.
        restoreConsole = true;
        Log::SetConsoleEnabled(false);
    }
    // Capture everything, debug lines included; the previous level comes back on
    // destruction.
    Log::SetLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (restoreConsole) Log::SetConsoleEnabled(true);
    Log::SetLevel(previousLevel);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    lines.push_back({level, std::string(line)});
}

int LogCapture::Count(std::string_view text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

} // namespace Platform
