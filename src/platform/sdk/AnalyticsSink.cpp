/*
 * Turns analytics records into numbered JSON lines, which one sink appends to a file and the other
 * keeps in memory. Both sinks take a number from their own counter, then let PrepareRecord stamp
 * the record and make its data a finite-valued object before it is stored. The file sink sets its
 * counter on the first write, by repairing the file's end and reading back the last number in it.
 * ToJsonLine gives both the same text.
 */
#include "platform/sdk/AnalyticsSink.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform::Sdk {

namespace {

// Walks arrays and objects recursively and edits them in place. Only floating-point nodes are
// tested, since JSON integers cannot hold NaN or infinity.
int Sanitize(nlohmann::ordered_json& node) {
    int replaced = 0;
    if (node.is_number_float()) {
        if (!std::isfinite(node.get<double>())) {
            node = 0;
            ++replaced;
        }
    } else if (node.is_structured()) {
        for (auto& child : node) replaced += Sanitize(child);
    }
    return replaced;
}

void PrepareRecord(AnalyticsRecord& record, std::uint64_t sequence) {
    record.sequence = sequence;
    // ToJsonLine copies members of an object only, so data of another kind, null included, becomes
    // an empty object here.
    if (!record.data.is_object()) record.data = nlohmann::ordered_json::object();
    const int replaced = Sanitize(record.data);
    if (replaced > 0)
        Log::Warning("Analytics: {} non-finite value(s) in a {} event sent as 0", replaced, record.service);
}

/// The "seq" of the last complete line of `text`, or 0.
std::uint64_t LastSequence(const std::string& text) {
    std::size_t end = text.size();
    // Scans lines from the end backwards, skipping blank ones and those without an unsigned "seq".
    // For {"seq":7} plus a newline (10 characters), the first pass finds an empty line at 10 and
    // sets end to 9; the second parses characters 0 to 8 and returns 7.
    while (end > 0) {
        std::size_t start = text.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        if (end > start) {
            nlohmann::json line;
            std::string error;
            if (ParseJson(std::string_view(text).substr(start, end - start), line, error, "") &&
                line.is_object() && line.contains("seq") && line["seq"].is_number_unsigned())
                return line["seq"].get<std::uint64_t>();
        }
        if (start == 0) break;
        end = start - 1;
    }
    return 0;
}

} // namespace

int SanitizeNumbers(nlohmann::ordered_json& data) {
    return Sanitize(data);
}

std::string ToJsonLine(const AnalyticsRecord& record) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["seq"] = record.sequence;
    line["service"] = record.service;
    if (record.data.is_object())
        for (auto it = record.data.begin(); it != record.data.end(); ++it) line[it.key()] = it.value();
    // A replaced NaN would otherwise print as null; the sinks sanitise first, this is the last guard.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

FileAnalyticsSink::FileAnalyticsSink(std::string filePath) : path(std::move(filePath)) {}

void FileAnalyticsSink::Open() {
    // Set before anything can fail, so the file is examined once per sink; when it is absent or
    // unreadable, numbering starts from the initial 1.
    opened = true;
    if (!Files::Exists(path)) return;
    std::string text;
    std::string error;
    if (!Files::ReadText(path, text, &error)) {
        Log::Error("Analytics: cannot read {}: {}", path, error);
        return;
    }
    if (!text.empty() && text.back() != '\n') {
        const std::size_t keep = text.rfind('\n');
        // Keeps everything up to and including the last newline: "a", newline, "bc" is cut to 2
        // bytes. With no newline at all the whole content is one torn line and the size becomes 0.
        const std::size_t size = keep == std::string::npos ? 0 : keep + 1;
        Log::Warning("Analytics: {} ends with a torn line; cutting it off", path);
        std::error_code ec;
        std::filesystem::resize_file(path, size, ec);
        if (ec) Log::Error("Analytics: cannot repair {}: {}", path, ec.message());
        text.resize(size);
    }
    next = LastSequence(text) + 1;
}

std::uint64_t FileAnalyticsSink::Write(AnalyticsRecord record) {
    if (!opened) Open();
    // The number is used up even if the open or the append fails below, so a dropped event leaves
    // a gap in the file's sequence rather than a number used twice.
    const std::uint64_t sequence = next++;
    PrepareRecord(record, sequence);
    const std::string line = ToJsonLine(record) + "\n";
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) Files::EnsureDirectory(parent.string());
    // Opened and closed for every event, so no descriptor is held between writes. O_APPEND places
    // each write at the file's current end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Analytics: cannot open {}: {}", path, std::strerror(errno));
        return sequence;
    }
    // One write call per line: appends never interleave and a crash tears at most this line.
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size()))
        Log::Error("Analytics: cannot append to {}: {}", path,
                   written < 0 ? std::strerror(errno) : "short write");
    ::close(fd);
    return sequence;
}

std::uint64_t RecordingAnalyticsSink::Write(AnalyticsRecord record) {
    // Clear() empties the records but leaves this counter alone, so numbers keep rising after it.
    const std::uint64_t sequence = next++;
    PrepareRecord(record, sequence);
    records.push_back(std::move(record));
    return sequence;
}

std::vector<std::string> RecordingAnalyticsSink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const auto& r : records) lines.push_back(ToJsonLine(r));
    return lines;
}

} // namespace Platform::Sdk
