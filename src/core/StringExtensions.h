#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Texture2D.h"

namespace NimbKit {

/// Text helpers of the framework.
class StringExtensions {
public:
    /// An identifier from free text: spaces, "-" and "_" are dropped and the character after
    /// each is upper-cased, the first one too; leading digits move to the end ("3d model" gives
    /// "DModel3").
    static std::string ClassNameClean(const std::string& text);
    /// "unnamed" for empty text; otherwise only ASCII letters and digits, the first kept one and
    /// every kept one after a dropped one upper-cased ("my file-v2.txt" gives "MyFileV2Txt").
    /// Text with nothing to keep also gives "unnamed".
    static std::string FileNameClean(const std::string& text);
    /// Every byte as four lower-case hex digits ("A" gives "0041").
    static std::string ConvertAsciiToHex(const std::string& text);
    /// Four hex digits per character back to text. Text that is not groups of four hex digits,
    /// or a group above 00ff, logs a warning and gives the empty text.
    static std::string ConvertHexToAscii(const std::string& hex);
};

} // namespace NimbKit

namespace BrelkTools::Core::Extensions {

/// Colour helpers of the tool kit.
class ColorExtensions {
public:
    /// Opaque colour from "rrggbb" (an optional leading "#"). Anything else logs a warning and
    /// gives opaque black.
    static Platform::Color HexToColor(const std::string& hex);
    /// `color`'s alpha with the red, green and blue of `rgb`.
    static Platform::Color WithColor(Platform::Color color, Platform::Color rgb) {
        return {rgb.r, rgb.g, rgb.b, color.a};
    }
    static Platform::Color WithAlpha(Platform::Color color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }
    /// A `width` × `height` texture filled with `color`. A side below 1 logs one error and gives
    /// null; one above 16384 is clamped.
    static std::unique_ptr<Platform::Texture2D> ToTexture2D(Platform::Color color, int width, int height);
};

} // namespace BrelkTools::Core::Extensions
