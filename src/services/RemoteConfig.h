#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace BrelkTools::EasyRemoteConfigs {

/// Where a remote setting writes its parsed value: a setter of the setting's own type.
using RemoteConfigField = std::variant<std::function<void(bool)>, std::function<void(int)>,
                                       std::function<void(float)>, std::function<void(const std::string&)>>;

/// One remote setting: its key, description, type text ("Bool", "Int", "Float", "String"), the
/// last text received and the field it fills.
class RemoteConfig {
public:
    RemoteConfig(std::string key, std::string description, RemoteConfigField field);

    const std::string& Key() const { return key; }
    const std::string& Description() const { return description; }
    const std::string& Type() const { return type; }
    const std::string& Value() const { return value; }

    /// Stores `text` as the value, then parses it for the field: booleans "true"/"false" (any case),
    /// 32-bit integers, finite floats with a dot ("1.5", "2e3"); strings as they are; spaces
    /// around the text are allowed. Text that does not parse leaves the field unchanged, logs one
    /// warning naming the key, and returns false.
    bool SetValue(const std::string& text);

private:
    std::string key;
    std::string description;
    std::string type;
    std::string value;
    RemoteConfigField field;
};

/// The remote settings and update handlers known to the program, registered at static
/// initialisation by the code that owns each setting (a setting marks itself remote by
/// registering). EasyRemoteConfig reads this list each time it registers.
class RemoteConfigRegistry {
public:
    struct Setting {
        std::string key;
        std::string description;
        RemoteConfigField field;
    };
    struct Handler {
        std::string name;
        std::function<void()> handler;
    };

    /// Always true (for `static const bool registered = ...`).
    static bool AddSetting(std::string key, std::string description, RemoteConfigField field);
    static bool AddUpdateHandler(std::string name, std::function<void()> handler);
    static const std::vector<Setting>& Settings();
    static const std::vector<Handler>& UpdateHandlers();
};

} // namespace BrelkTools::EasyRemoteConfigs
