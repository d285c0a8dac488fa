#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

namespace Platform::Sdk {

/// Stand-in for the remote configuration the game-analytics service delivers. The values live in
/// a file a person can edit, "remote-config.json" in the data folder:
///   {"values": {"TransiLevel": true, "InterEvery": 45}, "fetchDelay": 0.5, "fetchFails": false}
/// A fetch starts when the service is initialised and completes `fetchDelay` seconds of engine
/// real time later (default 0.5): the file is read then, the values become readable as text
/// (strings as they are, booleans "true"/"false", numbers in JSON form, anything else as its JSON
/// text) and OnUpdated is raised. No file: the fetch succeeds with no values, so every setting
/// keeps its default. A malformed file logs one error line and gives no values. With "fetchFails"
/// true, or a delay past `timeoutSeconds`, the fetch fails with one warning: nothing becomes ready
/// and OnUpdated is not raised. Main thread only; Tick is called once per frame.
class RemoteConfigSource {
public:
    static constexpr const char* fileName = "remote-config.json";
    static constexpr double defaultDelay = 0.5;
    static constexpr double timeoutSeconds = 10;

    explicit RemoteConfigSource(std::string path) : path(std::move(path)) {}

    /// Starts a fetch at engine real time `now`; ignored while one is pending.
    void Fetch(double now);
    /// Completes the pending fetch once its time has come.
    void Tick(double now);

    /// True once a fetch has completed.
    bool IsReady() const { return ready; }
    bool IsFetching() const { return pending; }
    /// The value of `key` as text, or nothing when the source has no such key.
    std::optional<std::string> GetValueAsString(const std::string& key) const;
    /// Raised on the main thread each time a fetch completed.
    Event<> OnUpdated;
    const std::string& Path() const { return path; }

private:
    void Complete();
    std::string path;
    std::map<std::string, std::string> values;
    double completeAt = 0;
    bool pending = false;
    bool failing = false;
    bool ready = false;
};

} // namespace Platform::Sdk
