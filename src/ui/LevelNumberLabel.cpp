/*
 * Shows the player's level as a number counted from 1, through a format string that can be set in
 * the scene. The string is checked by a small parser before it reaches fmt, because a faulty
 * runtime format would throw; a rejected one gives the plain label. Update compares the level with
 * the one last written and rebuilds the text only on a difference.
 */
#include "ui/LevelNumberLabel.h"

#include <string_view>

#include <fmt/format.h>

#include "game/Game.h"
#include "game/PlayerProgress.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Menus {

GRAVIK_REGISTER(LevelNumberLabel, "Menus.LevelNumberLabel")

namespace {
int PlayerLevel() {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    // Without a game the index is 0, so the label reads as level 1.
    return game ? game->GetPlayerProgress().Level() : 0;
}

// [[fill]align][sign][#][0][width][type] for a whole number, the width at most 3 digits.
bool IsNumberSpec(std::string_view spec) {
    auto isAlign = [](char c) { return c == '<' || c == '>' || c == '^'; };
    std::size_t p = 0;
    // The second character is tested first, since a fill may itself be an alignment sign: in "*>4"
    // the fill is '*' and parsing goes on at '4'. Only a one-byte ASCII fill is accepted.
    if (spec.size() >= 2 && isAlign(spec[1]) && static_cast<unsigned char>(spec[0]) < 0x80 &&
        spec[0] != '{' && spec[0] != '}')
        p = 2;
    else if (!spec.empty() && isAlign(spec[0]))
        p = 1;
    if (p < spec.size() && (spec[p] == '+' || spec[p] == '-' || spec[p] == ' ')) ++p;
    if (p < spec.size() && spec[p] == '#') ++p;
    if (p < spec.size() && spec[p] == '0') ++p;
    // Stopping after three digits bounds the padding: "1000" leaves its last 0 unread, so the
    // final check rejects it.
    for (int digits = 0; p < spec.size() && digits < 3 && spec[p] >= '0' && spec[p] <= '9'; ++digits) ++p;
    if (p < spec.size() && std::string_view("dxXobB").find(spec[p]) != std::string_view::npos) ++p;
    return p == spec.size();
}

// Whether `format` formats the one number without fault: text with "{{" and "}}", and fields
// "{}" (at most one) or "{0}" (any number of them, not beside a "{}"), each with an optional
// IsNumberSpec after a colon. Checked before formatting, which then cannot fail.
bool IsLevelFormat(std::string_view format) {
    int automatic = 0;
    bool manual = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '{' && c != '}') continue;
        // A doubled brace is literal text, so both characters are skipped.
        if (i + 1 < format.size() && format[i + 1] == c) {
            ++i;
            continue;
        }
        if (c == '}') return false;
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view field = format.substr(i + 1, close - i - 1);
        // An inner brace would be a nested width such as "{:{}}", which needs a second argument.
        if (field.find('{') != std::string_view::npos) return false;
        const std::size_t colon = field.find(':');
        // Without a colon, find gives npos and substr takes the whole field as the id.
        const std::string_view id = field.substr(0, colon);
        if (id.empty())
            ++automatic;
        else if (id == "0")
            manual = true;
        else
            return false;
        if (colon != std::string_view::npos && !IsNumberSpec(field.substr(colon + 1))) return false;
        i = close;
    }
    // fmt does not allow automatic and numbered fields in one string, and a second "{}" would ask
    // for an argument that is not passed.
    return automatic <= 1 && !(automatic == 1 && manual);
}
} // namespace

std::string LevelNumberLabel::Label() const {
    const long long number = static_cast<long long>(PlayerLevel()) + 1;
    if (!IsLevelFormat(format)) return fmt::format("LEVEL {}", number);
    return fmt::format(fmt::runtime(format), number);
}

void LevelNumberLabel::OnEnable() {
    Base::OnEnable();
    shown = -1;
    Refresh();
}

void LevelNumberLabel::Update() {
    if (PlayerLevel() != shown) Refresh();
}

void LevelNumberLabel::Refresh() {
    // The level is recorded even without a text, so Update does not retry each frame. A change to
    // format or text alone shows only at the next Refresh.
    shown = PlayerLevel();
    if (Platform::Text* t = text.Get()) t->SetText(Label());
}

} // namespace Menus
