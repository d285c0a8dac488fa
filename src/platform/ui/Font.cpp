/*
 * Loads TrueType files through stb_truetype and measures UTF-8 text with them. Load keeps one Font
 * per path in a process-wide cache, and Default picks from it by the engine's content folder.
 * Measure splits text into lines, LineWidth walks each with NextCodePoint, and font units become
 * pixels through the scale for the requested size. With no font loaded, measuring uses fixed
 * fractions of the size instead.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <map>

#include <stb_truetype.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace Platform {

// `info` points into the Font's `data` instead of copying it, so those bytes must stay unchanged
// while this exists. The metrics are in unscaled font units.
struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
// The map is never freed, so font pointers taken from it stay valid until the process ends.
std::map<std::string, std::unique_ptr<Font>>& Cache() {
    static auto* cache = new std::map<std::string, std::unique_ptr<Font>>();
    return *cache;
}
constexpr const char* systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
} // namespace

Font::Font() = default;
Font::~Font() = default;

bool Font::Loaded() const {
    return impl != nullptr;
}

bool Font::LoadFile(const std::string& file) {
    path = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto loaded = std::make_unique<Impl>();
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.empty() || offset < 0 || !stbtt_InitFont(&loaded->info, data.data(), offset)) {
        data.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&loaded->info, &loaded->ascent, &loaded->descent, &loaded->lineGap);
    // Set last because Loaded() tests only this pointer.
    impl = std::move(loaded);
    return true;
}

const Font* Font::Load(const std::string& file) {
    auto& cache = Cache();
    auto it = cache.find(file);
    if (it == cache.end()) {
        auto font = std::make_unique<Font>();
        // A failed font is cached too, so later calls return null without reading the file or
        // logging again.
        if (!font->LoadFile(file)) Log::Error("Font: cannot load '{}'", file);
        it = cache.emplace(file, std::move(font)).first;
    }
    return it->second->Loaded() ? it->second.get() : nullptr;
}

const Font& Font::Default() {
    static Font fallback;
    // Looked up once per content folder: texts ask for it every frame.
    static std::string cachedFor = "\n";
    static const Font* cached = nullptr;
    Engine* e = Engine::CurrentOrNull();
    std::string_view contentPath = e ? std::string_view(e->ContentPath()) : std::string_view();
    // `cachedFor` starts as a newline, so even an empty content path misses on the first call. A
    // failed lookup is remembered as well.
    if (cachedFor == contentPath) return cached ? *cached : fallback;
    cachedFor = contentPath;
    cached = nullptr;
    std::string content = contentPath.empty() ? std::string() : Files::Join(contentPath, "fonts/Game.ttf");
    if (!content.empty() && Files::Exists(content)) cached = Load(content);
    if (!cached) cached = Load(systemFont);
    return cached ? *cached : fallback;
}

// Requires `at` to be below text.size().
char32_t Font::NextCodePoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(at++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: for C3 A9 that is 3, then 3 × 64 + 41 = 233, U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts decoding there.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    return cp;
}

float Font::LineWidth(std::string_view line, float size) const {
    if (!impl) {
        std::size_t count = 0;
        for (std::size_t at = 0; at < line.size(); ++count) NextCodePoint(line, at);
        return 0.5f * size * static_cast<float>(count);
    }
    float scale = stbtt_ScaleForPixelHeight(&impl->info, size);
    int width = 0;
    int previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        int glyph = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(NextCodePoint(line, at)));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl->info, glyph, &advance, &bearing);
        // Glyph 0 is the missing glyph, so kerning is skipped after one as well as at the line's
        // start.
        if (previous) width += stbtt_GetGlyphKernAdvance(&impl->info, previous, glyph);
        width += advance;
        previous = glyph;
    }
    return static_cast<float>(width) * scale;
}

float Font::LineHeight(float size) const {
    if (!impl) return size;
    float scale = stbtt_ScaleForPixelHeight(&impl->info, size);
    // Descent is normally negative, so subtracting it adds depth: 1900, -500 and gap 100 at size
    // 24 give 2500 × 24 / 2400 = 25.
    return static_cast<float>(impl->ascent - impl->descent + impl->lineGap) * scale;
}

float Font::Ascent(float size) const {
    if (!impl) return 0.8f * size;
    return static_cast<float>(impl->ascent) * stbtt_ScaleForPixelHeight(&impl->info, size);
}

Vec2 Font::Measure(std::string_view text, float size, float lineSpacing) const {
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        widest = std::max(widest, LineWidth(line, size));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The loop counts one line even for empty text, hence this case; "a\n" counts as two lines.
    if (text.empty()) return {0, 0};
    return {widest, LineHeight(size) * lineSpacing * static_cast<float>(lines)};
}

} // namespace Platform
