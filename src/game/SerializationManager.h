#pragma once

#include <memory>
#include <string>

#include "platform/engine/Reflect.h"
#include "platform/engine/Serialization.h"

namespace BrelkTools::Core::Save {

/// What a save does when its file already exists.
enum class ExistingFileResolveMode {
    Replace = 0,   ///< overwrite the file
    Increment = 1, ///< write to the first free "<name>_0001"-style sibling
    Ignore = 2,    ///< write nothing
};

/// Turns reflected data objects into one-line JSON files and back. Every message starts with
/// "[Save] ". Files are written atomically: a crash or a full disk during a save leaves the
/// previous file as it was.
class SerializationManager {
public:
    /// Writes `dataToSave` as one line of JSON (fields in declared order) to the file that
    /// `fileResolveMode` picks for `filePath`, creating missing folders. False, with one error
    /// line, when the name cannot be resolved (Ignore with an existing file) or the write fails;
    /// the previous file is then untouched.
    template <class T>
    static bool SaveToJson(const T& dataToSave, const std::string& filePath,
                           ExistingFileResolveMode fileResolveMode = ExistingFileResolveMode::Replace) {
        return WriteJson(Platform::ToJsonString(dataToSave), filePath, fileResolveMode);
    }

    /// A new T read from `filePath`, or null: a missing file logs a warning, an unreadable or
    /// malformed one an error.
    template <class T> static std::unique_ptr<T> LoadFromJson(const std::string& filePath) {
        std::string text;
        if (!ReadJson(filePath, text, false)) return nullptr;
        auto data = std::make_unique<T>();
        std::string error;
        if (!Platform::FromJsonString(text, *data, error, filePath)) {
            LoadFailed(filePath, error);
            return nullptr;
        }
        return data;
    }

    /// Reads `filePath` into `dataToOverwrite`: members present in the file replace the fields,
    /// missing ones keep their values, unknown ones are ignored. False when the file is missing
    /// (warning) or unreadable or malformed (error); the object is then unchanged.
    template <class T> static bool OverwriteFromJson(T& dataToOverwrite, const std::string& filePath) {
        std::string text;
        if (!ReadJson(filePath, text, true)) return false;
        std::string error;
        if (!Platform::FromJsonString(text, dataToOverwrite, error, filePath)) {
            LoadFailed(filePath, error);
            return false;
        }
        return true;
    }

    /// Deletes the file if it exists. False, with one error line, when it exists and cannot be
    /// deleted; true otherwise.
    static bool DeleteFile(const std::string& filePath);

    /// The path a save with `fileResolveMode` writes to. False when nothing may be written.
    static bool ResolveFilePath(const std::string& filePath, ExistingFileResolveMode fileResolveMode,
                                std::string& resolved);
    /// The name that follows `filePath` in the Increment scheme: "a_0007.save" gives "a_0008.save",
    /// "a.save" gives "a_0001.save".
    static std::string NextIncrementName(const std::string& filePath);

    /// Writes prepared JSON text; see SaveToJson.
    static bool WriteJson(const std::string& json, const std::string& filePath,
                          ExistingFileResolveMode fileResolveMode);

private:
    /// Reads the whole file. A missing file logs the warning of an overwrite (`overwrite`) or of
    /// a load into a new object; an unreadable one the load error.
    static bool ReadJson(const std::string& filePath, std::string& text, bool overwrite);
    static void LoadFailed(const std::string& filePath, const std::string& detail);
};

} // namespace BrelkTools::Core::Save

GRAVIK_ENUM_NAMES(BrelkTools::Core::Save::ExistingFileResolveMode,
                  {BrelkTools::Core::Save::ExistingFileResolveMode::Replace, "Replace"},
                  {BrelkTools::Core::Save::ExistingFileResolveMode::Increment, "Increment"},
                  {BrelkTools::Core::Save::ExistingFileResolveMode::Ignore, "Ignore"});
