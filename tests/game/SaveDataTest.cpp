#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/PlayerProgress.h"
#include "game/PlayerSetting.h"
#include "platform/engine/Files.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbGame::Saves::PlayerProgress;
using NimbGame::Saves::PlayerSetting;

namespace {

class SaveDataTest : public Testing::EngineTest {
protected:
    ~SaveDataTest() override { Files::FailWritesAfterForTesting(-1); }
    std::string PathOf(const std::string& name) { return dataDir.File(name + ".save"); }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Files::WriteAtomic(PathOf(name), text));
    }
    std::string Read(const std::string& name) {
        std::string text;
        EXPECT_TRUE(Files::ReadText(PathOf(name), text));
        return text;
    }
};

// Records the order in which the save hooks run.
class RecordingProgress : public BrelkTools::Core::Save::SaveData<RecordingProgress> {
public:
    std::vector<std::string> calls;
    int level = 7;
    void ResetData() override { calls.push_back("ResetData"); }
    void OnBeforeSave() override { calls.push_back("OnBeforeSave"); }
    void OnAfterSave() override { calls.push_back("OnAfterSave"); }
    void OnBeforeLoad() override { calls.push_back("OnBeforeLoad"); }
    void OnAfterLoad() override { calls.push_back("OnAfterLoad"); }
    template <class V> void Reflect(V& v) { v("level", level); }
};

TEST_F(SaveDataTest, FreshDataDirectoryLoadsNothingAndKeepsDefaults) {
    LogCapture log;
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    auto setting = PlayerSetting::Create("DefaultPlayerSetting");
    EXPECT_FALSE(progress->Load());
    EXPECT_FALSE(setting->Load());
    EXPECT_EQ(progress->Level(), 0);
    EXPECT_TRUE(setting->SoundEnabled());
    EXPECT_TRUE(setting->VibratorEnabled());
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Save] Error, can not load from path " +
                                               PathOf("DefaultPlayerProgress") + ", file does not exist"),
              1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SaveDataTest, FilesHoldOneLineOfJsonInFieldOrder) {
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    progress->IncrementLevel(1);
    progress->IncrementLevel(2);
    ASSERT_TRUE(progress->Save());
    EXPECT_EQ(Read("DefaultPlayerProgress"), R"({"level":3})");

    auto setting = PlayerSetting::Create("DefaultPlayerSetting");
    ASSERT_TRUE(setting->Save());
    EXPECT_EQ(Read("DefaultPlayerSetting"), R"({"soundEnabled":true,"vibratorEnabled":true})");
    setting->SwitchVibratorEnabled();
    ASSERT_TRUE(setting->Save());
    EXPECT_EQ(Read("DefaultPlayerSetting"), R"({"soundEnabled":true,"vibratorEnabled":false})");
}

TEST_F(SaveDataTest, SavedProgressLoadsBackAfterARestart) {
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    progress->ResetLevel(41);
    ASSERT_TRUE(progress->Save());
    RestartEngine();
    auto loaded = PlayerProgress::Create("DefaultPlayerProgress");
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->Level(), 41);
}

struct LoadCase {
    const char* name;
    const char* fileText;
    bool loads;
    bool soundEnabled;
    bool vibratorEnabled;
    bool logsLoadError;
    friend std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }
};

