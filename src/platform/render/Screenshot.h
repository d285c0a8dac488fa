#pragma once

#include <string>
#include <vector>

namespace Platform {

/// Writes `rgba` (rows from the top, 4 bytes a pixel) as a PNG file, through a temporary file
/// renamed over the target. False, with one error line, when the size does not match the pixels
/// or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

/// Reads a PNG (or any image stb_image knows) as RGBA rows from the top. False, with one error
/// line, when it cannot.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

} // namespace Platform
