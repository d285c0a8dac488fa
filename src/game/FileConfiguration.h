#pragma once

#include <string>

#include "platform/engine/Reflect.h"

namespace BrelkTools::Core::Save {

/// Where a file's directory is taken from.
enum class DirectoryMode { RelativeToPersistentDataPath = 0, FullPath = 1 };

/// Describes one save file: a directory (relative to the persistent data directory, or absolute),
/// a file name and an extension without the dot.
struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";

    /// With RelativeToPersistentDataPath, the persistent data directory joined with `directory`
    /// (the data directory itself when `directory` is empty); with FullPath, `directory` as is.
    /// Reading the data directory needs a running engine.
    std::string FileDirectory() const;
    /// FileDirectory() / fileName + "." + fileExtension.
    std::string GetFilePath() const;

    /// `fileName` for iterations 0 and 1, else `fileName` + "_" + the iteration in four digits.
    static std::string GetFileIterationName(const std::string& fileName, int iteration);
    /// A FullPath configuration in the same directory and with the same extension for
    /// `iterationIndex`; with -1, for the first iteration from 0 upward whose file does not exist.
    static FileConfiguration CreateIterationFrom(const FileConfiguration& fileConfig, int iterationIndex);

    template <class V> void Reflect(V& v) {
        v("directoryMode", directoryMode);
        v("directory", directory);
        v("fileName", fileName);
        v("fileExtension", fileExtension);
    }
};

} // namespace BrelkTools::Core::Save

GRAVIK_ENUM_NAMES(BrelkTools::Core::Save::DirectoryMode,
                  {BrelkTools::Core::Save::DirectoryMode::RelativeToPersistentDataPath,
                   "RelativeToPersistentDataPath"},
                  {BrelkTools::Core::Save::DirectoryMode::FullPath, "FullPath"});
