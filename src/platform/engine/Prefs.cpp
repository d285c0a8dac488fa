/*
 * Keeps preferences in a map from key to JSON value and mirrors that map to one file. The
 * constructor fills the map once; after that the getters read memory only, and a change goes
 * through Changed() to Save(), which rewrites the whole file from the map. A getter answers with
 * the caller's default when the key is absent or holds another type. The static Prefs functions
 * hold no state: they forward to the preferences of Engine::Current(), so they need a current
 * engine.
 */
#include "platform/engine/Prefs.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

Preferences::Preferences(std::string file) : path(std::move(file)) {
    // A missing file is an ordinary first start, so the map stays empty and nothing is logged.
    if (path.empty() || !Files::Exists(path)) return;
    std::string text;
    if (!Files::ReadText(path, text)) {
        Log::Error("Prefs: cannot read {}", path);
        return;
    }
    nlohmann::json j;
    std::string error;
    if (!ParseJson(text, j, error, path)) {
        Log::Error("Prefs: {}; starting with no preferences", error);
        return;
    }
    if (!j.is_object()) {
        Log::Error("Prefs: {} is not a JSON object; starting with no preferences", path);
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& value = it.value();
        if (!value.is_number() && !value.is_string())
            Log::Warning("Prefs: {}: \"{}\" is not an int, float or string; kept as it is", path, it.key());
        values[it.key()] = value;
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    // Types are matched, not converted: a key holding 2.0 or "2" gives the default here, with no
    // warning.
    if (it == values.end() || !it->second.is_number_integer()) return defaultValue;
    int v = 0;
    // The stored integer can be wider than an int: 3000000000 passes the type check above but not
    // this one.
    if (!JsonToInteger(it->second, v)) {
        Log::Warning("Prefs: \"{}\" holds {}, which does not fit an int; using {}", key, it->second.dump(),
                     defaultValue);
        return defaultValue;
    }
    return v;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    // An integer does not count as a float: after SetInt("k", 3), GetFloat("k", 1) gives 1.
    // SetFloat("k", 3) is written as 3.0, so it is still a float after a reload.
    if (it == values.end() || !it->second.is_number_float()) return defaultValue;
    float v = 0;
    if (!JsonToFloat(it->second, v)) {
        Log::Warning("Prefs: \"{}\" holds {}, which does not fit a float; using {}", key, it->second.dump(),
                     defaultValue);
        return defaultValue;
    }
    return v;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end() || !it->second.is_string()) return defaultValue;
    return it->second.get<std::string>();
}

void Preferences::SetInt(const std::string& key, int value) {
    values[key] = value;
    Changed();
}
void Preferences::SetFloat(const std::string& key, float value) {
    // The JSON library would write NaN or infinity as null, and the key would come back with the
    // wrong type.
    if (!std::isfinite(value)) {
        Log::Error("Prefs: refusing to store {} for \"{}\" (not a finite number)", value, key);
        return;
    }
    // A float widens to a double exactly, so it reads back as the same float.
    values[key] = static_cast<double>(value);
    Changed();
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    Changed();
}
bool Preferences::HasKey(const std::string& key) const {
    return values.count(key) > 0;
}
void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing, so the file is not rewritten.
    if (values.erase(key)) Changed();
}
void Preferences::DeleteAll() {
    values.clear();
    Changed();
}

void Preferences::Changed() {
    // The result is dropped because the setters return nothing. After a failed write the map still
    // holds the new value, and the next change tries again with the whole map.
    Save();
}

bool Preferences::Save() {
    if (path.empty()) return true;
    // Starts as an object so that an empty map is written as {}; a default JSON value would be
    // written as null, which the constructor rejects.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& entry : values) j[entry.first] = entry.second;
    // Strings come from callers and may not be UTF-8: replace what cannot be written.
    std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!Files::WriteAtomic(path, text)) {
        Log::Error("Prefs: cannot save {}", path);
        return false;
    }
    return true;
}

int Prefs::GetInt(const std::string& key, int d) {
    return Engine::Current().Prefs().GetInt(key, d);
}
float Prefs::GetFloat(const std::string& key, float d) {
    return Engine::Current().Prefs().GetFloat(key, d);
}
std::string Prefs::GetString(const std::string& key, const std::string& d) {
    return Engine::Current().Prefs().GetString(key, d);
}
void Prefs::SetInt(const std::string& key, int v) {
    Engine::Current().Prefs().SetInt(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
    Engine::Current().Prefs().SetFloat(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Engine::Current().Prefs().SetString(key, v);
}
bool Prefs::HasKey(const std::string& key) {
    return Engine::Current().Prefs().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    Engine::Current().Prefs().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Engine::Current().Prefs().DeleteAll();
}
bool Prefs::Save() {
    return Engine::Current().Prefs().Save();
}

} // namespace Platform
