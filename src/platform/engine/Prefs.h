#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

/// Key-value preferences (int, float, string) kept in "prefs.json" in the data
/// directory. Every change is written through at once (atomically), so nothing
/// is lost on a crash; a write that fails logs one error line.
///
/// Values are kept exactly as the file holds them, so loading and saving never
/// changes one: a whole number outside 32 bits or a float outside float range
/// stays in the file as it was, and reading it through GetInt / GetFloat logs a
/// warning and gives the default. Other JSON values are kept the same way.
class Preferences {
public:
    /// Loads `path` if it exists; an empty path keeps everything in memory. A
    /// malformed file logs one error and starts empty (the file is replaced on
    /// the next change).
    explicit Preferences(std::string path);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    /// A value that is not finite is refused with one error line (JSON cannot
    /// hold it); the previous value stays.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the file now; false, with one error line, on failure.
    bool Save();
    const std::string& FilePath() const { return path; }

private:
    void Changed();
    std::string path;
    std::map<std::string, nlohmann::json> values;
};

/// The current engine's preferences.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();
};

} // namespace Platform
