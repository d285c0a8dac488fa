#pragma once

#include <memory>
#include <string>

#include "game/SerializationManager.h"

namespace BrelkTools::Core::Save {

/// Typed front of SerializationManager for one save-data class T.
template <class T> class SaveManager {
public:
    /// Writes `data` to `filePath`; false, with one error line, when nothing was written.
    static bool Save(const T& data, const std::string& filePath,
                     ExistingFileResolveMode fileResolveMode = ExistingFileResolveMode::Replace) {
        return SerializationManager::SaveToJson(data, filePath, fileResolveMode);
    }
    /// A new T from the file, or null (one log line says why).
    static std::unique_ptr<T> Load(const std::string& filePath) {
        return SerializationManager::LoadFromJson<T>(filePath);
    }
    /// Overwrites `data` from the file; false when it could not be read (data unchanged).
    static bool LoadTo(T& data, const std::string& filePath) {
        return SerializationManager::OverwriteFromJson(data, filePath);
    }
    /// Deletes the file if it exists; false when that failed.
    static bool DeleteSaveFile(const std::string& filePath) {
        return SerializationManager::DeleteFile(filePath);
    }
};

} // namespace BrelkTools::Core::Save
