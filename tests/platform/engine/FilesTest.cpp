#include "platform/engine/Files.h"

#include <gtest/gtest.h>

#include "platform/engine/Prefs.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class FilesTest : public Testing::EngineTest {
protected:
    ~FilesTest() override { Files::FailWritesAfterForTesting(-1); }
};

TEST_F(FilesTest, InterruptedWriteLeavesThePreviousContentIntact) {
    std::string path = dataDir.File("profile/save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, R"({"level":3})"));
    LogCapture log;
    Files::FailWritesAfterForTesting(4);
    EXPECT_FALSE(Files::WriteAtomic(path, R"({"level":4000000})"));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write"), 1);
    Files::FailWritesAfterForTesting(-1);
    std::string text;
    ASSERT_TRUE(Files::ReadText(path, text));
    EXPECT_EQ(text, R"({"level":3})");
}

TEST_F(FilesTest, WriteIntoAnUnwritablePlaceFailsWithOneError) {
    LogCapture log;
    std::string blocker = dataDir.File("file");
    ASSERT_TRUE(Files::WriteAtomic(blocker, "x"));
    EXPECT_FALSE(Files::WriteAtomic(blocker + "/inside.json", "y"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(FilesTest, PreferencesPersistAcrossRestartsAndSurviveAFailedWrite) {
    Prefs::SetInt("SessionCount", 3);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("AppVersion", "1.2.3");
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("AppVersion"), "1.2.3");
    EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(Prefs::GetInt("AppVersion", -1), -1) << "a string is not an int";
    {
        LogCapture log;
        Files::FailWritesAfterForTesting(2);
        Prefs::SetInt("SessionCount", 4);
        Files::FailWritesAfterForTesting(-1);
    }
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 3);
}

TEST_F(FilesTest, MalformedPreferencesFileStartsEmptyWithOneError) {
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("prefs.json"), "{not json"));
    LogCapture log;
    RestartEngine();
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1);
    EXPECT_FALSE(Prefs::HasKey("anything"));
}

} // namespace
