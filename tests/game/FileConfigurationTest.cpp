/*
 * Checks how a save file's path is put together from directory, name and extension, and how
 * numbered variants of a name are chosen. Paths start at the engine's data directory unless the
 * mode is FullPath. Creating an iteration can look at the files on disk, so the last test writes
 * one to change the answer.
 */
#include "game/FileConfiguration.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Files.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Core::Save::DirectoryMode;
using BrelkTools::Core::Save::FileConfiguration;

namespace {

using FileConfigurationTest = Testing::EngineTest;

TEST_F(FileConfigurationTest, PathIsRelativeToTheDataDirectoryByDefault) {
    FileConfiguration config;
    EXPECT_EQ(config.FileDirectory(), dataDir.Path());
    EXPECT_EQ(config.GetFilePath(), dataDir.File("mySave.save"));
    config.directory = "slots";
    config.fileName = "one";
    config.fileExtension = "json";
    EXPECT_EQ(config.GetFilePath(), dataDir.File("slots/one.json"));
    // In this mode the directory is used as it stands, with no data directory in front.
    config.directoryMode = DirectoryMode::FullPath;
    config.directory = "/tmp/elsewhere";
    EXPECT_EQ(config.GetFilePath(), "/tmp/elsewhere/one.json");
}

struct Iteration {
    int iteration;
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const Iteration& c) { return os << c.iteration; }
};

class FileIterationNameTest : public ::testing::TestWithParam<Iteration> {};

TEST_P(FileIterationNameTest, NumbersFromTheSecondIteration) {
    EXPECT_EQ(FileConfiguration::GetFileIterationName("save", GetParam().iteration), GetParam().name);
}

// Iterations 0 and 1 share the bare name; from 2 on the number is padded to four digits, and 12345
// is longer than that and is not cut.
INSTANTIATE_TEST_SUITE_P(Iterations, FileIterationNameTest,
                         ::testing::Values(Iteration{0, "save"}, Iteration{1, "save"},
                                           Iteration{2, "save_0002"}, Iteration{37, "save_0037"},
                                           Iteration{12345, "save_12345"}),
                         [](const auto& row) { return "Iteration" + std::to_string(row.param.iteration); });

TEST_F(FileConfigurationTest, IterationFromMinusOneIsTheFirstMissingFile) {
    FileConfiguration config;
    config.fileName = "slot";
    FileConfiguration given = FileConfiguration::CreateIterationFrom(config, 3);
    // The result carries a resolved directory, so its mode is FullPath and the data directory is
    // not added twice.
    EXPECT_EQ(given.directoryMode, DirectoryMode::FullPath);
    EXPECT_EQ(given.GetFilePath(), dataDir.File("slot_0003.save"));

    // With -1 the number is searched for: slot.save is free at first, and once it exists the next
    // candidate is slot_0002.save, since no file is numbered 0001.
    EXPECT_EQ(FileConfiguration::CreateIterationFrom(config, -1).GetFilePath(), dataDir.File("slot.save"));
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("slot.save"), "{}"));
    EXPECT_EQ(FileConfiguration::CreateIterationFrom(config, -1).GetFilePath(),
              dataDir.File("slot_0002.save"));
}

} // namespace
