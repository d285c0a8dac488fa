/*
 * Chooses a text's font and measures the string with it, so the preferred size follows the
 * fallback too.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Font.h"

namespace Platform {

GRAVIK_REGISTER(Text)

const Font& Text::GetFont() const {
    // A path that fails to load falls through to the default.
    if (!font.empty())
        if (const Font* f = Font::Load(Files::Join(Engine::Current().ContentPath(), font))) return *f;
    return Font::Default();
}

Vec2 Text::PreferredSize() const {
    return GetFont().Measure(text, fontSize, lineSpacing);
}

} // namespace Platform
