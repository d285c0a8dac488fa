/*
 * Saves small PlayerProgress objects as JSON into the fixture's data folder and reads them back,
 * either as raw text or through LoadFromJson. Each save carries a different level number, so the
 * text of a file shows which call wrote it. The tests cover the three ways of handling an existing
 * file, the naming of numbered copies, loading from absent or broken files, and deletion. Failures
 * are checked both by return value and by the exact log line, so changing a message's wording or
 * level breaks these tests.
 */
#include "game/SerializationManager.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/PlayerProgress.h"
#include "platform/engine/Files.h"
#include "support/EngineFixture.h"

using namespace Platform;
using BrelkTools::Core::Save::ExistingFileResolveMode;
using BrelkTools::Core::Save::SerializationManager;
using NimbGame::Saves::PlayerProgress;

namespace {

class SerializationManagerTest : public Testing::EngineTest {
protected:
    // A failed read is reported with the path but does not stop the test; the text comparison that
    // follows then fails as well.
    std::string Read(const std::string& path) {
        std::string text;
        EXPECT_TRUE(Files::ReadText(path, text)) << path;
        return text;
    }
    PlayerProgress AtLevel(int level) {
        PlayerProgress p;
        p.ResetLevel(level);
        return p;
    }
};

struct IncrementName {
    const char* from;
    const char* to;
    // GoogleTest uses this operator to print the parameter, so a failing case is named by its
    // input path.
    friend std::ostream& operator<<(std::ostream& os, const IncrementName& c) { return os << c.from; }
};

class IncrementNameTest : public ::testing::TestWithParam<IncrementName> {};

// Only an underscore followed by exactly four digits before the extension counts as a counter. It
// keeps its width when raised, so 0099 becomes 0100. "_12" is too short and "a0001" has no
// underscore, so both get a fresh _0001 appended.
TEST_P(IncrementNameTest, RaisesAFourDigitCounterOrAppendsOne) {
    EXPECT_EQ(SerializationManager::NextIncrementName(GetParam().from), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Names, IncrementNameTest,
                         ::testing::Values(IncrementName{"/d/a.save", "/d/a_0001.save"},
                                           IncrementName{"/d/a_0001.save", "/d/a_0002.save"},
                                           IncrementName{"/d/a_0099.save", "/d/a_0100.save"},
                                           IncrementName{"/d/a_12.save", "/d/a_12_0001.save"},
                                           IncrementName{"/d/a_12x4.save", "/d/a_12x4_0001.save"},
                                           IncrementName{"/d/a0001.save", "/d/a0001_0001.save"}));

TEST_F(SerializationManagerTest, ReplaceOverwritesAndCreatesMissingFolders) {
    std::string path = dataDir.File("deep/er/progress.save");
    // The first save passes no mode and has to create both folders; the second names Replace and
    // finds the file already there.
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(1), path));
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(2), path, ExistingFileResolveMode::Replace));
    EXPECT_EQ(Read(path), R"({"level":2})");
}

TEST_F(SerializationManagerTest, IncrementWritesToTheFirstFreeName) {
    std::string path = dataDir.File("p.save");
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(1), path, ExistingFileResolveMode::Increment));
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(2), path, ExistingFileResolveMode::Increment));
    // Both p.save and p_0001.save are taken by now, so the search has to go past the first
    // numbered name to reach p_0002.save.
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(3), path, ExistingFileResolveMode::Increment));
    EXPECT_EQ(Read(path), R"({"level":1})");
    EXPECT_EQ(Read(dataDir.File("p_0001.save")), R"({"level":2})");
    EXPECT_EQ(Read(dataDir.File("p_0002.save")), R"({"level":3})");
}

TEST_F(SerializationManagerTest, IgnoreWritesOnlyWhenNoFileExists) {
    std::string path = dataDir.File("p.save");
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(1), path, ExistingFileResolveMode::Ignore));
    LogCapture log;
    // Refusing to write counts as a failure: the call returns false and logs an error, while the
    // first save stays untouched.
    EXPECT_FALSE(SerializationManager::SaveToJson(AtLevel(2), path, ExistingFileResolveMode::Ignore));
    EXPECT_EQ(Read(path), R"({"level":1})");
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error, can not solve conflict with file path name " + path),
              1);
}

TEST_F(SerializationManagerTest, LoadFromJsonMakesANewObjectOrNone) {
    std::string path = dataDir.File("p.save");
    LogCapture log;
    // An absent file gives null and a warning, not an error, and the lower-level "file does not
    // exist" message must not appear beside it.
    EXPECT_EQ(SerializationManager::LoadFromJson<PlayerProgress>(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Save] Error, can not load from path " + path), 1);
    EXPECT_EQ(log.Count("file does not exist"), 0);

    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(9), path));
    auto loaded = SerializationManager::LoadFromJson<PlayerProgress>(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Level(), 9);

    // The JSON breaks off after the colon, so the file exists but cannot be parsed. That is logged
    // as an error, unlike the absent file above.
    ASSERT_TRUE(Files::WriteAtomic(path, "{\"level\":"));
    log.Clear();
    EXPECT_EQ(SerializationManager::LoadFromJson<PlayerProgress>(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error, fail to load file at " + path), 1);
}

TEST_F(SerializationManagerTest, ADeeplyNestedSaveIsRefusedWithOneLineNamingIt) {
    std::string path = dataDir.File("p.save");
    // The level value is valid and comes first, yet the whole file is refused because the arrays
    // after it go 100000 deep against a limit of 256. No partly filled object is returned.
    ASSERT_TRUE(Files::WriteAtomic(path, "{\"level\": 3, \"deep\": " + Testing::NestedArrays(100000) + "}"));
    LogCapture log;
    EXPECT_EQ(SerializationManager::LoadFromJson<PlayerProgress>(path), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error, fail to load file at " + path), 1);
    EXPECT_EQ(log.Count(path + ": JSON nested deeper than 256 levels"), 1);
}

TEST_F(SerializationManagerTest, DeleteFileRemovesAnExistingFile) {
    std::string path = dataDir.File("p.save");
    ASSERT_TRUE(SerializationManager::SaveToJson(AtLevel(1), path));
    EXPECT_TRUE(SerializationManager::DeleteFile(path));
    EXPECT_FALSE(Files::Exists(path));
    // Deleting a file that is already gone also succeeds, so callers need not check for it first.
    EXPECT_TRUE(SerializationManager::DeleteFile(path));
}

TEST_F(SerializationManagerTest, DeleteFailureIsLogged) {
    // A non-empty folder where the file should be cannot be removed as a file.
    std::string path = dataDir.File("busy.save");
    // Writing a file below this path creates busy.save as a folder.
    ASSERT_TRUE(Files::WriteAtomic(path + "/inside", "x"));
    LogCapture log;
    EXPECT_FALSE(SerializationManager::DeleteFile(path));
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error deleting the file at " + path), 1);
}

} // namespace
