#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Platform {

enum class LogLevel { Debug = 0, Message = 1, Warning = 2, Error = 3, None = 4 };

/// Receives every line at or above the log's level. Sinks are called on the
/// main thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// The engine's log: message, warning and error (plus debug lines below the
/// default level). Lines go to every installed sink; with no sink installed
/// they go to the console.
class Log {
public:
    static void Write(LogLevel level, std::string_view line);

    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... args) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A> static void Message(fmt::format_string<A...> f, A&&... args) {
        if (Enabled(LogLevel::Message)) Write(LogLevel::Message, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... args) {
        if (Enabled(LogLevel::Warning)) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... args) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }

    static bool Enabled(LogLevel level);
    static LogLevel Level();
    static void SetLevel(LogLevel level);
    /// Parses "debug", "message", "warning", "error" or "none"; false for
    /// anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);

    /// Adds a sink. The console keeps writing unless switched off with
    /// SetConsoleEnabled.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static void SetConsoleEnabled(bool enabled);
};

/// Console sink: warnings and errors to stderr, the rest to stdout.
class ConsoleSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

/// Keeps every line it receives; installed for its lifetime. Used by tests to
/// check logged lines.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    /// Installs itself; `silenceConsole` keeps expected errors out of the test
    /// output.
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Line>& Lines() const { return lines; }
    /// Number of lines containing `text` (at `level`, or at any level when
    /// omitted).
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int CountLevel(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    bool restoreConsole = false;
    LogLevel previousLevel;
};

} // namespace Platform
