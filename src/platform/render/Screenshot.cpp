#include "platform/render/Screenshot.h"

#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/engine/Log.h"

namespace Platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Screenshot: {}x{} pixels do not match {} bytes for '{}'", width, height, rgba.size(),
                   path);
        return false;
    }
    std::string temp = path + ".tmp";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot: cannot write '{}'", path);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::Error("Screenshot: cannot write '{}'", path);
        return false;
    }
    return true;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("Image: cannot read '{}': {}", path,
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

} // namespace Platform
