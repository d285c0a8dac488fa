/*
 * Imitates a remote configuration download with a local JSON file. Fetch reads the file for its
 * delay and failure settings and sets a completion time; Tick, given the same clock, waits for
 * that time and then either gives up or calls Complete. Complete reads the file again, so the
 * values are those present at completion, not at the request.
 */
#include "platform/sdk/RemoteConfigSource.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform::Sdk {

namespace {

/// The file's top-level object, or null when it is absent; `problem` says why when it cannot be used.
nlohmann::json ReadFile(const std::string& path, std::string& problem) {
    problem.clear();
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves problem empty, which lets Complete treat it as having no
    // values without logging an error.
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    std::string error;
    if (!ParseJson(text.str(), root, error, path)) {
        problem = error;
        return nullptr;
    }
    if (!root.is_object()) {
        problem = path + " is not a JSON object";
        return nullptr;
    }
    return root;
}

// Strings are returned without their JSON quotes; other values become JSON text, so 3 gives "3"
// and true gives "true".
std::string AsText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

} // namespace

void RemoteConfigSource::Fetch(double now) {
    // A request made while one is waiting is ignored and does not move its completion time.
    if (pending) return;
    std::string problem;
    // A parse problem is not reported here; the default delay applies, and Complete logs it if the
    // file is still unusable then.
    const nlohmann::json root = ReadFile(path, problem);
    double delay = defaultDelay;
    failing = false;
    if (root.is_object()) {
        if (root.contains("fetchDelay")) {
            const auto& d = root["fetchDelay"];
            if (d.is_number() && std::isfinite(d.get<double>()) && d.get<double>() >= 0)
                delay = d.get<double>();
            else
                Log::Warning("Remote config: {}: \"fetchDelay\" must be a number of seconds >= 0; {} s used",
                             path, defaultDelay);
        }
        if (root.contains("fetchFails"))
            failing = root["fetchFails"].is_boolean() && root["fetchFails"].get<bool>();
    }
    // A delay above the limit fails at the limit instead of succeeding late; one exactly equal to
    // it can still succeed.
    if (delay > timeoutSeconds) {
        delay = timeoutSeconds;
        failing = true;
    }
    completeAt = now + delay;
    pending = true;
}

void RemoteConfigSource::Tick(double now) {
    if (!pending || now < completeAt) return;
    // Cleared before Complete runs, so a listener of OnUpdated can start another fetch.
    pending = false;
    if (failing) {
        Log::Warning("Remote config: the fetch failed or timed out; the settings keep their values");
        return;
    }
    Complete();
}

void RemoteConfigSource::Complete() {
    std::string problem;
    const nlohmann::json root = ReadFile(path, problem);
    // Old values go even when the file is now absent or unusable, unlike a failed fetch, which
    // never gets here and keeps them.
    values.clear();
    if (!problem.empty()) {
        Log::Error("Remote config: {}; no remote values", problem);
    } else if (root.is_object() && root.contains("values")) {
        if (root["values"].is_object()) {
            for (const auto& [key, value] : root["values"].items()) values[key] = AsText(value);
        } else {
            Log::Error("Remote config: {}: \"values\" must be an object; no remote values", path);
        }
    }
    // Set even when no values were found, and before the listeners run, so they see the finished
    // state.
    ready = true;
    OnUpdated.Invoke();
}

std::optional<std::string> RemoteConfigSource::GetValueAsString(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

} // namespace Platform::Sdk
