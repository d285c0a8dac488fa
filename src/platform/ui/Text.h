#pragma once

#include <string>

#include "platform/engine/Reflect.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class Font;

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A string drawn in the element's rectangle with the game's font (or `font`, a content-relative
/// .ttf path), `fontSize` pixels high in canvas units, aligned by `alignment`. Lines break only at
/// '\n'; text wider than the rectangle overflows it.
class Text final : public Graphic {
    GRAVIK_OBJECT(Text, Graphic)

public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize() const { return fontSize; }
    /// Values below 1 are raised to 1.
    void SetFontSize(float value) { fontSize = value < 1 ? 1 : value; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { lineSpacing = value; }
    const std::string& FontPath() const { return font; }
    void SetFontPath(std::string value) { font = std::move(value); }

    /// The font used: `font` when it loads, else the game's font.
    const Font& GetFont() const;
    /// Size of the whole text in canvas units.
    Vec2 PreferredSize() const;
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }

    template <class V> void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
        v("font", font);
    }

private:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    std::string font;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(
    Platform::TextAnchor, {Platform::TextAnchor::UpperLeft, "UpperLeft"},
    {Platform::TextAnchor::UpperCenter, "UpperCenter"}, {Platform::TextAnchor::UpperRight, "UpperRight"},
    {Platform::TextAnchor::MiddleLeft, "MiddleLeft"}, {Platform::TextAnchor::MiddleCenter, "MiddleCenter"},
    {Platform::TextAnchor::MiddleRight, "MiddleRight"}, {Platform::TextAnchor::LowerLeft, "LowerLeft"},
    {Platform::TextAnchor::LowerCenter, "LowerCenter"}, {Platform::TextAnchor::LowerRight, "LowerRight"});
