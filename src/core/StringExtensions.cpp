/*
 * Cleans free text into names, converts bytes to and from hex text, and builds colours and
 * single-colour textures. The functions share no state, and their character tests are plain ASCII
 * ranges, so the locale has no influence on them. ConvertHexToAscii reverses ConvertAsciiToHex.
 * The parsers and the texture builder answer bad input with a log entry and a fallback value, so
 * callers must check the result.
 */
#include "core/StringExtensions.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace NimbKit {

namespace {

// Bytes of a multi-byte UTF-8 character fail all three ranges, so FileNameClean treats them as
// separators: "caféx" gives "CafX".
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Returns 0 to 15, or -1 as the failure mark that ConvertHexToAscii tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string StringExtensions::ClassNameClean(const std::string& text) {
    std::string result;
    bool upperNext = true;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '_') {
            upperNext = true;
            continue;
        }
        // Characters other than the three separators pass through, punctuation included. A digit
        // also uses up the pending upper-casing.
        result += upperNext ? Upper(c) : c;
        upperNext = false;
    }
    std::size_t digits = 0;
    while (digits < result.size() && result[digits] >= '0' && result[digits] <= '9') ++digits;
    // Text of digits alone stays as it is, since no letter could take the front. The test also
    // guarantees that result[0] exists below.
    if (digits > 0 && digits < result.size()) {
        result = result.substr(digits) + result.substr(0, digits);
        // In "3d model" the 3 used up the first upper-casing, leaving "3dModel"; after the move to
        // "dModel3" the new first letter still needs it.
        result[0] = Upper(result[0]);
    }
    return result;
}

std::string StringExtensions::FileNameClean(const std::string& text) {
    std::string result;
    bool upperNext = true;
    for (char c : text) {
        if (!IsAsciiAlnum(c)) {
            upperNext = true;
            continue;
        }
        result += upperNext ? Upper(c) : c;
        upperNext = false;
    }
    return result.empty() ? "unnamed" : result;
}

std::string StringExtensions::ConvertAsciiToHex(const std::string& text) {
    std::string result;
    result.reserve(text.size() * 4);
    // The cast keeps bytes above 0x7F in 128 to 255 where char is signed, so 0xE9 becomes "00e9".
    for (char c : text) result += fmt::format("{:04x}", static_cast<unsigned char>(c));
    return result;
}

std::string StringExtensions::ConvertHexToAscii(const std::string& hex) {
    // Empty text passes this check and yields empty text without a warning.
    if (hex.size() % 4 != 0) {
        Platform::Log::Warning("StringExtensions.ConvertHexToAscii: length {} is not a multiple of 4",
                               hex.size());
        return "";
    }
    std::string result;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int digit = HexDigit(hex[i + k]);
            if (digit < 0) {
                Platform::Log::Warning("StringExtensions.ConvertHexToAscii: '{}' at {} is not a hex digit",
                                       hex[i + k], i + k);
                return "";
            }
            // Four digits reach at most 0xFFFF, so the int cannot overflow.
            value = value * 16 + digit;
        }
        if (value > 0xFF) {
            Platform::Log::Warning("StringExtensions.ConvertHexToAscii: {} at {} is not one byte",
                                   hex.substr(i, 4), i);
            return "";
        }
        result += static_cast<char>(value);
    }
    return result;
}

} // namespace NimbKit

namespace BrelkTools::Core::Extensions {

Platform::Color ColorExtensions::HexToColor(const std::string& hex) {
    const std::string digits = !hex.empty() && hex[0] == '#' ? hex.substr(1) : hex;
    int channel[3] = {0, 0, 0};
    // The length is settled before any indexing, and the loop stops at the first bad digit.
    bool ok = digits.size() == 6;
    for (std::size_t i = 0; ok && i < 6; ++i) {
        const char c = digits[i];
        const int d = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                               : -1;
        if (d < 0)
            ok = false;
        else
            channel[i / 2] = channel[i / 2] * 16 + d;
    }
    if (!ok) {
        Platform::Log::Warning("ColorExtensions.HexToColor: \"{}\" is not rrggbb hex, using black", hex);
        return Platform::Color::Black();
    }
    return {static_cast<float>(channel[0]) / 255.0f, static_cast<float>(channel[1]) / 255.0f,
            static_cast<float>(channel[2]) / 255.0f, 1.0f};
}

std::unique_ptr<Platform::Texture2D> ColorExtensions::ToTexture2D(Platform::Color color, int width,
                                                                  int height) {
    if (width < 1 || height < 1) {
        Platform::Log::Error("ColorExtensions.ToTexture2D: size {}x{} is not at least 1x1", width, height);
        return nullptr;
    }
    return std::make_unique<Platform::Texture2D>(width, height, color);
}

} // namespace BrelkTools::Core::Extensions
