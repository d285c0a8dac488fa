#include "platform/engine/Prefs.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace Platform {

Preferences::Preferences(std::string file) : path(std::move(file)) {
    if (path.empty() || !Files::Exists(path)) return;
    std::string text;
    if (!Files::ReadText(path, text)) {
        Log::Error("Prefs: cannot read {}", path);
        return;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Prefs: {} is not a JSON object; starting with no preferences", path);
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (value.is_number_integer())
            values[key] = value.get<int>();
        else if (value.is_number_float())
            values[key] = value.get<float>();
        else if (value.is_string())
            values[key] = value.get<std::string>();
        else
            Log::Warning("Prefs: {}: ignoring \"{}\" (not an int, float or string)", path, key);
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    values[key] = value;
    Changed();
}
void Preferences::SetFloat(const std::string& key, float value) {
    values[key] = value;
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
    if (values.erase(key)) Changed();
}
void Preferences::DeleteAll() {
    values.clear();
    Changed();
}

void Preferences::Changed() {
    Save();
}

bool Preferences::Save() {
    if (path.empty()) return true;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [key, value] : values) std::visit([&](auto& v) { j[key] = v; }, value);
    return Files::WriteAtomic(path, j.dump());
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
