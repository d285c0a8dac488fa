#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

/// A TrueType font for measuring (and, in the renderer, rasterising) interface text. Sizes are
/// pixel heights: ascent to descent spans `size` pixels. Text is UTF-8; lines split at '\n'.
class Font {
public:
    /// The game's font: content/fonts/Game.ttf when present, else the system's DejaVu Sans. When
    /// neither loads (one error line), measuring falls back to a fixed advance of half the size.
    static const Font& Default();
    /// The font at a file path, cached; null (one error line per path) when it cannot be read.
    static const Font* Load(const std::string& path);

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const;
    const std::string& Path() const { return path; }
    /// The font file's bytes (empty when not loaded).
    const std::vector<unsigned char>& Data() const { return data; }

    /// Width of one line (no '\n') in pixels, kerning included.
    float LineWidth(std::string_view line, float size) const;
    /// Widest line × (line count × line height).
    Vec2 Measure(std::string_view text, float size, float lineSpacing = 1) const;
    float LineHeight(float size) const;
    /// Distance from the baseline up to the top of the tallest glyphs, in pixels.
    float Ascent(float size) const;

    /// Next code point of UTF-8 `text` at `at` (advanced); U+FFFD for a bad sequence.
    static char32_t NextCodePoint(std::string_view text, std::size_t& at);

private:
    bool LoadFile(const std::string& file);
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::vector<unsigned char> data;
    std::string path;
};

} // namespace Platform
