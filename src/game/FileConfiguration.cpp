/*
 * Turns a directory mode, a name and an extension into a path, and derives numbered siblings of a
 * file. CreateIterationFrom() resolves the directory once, then tests candidate names on disk
 * through GetFilePath().
 */
#include "game/FileConfiguration.h"

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

namespace BrelkTools::Core::Save {

using Platform::Files;

std::string FileConfiguration::FileDirectory() const {
    if (directoryMode == DirectoryMode::FullPath) return directory;
    return Files::Join(Platform::Application::PersistentDataPath(), directory);
}

std::string FileConfiguration::GetFilePath() const {
    return Files::Join(FileDirectory(), fileName + "." + fileExtension);
}

std::string FileConfiguration::GetFileIterationName(const std::string& fileName, int iteration) {
    // Negative iterations also give the bare name; 2 gives mySave_0002, and 12345 gives
    // mySave_12345 because four digits is a minimum width.
    if (iteration <= 1) return fileName;
    return fmt::format("{}_{:04d}", fileName, iteration);
}

FileConfiguration FileConfiguration::CreateIterationFrom(const FileConfiguration& fileConfig,
                                                         int iterationIndex) {
    FileConfiguration result;
    // `directory` below is already resolved, so FullPath keeps GetFilePath() from joining the data
    // directory a second time.
    result.directoryMode = DirectoryMode::FullPath;
    result.directory = fileConfig.FileDirectory();
    result.fileExtension = fileConfig.fileExtension;
    if (iterationIndex >= 0) {
        result.fileName = GetFileIterationName(fileConfig.fileName, iterationIndex);
        return result;
    }
    // Iterations 0 and 1 name the same file, so once mySave.save exists the next new candidate is
    // mySave_0002.save. Nothing is created here, so the name stays free until the caller writes
    // it.
    for (int iteration = 0;; ++iteration) {
        result.fileName = GetFileIterationName(fileConfig.fileName, iteration);
        if (!Files::Exists(result.GetFilePath())) return result;
    }
}

} // namespace BrelkTools::Core::Save
