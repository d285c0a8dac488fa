/*
 * Stores JSON text in save files and reads it back, reporting failure by return value and log
 * line. A write first settles its target path through ResolveFilePath, which may step through
 * numbered names, and only then touches the disk. Reading and deleting check for existence first,
 * so a missing file is told apart from one that fails.
 */
#include "game/SerializationManager.h"

#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace BrelkTools::Core::Save {

using Platform::Files;
using Platform::Log;

namespace {
constexpr int maxIncrementAttempts = 1000;

// True for an underscore and exactly four digits at the end: "a_0007" passes, "a_007" does not.
bool EndsInCounter(const std::string& stem) {
    if (stem.size() < 5 || stem[stem.size() - 5] != '_') return false;
    // The cast matters because isdigit is undefined for negative char values, which non-ASCII
    // names can hold.
    for (std::size_t i = stem.size() - 4; i < stem.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return false;
    return true;
}
} // namespace

std::string SerializationManager::NextIncrementName(const std::string& filePath) {
    std::filesystem::path path(filePath);
    std::string stem = path.stem().string();
    std::string extension = path.extension().string();
    if (EndsInCounter(stem)) {
        int counter = std::stoi(stem.substr(stem.size() - 4));
        // The cut keeps the underscore, and the padding keeps the width: "a_0007" becomes "a_"
        // plus "0008".
        stem = fmt::format("{}{:04d}", stem.substr(0, stem.size() - 4), counter + 1);
    } else {
        stem += "_0001";
    }
    return (path.parent_path() / (stem + extension)).string();
}

bool SerializationManager::ResolveFilePath(const std::string& filePath,
                                           ExistingFileResolveMode fileResolveMode, std::string& resolved) {
    // Set before any check, so a free path is used unchanged in every mode.
    resolved = filePath;
    if (!Files::Exists(filePath)) return true;
    switch (fileResolveMode) {
    case ExistingFileResolveMode::Replace:
        return true;
    case ExistingFileResolveMode::Increment:
        for (int attempt = 0; attempt < maxIncrementAttempts; ++attempt) {
            // Each try continues from the last candidate: "a.save" leads to "a_0001.save", then
            // "a_0002.save".
            resolved = NextIncrementName(resolved);
            if (!Files::Exists(resolved)) return true;
        }
        Log::Warning("count OUT, more than 1000 file with same user name");
        return true;
    case ExistingFileResolveMode::Ignore:
        // Reached only when the file exists, so Ignore still writes a new file.
        break;
    }
    return false;
}

bool SerializationManager::WriteJson(const std::string& json, const std::string& filePath,
                                     ExistingFileResolveMode fileResolveMode) {
    std::string target;
    if (!ResolveFilePath(filePath, fileResolveMode, target)) {
        Log::Error("[Save] Error, can not solve conflict with file path name {}", filePath);
        return false;
    }
    // Written beside the target and renamed over it: the previous save survives a failed write.
    if (!Files::WriteAtomic(target, json)) {
        Log::Error("[Save] Error, fail to save file at {}", target);
        return false;
    }
    return true;
}

bool SerializationManager::ReadJson(const std::string& filePath, std::string& text, bool overwrite) {
    if (!Files::Exists(filePath)) {
        if (overwrite)
            Log::Warning("[Save] Error, can not load from path {}, file does not exist", filePath);
        else
            Log::Warning("[Save] Error, can not load from path {}", filePath);
        return false;
    }
    std::string error;
    if (!Files::ReadText(filePath, text, &error)) {
        LoadFailed(filePath, error);
        return false;
    }
    return true;
}

// Shared by failed reads and by the header's templates when parsing fails; the path goes out as an
// error, the cause only at debug level.
void SerializationManager::LoadFailed(const std::string& filePath, const std::string& detail) {
    Log::Error("[Save] Error, fail to load file at {}", filePath);
    Log::Debug("[Save] {}", detail);
}

bool SerializationManager::DeleteFile(const std::string& filePath) {
    // A missing file counts as success, so deleting twice is harmless.
    if (!Files::Exists(filePath)) return true;
    std::error_code ec;
    // The error-code overload reports failure without throwing.
    if (!std::filesystem::remove(filePath, ec) || ec) {
        Log::Error("[Save] Error deleting the file at {}", filePath);
        return false;
    }
    return true;
}

} // namespace BrelkTools::Core::Save