class SaveDataLoadTest : public SaveDataTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SaveDataLoadTest, ReadsWhatTheFileHoldsAndKeepsTheRest) {
    const LoadCase& c = GetParam();
    Write("DefaultPlayerSetting", c.fileText);
    LogCapture log;
    auto setting = PlayerSetting::Create("DefaultPlayerSetting");
    EXPECT_EQ(setting->Load(), c.loads);
    EXPECT_EQ(setting->SoundEnabled(), c.soundEnabled);
    EXPECT_EQ(setting->VibratorEnabled(), c.vibratorEnabled);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "[Save] Error, fail to load file at " + PathOf("DefaultPlayerSetting")),
        c.logsLoadError ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveDataLoadTest,
    ::testing::Values(LoadCase{"EmptyObject", "{}", true, true, true, false},
                      LoadCase{"OneMember", R"({"soundEnabled":false})", true, false, true, false},
                      LoadCase{"UnknownMembersIgnored", R"({"vibratorEnabled":false,"volume":3})", true, true,
                               false, false},
                      LoadCase{"BrokenJson", R"({"soundEnabled":fal)", false, true, true, true},
                      LoadCase{"WrongType", R"({"soundEnabled":"no"})", false, true, true, true},
                      LoadCase{"NotAnObject", "[true]", false, true, true, true},
                      LoadCase{"EmptyFile", "", false, true, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A level number that a 32-bit level cannot hold exactly is a read failure, never a wrapped or
// rounded level: the error line, level 0, and the file left as it was.
struct LevelCase {
    const char* name;
    const char* fileText;
    bool loads;
    int level;
    friend std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << c.name; }
};

class SaveDataLevelTest : public SaveDataTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SaveDataLevelTest, ReadsOnlyLevelsThatFit) {
    const LevelCase& c = GetParam();
    Write("DefaultPlayerProgress", c.fileText);
    LogCapture log;
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    EXPECT_EQ(progress->Load(), c.loads);
    EXPECT_EQ(progress->Level(), c.level);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "[Save] Error, fail to load file at " + PathOf("DefaultPlayerProgress")),
        c.loads ? 0 : 1);
    EXPECT_EQ(Read("DefaultPlayerProgress"), c.fileText);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, SaveDataLevelTest,
    ::testing::Values(LevelCase{"Largest", R"({"level":2147483647})", true, 2147483647},
                      LevelCase{"Smallest", R"({"level":-2147483648})", true, -2147483648},
                      LevelCase{"WholeFloat", R"({"level":12.0})", true, 12},
                      LevelCase{"AboveInt", R"({"level":2147483648})", false, 0},
                      LevelCase{"AboveUnsigned", R"({"level":4294967297})", false, 0},
                      LevelCase{"BelowInt", R"({"level":-2147483649})", false, 0},
                      LevelCase{"AboveSigned64", R"({"level":18446744073709551615})", false, 0},
                      LevelCase{"Exponent3e9", R"({"level":3e9})", false, 0},
                      LevelCase{"Exponent1e10", R"({"level":1e10})", false, 0},
                      LevelCase{"Exponent1e300", R"({"level":1e300})", false, 0},
                      LevelCase{"BeyondDouble", R"({"level":1e400})", false, 0},
                      LevelCase{"Fraction", R"({"level":2.5})", false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveDataTest, ProgressFileHoldingAnEmptyObjectLeavesLevelZero) {
    Write("DefaultPlayerProgress", "{}");
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    EXPECT_TRUE(progress->Load());
    EXPECT_EQ(progress->Level(), 0);
}

TEST_F(SaveDataTest, InterruptedSaveKeepsThePreviousFileAndReportsFailure) {
    Write("DefaultPlayerProgress", R"({"level":2})");
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    ASSERT_TRUE(progress->Load());
    progress->IncrementLevel(1);
    LogCapture log;
    Files::FailWritesAfterForTesting(4);
    EXPECT_FALSE(progress->Save());
    Files::FailWritesAfterForTesting(-1);
    EXPECT_EQ(Read("DefaultPlayerProgress"), R"({"level":2})");
    EXPECT_EQ(
        log.Count(LogLevel::Error, "[Save] Error, fail to save file at " + PathOf("DefaultPlayerProgress")),
        1);
    EXPECT_TRUE(progress->Save());
    EXPECT_EQ(Read("DefaultPlayerProgress"), R"({"level":3})");
}

TEST_F(SaveDataTest, HooksRunAroundSaveAndLoad) {
    auto data = RecordingProgress::Create("Recording");
    EXPECT_FALSE(data->Load());
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeLoad", "ResetData", "OnAfterLoad"}));
    data->calls.clear();
    ASSERT_TRUE(data->Save());
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeSave", "OnAfterSave"}));
    data->calls.clear();
    data->level = 0;
    EXPECT_TRUE(data->Load());
    EXPECT_EQ(data->level, 7);
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeLoad", "OnAfterLoad"}));
}

TEST_F(SaveDataTest, DuplicateCopiesFieldsAndFileAndDeleteRemovesTheFile) {
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    progress->ResetLevel(5);
    auto copy = PlayerProgress::Duplicate(*progress);
    progress->ResetLevel(6);
    EXPECT_EQ(copy->Level(), 5);
    EXPECT_EQ(copy->SaveFileConfig().GetFilePath(), PathOf("DefaultPlayerProgress"));
    ASSERT_TRUE(copy->Save());
    EXPECT_TRUE(progress->DeleteFile());
    EXPECT_FALSE(Files::Exists(PathOf("DefaultPlayerProgress")));
    EXPECT_TRUE(progress->DeleteFile()) << "deleting a missing file is not a failure";
}

} // namespace
