/*
 * Moves RGBA pixels between memory and image files through stb. Writing checks the buffer size and
 * the folder first, encodes the PNG into a string and hands that to the atomic file write; reading
 * decodes to four channels and copies the result into the caller's vector.
 */
#include "platform/render/Screenshot.h"

#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace Platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    // The cast comes first so the product is computed in size_t and not in int. A 2x2 image needs
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Screenshot: {}x{} pixels do not match {} bytes for '{}'", width, height, rgba.size(),
                   path);
        return false;
    }
    // Encoded in memory and written like every other file: whole or not at all. The folder must
    // exist; a screenshot does not make folders.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and refers to the current folder, so it skips this check. The
    // error_code form reports a failed query as false and does not throw.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        Log::Error("Screenshot: cannot write '{}': no folder '{}'", path, parent.string());
        return false;
    }
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and receives the string
    // through `context`. Appending keeps the result right if the data arrives in several pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the row stride in bytes: rows are tightly packed, so 100 pixels take
    // 400.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot: cannot encode '{}'", path);
        return false;
    }
    // A failed write has logged its one line.
    if (!Files::WriteAtomic(path, png)) return false;
    return true;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    int channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("Image: cannot read '{}': {}", path,
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    // The pixels are copied because the buffer belongs to stb and must be released with its own
    // free function.
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

} // namespace Platform
