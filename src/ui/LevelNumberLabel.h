#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace Menus {

/// Writes the player's level, counted from 1 as the win and fail screens count it, into `text`
/// through `format` ("LEVEL {}" gives "LEVEL 7"), and keeps it current while enabled (the level
/// moves on between a win and the next intro).
class LevelNumberLabel final : public Platform::Behaviour {
    GRAVIK_OBJECT(LevelNumberLabel, Platform::Behaviour)

public:
    Platform::Ref<Platform::Text> text;
    /// Text with "{}" (or "{0}") for the number, optionally with a width, fill, alignment, sign or
    /// base ("{:03}", "{:>4}", "{:#x}"); any other format (an unclosed brace, a second "{}", a
    /// precision...) gives "LEVEL 7".
    std::string format = "LEVEL {}";

    /// The label for the player's level now (the level index plus 1).
    std::string Label() const;
    void Refresh();

    void OnEnable() override;
    void Update() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("text", text);
        v("format", format);
    }

private:
    int shown = -1;
};

} // namespace Menus
