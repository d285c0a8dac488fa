#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

/// One event handed to an outside analytics service, as the stand-ins record it: `sequence`
/// (given by the sink, strictly increasing within one sink), `service` (which stand-in sent it,
/// e.g. "gameanalytics") and `data`, a JSON object with the event's own members (`kind` first).
/// Numbers in `data` are always finite.
struct AnalyticsRecord {
    std::uint64_t sequence = 0;
    std::string service;
    nlohmann::ordered_json data;
};

/// Where the analytics stand-ins deliver their events.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// Gives the record its sequence number, stores it and returns that number. Non-finite numbers
    /// anywhere in `data` are replaced by 0 (one warning line each) before it is stored.
    virtual std::uint64_t Write(AnalyticsRecord record) = 0;
};

/// Appends one JSON line per event to a file: {"seq":N,"service":"...",<data members>}. The
/// sequence continues after the last complete line already in the file, so several runs on one
/// data folder keep one increasing sequence. A torn last line (a crash in the middle of a write)
/// is cut off, with one warning, when the sink opens the file. Each line goes out in a single
/// append, so a crash leaves the file ending at a line boundary or with one torn line.
/// A file that cannot be written logs one error line per failed event; events are then dropped.
class FileAnalyticsSink final : public IAnalyticsSink {
public:
    explicit FileAnalyticsSink(std::string path);
    std::uint64_t Write(AnalyticsRecord record) override;
    const std::string& Path() const { return path; }
    /// The sequence number the next event gets.
    std::uint64_t NextSequence() const { return next; }

private:
    void Open();
    std::string path;
    std::uint64_t next = 1;
    bool opened = false;
};

/// Keeps every record in memory (tests), with the sequence starting at 1.
class RecordingAnalyticsSink final : public IAnalyticsSink {
public:
    std::uint64_t Write(AnalyticsRecord record) override;
    const std::vector<AnalyticsRecord>& Records() const { return records; }
    /// The records' one-line JSON texts, as the file sink would write them.
    std::vector<std::string> Lines() const;
    void Clear() { records.clear(); }

private:
    std::vector<AnalyticsRecord> records;
    std::uint64_t next = 1;
};

/// The line the file sink writes for `record` (no newline).
std::string ToJsonLine(const AnalyticsRecord& record);
/// Replaces every non-finite number inside `data` by 0; returns how many were replaced.
int SanitizeNumbers(nlohmann::ordered_json& data);

} // namespace Platform::Sdk
