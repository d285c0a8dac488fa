/*
 * Turns the text of a remote value into a typed setting and keeps the program-wide lists of
 * settings and update handlers. A RemoteConfig holds one setter, and the setter's parameter type
 * decides how SetValue() parses the text. Parsing is strict, so malformed text never reaches a
 * setter. The registry only collects entries; applying them is left to its users.
 */
#include "services/RemoteConfig.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace BrelkTools::EasyRemoteConfigs {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The result tells whether the text was a boolean, and out carries which one. " TRUE " is
// accepted, while "1" and "yes" are not. The comma expressions assign out and then return true.
bool ParseBool(std::string_view text, bool& out) {
    std::string lower;
    for (char c : Trim(text)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return out = true, true;
    if (lower == "false") return out = false, true;
    return false;
}

// The whole trimmed text must be one number: for an int "12" gives 12, while "12px", "3.5" and the
// too large "3000000000" fail. On failure out keeps its value.
template <class N> bool ParseNumber(std::string_view text, N& out) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is taken off here. A lone "+" becomes
    // empty and fails on the next line.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    N parsed{};
#ifdef __EMSCRIPTEN__
    // The browser's C++ library reads no floating-point numbers with from_chars: strtod, held to
    // the same plain decimal form.
    if constexpr (std::is_floating_point_v<N>) {
        // strtod would also take hexadecimal numbers, infinities, NaN and leading spaces; these
        // checks refuse them.
        if (text.find_first_of("xXnNiI") != std::string_view::npos ||
            !(std::isdigit(static_cast<unsigned char>(text.front())) != 0 || text.front() == '-' ||
              text.front() == '.'))
            return false;
        std::string copy(text);
        // strtod sets errno on a range error but does not clear it on success, so an older error
        // would otherwise reject a good number.
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(copy.c_str(), &end);
        if (errno != 0 || end != copy.c_str() + copy.size()) return false;
        parsed = static_cast<N>(value);
    } else
#endif
    {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size()) return false;
    }
    // from_chars reads the words "inf" and "nan" as numbers, and they must not reach a setting.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(parsed)) return false;
    out = parsed;
    return true;
}

const char* TypeText(const RemoteConfigField& field) {
    // The cases follow the order of the alternatives in RemoteConfigField. A change there needs a
    // change here, or the warning in SetValue() names the wrong type.
    switch (field.index()) {
    case 0:
        return "Bool";
    case 1:
        return "Int";
    case 2:
        return "Float";
    default:
        return "String";
    }
}

std::vector<RemoteConfigRegistry::Setting>& SettingList() {
    // Built on the first call, so a registration that runs during static initialisation finds the
    // list ready whatever the order of the source files.
    static std::vector<RemoteConfigRegistry::Setting> list;
    return list;
}

std::vector<RemoteConfigRegistry::Handler>& HandlerList() {
    static std::vector<RemoteConfigRegistry::Handler> list;
    return list;
}

} // namespace

RemoteConfig::RemoteConfig(std::string key, std::string description, RemoteConfigField field)
    : key(std::move(key)), description(std::move(description)), type(TypeText(field)),
      field(std::move(field)) {}

bool RemoteConfig::SetValue(const std::string& text) {
    // The text is kept even when it does not parse, so value can differ from what the setting
    // holds.
    value = text;
    bool parsed = false;
    std::visit(
        [&](const auto& setter) {
            using F = std::decay_t<decltype(setter)>;
            if constexpr (std::is_same_v<F, std::function<void(bool)>>) {
                bool b = false;
                // Parsing comes first in the condition: a missing setter then still counts as
                // parsed and causes no warning.
                if ((parsed = ParseBool(text, b)) && setter) setter(b);
            } else if constexpr (std::is_same_v<F, std::function<void(int)>>) {
                int i = 0;
                if ((parsed = ParseNumber(text, i)) && setter) setter(i);
            } else if constexpr (std::is_same_v<F, std::function<void(float)>>) {
                float f = 0;
                if ((parsed = ParseNumber(text, f)) && setter) setter(f);
            } else {
                // A string takes any text as it is, spaces included, so this branch cannot fail.
                parsed = true;
                if (setter) setter(text);
            }
        },
        field);
    if (!parsed)
        Platform::Log::Warning("Remote config: \"{}\" is not a valid {} for {}; the setting keeps its value",
                               text, type, key);
    return parsed;
}

bool RemoteConfigRegistry::AddSetting(std::string key, std::string description, RemoteConfigField field) {
    // Keys are not compared, so two settings with the same key both stay listed. The constant true
    // result lets a registration serve as the initialiser of a variable.
    SettingList().push_back(Setting{std::move(key), std::move(description), std::move(field)});
    return true;
}

bool RemoteConfigRegistry::AddUpdateHandler(std::string name, std::function<void()> handler) {
    HandlerList().push_back(Handler{std::move(name), std::move(handler)});
    return true;
}

// This is the live list, not a copy: adding a setting while walking it can invalidate the
// iterators.
const std::vector<RemoteConfigRegistry::Setting>& RemoteConfigRegistry::Settings() {
    return SettingList();
}

const std::vector<RemoteConfigRegistry::Handler>& RemoteConfigRegistry::UpdateHandlers() {
    return HandlerList();
}

} // namespace BrelkTools::EasyRemoteConfigs
