/*
 * Checks that save files come out whole, read back exactly and leave defaults in place when they
 * are missing or unreadable. Most tests put text at a save path or save an object, then load
 * through an object created with the same file name and compare its fields, the log and the raw
 * file text. The name alone ties an object to its file, so both sides must use the same one. One
 * test forks real processes and kills them during saves to show that an interrupted write leaves a
 * usable file.
 */
#include <csignal>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The write failure switch is static and would outlast the test, so it is turned off here even
    // when a test stops early.
    ~SaveDataTest() override { Files::FailWritesAfterForTesting(-1); }
    std::string PathOf(const std::string& name) { return dataDir.File(name + ".save"); }
    void Write(const std::string& name, const std::string& text) {
        // ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(Files::WriteAtomic(PathOf(name), text));
    }
    std::string Read(const std::string& name) {
        std::string text;
        // ASSERT cannot be used in a function that returns a value, so a failed read is recorded
        // and whatever text was read is returned.
        EXPECT_TRUE(Files::ReadText(PathOf(name), text));
        return text;
    }
};

// Records the order in which the save hooks run.
class RecordingProgress : public BrelkTools::Core::Save::SaveData<RecordingProgress> {
public:
    std::vector<std::string> calls;
    // Differs from 0 so that a test can overwrite it and then see the saved value come back.
    int level = 7;
    // Only records the call and leaves the level alone, so a test can tell a reset from a read.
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
    // A missing file makes Load return false, but it is logged as a warning and not as an error,
    // since a first start has no files.
    EXPECT_FALSE(progress->Load());
    EXPECT_FALSE(setting->Load());
    EXPECT_EQ(progress->Level(), 0);
    EXPECT_TRUE(setting->SoundEnabled());
    EXPECT_TRUE(setting->VibratorEnabled());
    // The path is part of the searched text, so the warning about the setting file is not counted
    // here.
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
    // Increments add up, 0 + 1 + 2 giving 3. The comparison covers the entire text, so added
    // spaces or a final newline would fail it.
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
    // A new object after the restart holds nothing from the old one, so 41 can only come from the
    // file.
    auto loaded = PlayerProgress::Create("DefaultPlayerProgress");
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->Level(), 41);
}

// One file text with the result of Load and the two flags expected after it. Both flags are on by
// default, so a false in the table must have been read from the file.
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

// A member that is absent keeps its default, and an unknown one is skipped. Broken JSON, a wrong
// type, an array at the top and an empty file all make Load fail with both flags left on. Note
// that "{}" succeeds while an empty file does not.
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
    // Level after the load, which is 0 for each row that fails.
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
    // A failed load must not write anything back, so the player's file keeps its exact text.
    EXPECT_EQ(Read("DefaultPlayerProgress"), c.fileText);
}

// The rejected numbers are ones that a careless conversion would turn into a believable level:
// 4294967297 would wrap to 1 in 32 bits, 18446744073709551615 to -1, and 2.5 would be cut to 2.
// The value 12.0 is accepted because it is whole, and 1e400 is beyond even a double.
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
    // An object without the member counts as a successful load, unlike the rejected numbers above,
    // although both end at level 0.
    EXPECT_TRUE(progress->Load());
    EXPECT_EQ(progress->Level(), 0);
}

TEST_F(SaveDataTest, InterruptedSaveKeepsThePreviousFileAndReportsFailure) {
    Write("DefaultPlayerProgress", R"({"level":2})");
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    ASSERT_TRUE(progress->Load());
    progress->IncrementLevel(1);
    LogCapture log;
    // From here the save is made to fail; passing -1 afterwards turns the failures off again.
    Files::FailWritesAfterForTesting(4);
    EXPECT_FALSE(progress->Save());
    Files::FailWritesAfterForTesting(-1);
    // The old text is still complete, so the failed write never touched the real file.
    EXPECT_EQ(Read("DefaultPlayerProgress"), R"({"level":2})");
    EXPECT_EQ(
        log.Count(LogLevel::Error, "[Save] Error, fail to save file at " + PathOf("DefaultPlayerProgress")),
        1);
    // The failed save leaves the level in memory at 2 + 1, so a plain retry writes 3.
    EXPECT_TRUE(progress->Save());
    EXPECT_EQ(Read("DefaultPlayerProgress"), R"({"level":3})");
}

// A child process that saves the progress over and over, each save one level higher than the last,
// starting above `firstLevel`. Tells the parent through `ready` once its first save is on disk and
// never returns.
[[noreturn]] void SaveForever(int firstLevel, int ready) {
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    // The loop increments before it saves, so the first level on disk is firstLevel + 1 and every
    // save is strictly above the start.
    progress->ResetLevel(firstLevel);
    for (bool first = true;; first = false) {
        progress->IncrementLevel(1);
        bool saved = progress->Save();
        if (first) {
            char ok = saved ? 'y' : 'n';
            // _exit skips the exit handlers that the child inherited from the test process, which
            // belong to the parent.
            if (::write(ready, &ok, 1) != 1) ::_exit(1);
            ::close(ready);
        }
    }
}

pid_t StartSaver(int firstLevel) {
    // The first descriptor is the read end, kept by the parent, and the second is the write end,
    // kept by the child.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // This call never returns, so the child cannot reach the parent's code below or go on
        // running tests.
        SaveForever(firstLevel, ready[1]);
    }
    ::close(ready[1]);
    // The parent closes its own write end first. Otherwise read would wait forever if the child
    // died before sending its byte; with that end closed, read returns 0 and the start counts as
    // failed.
    char ok = 0;
    if (child < 0 || ::read(ready[0], &ok, 1) != 1 || ok != 'y') child = -1;
    ::close(ready[0]);
    return child;
}

// Processes killed at random moments while saving, alone or two on the same file: every time the
// file holds a whole save that the next start loads, and the next start clears the temporary
// files the killed writers left.
TEST_F(SaveDataTest, SavesKilledAtRandomAlwaysLeaveAWholeFile) {
    // A fixed seed gives the same delays on each run, although the scheduling of the processes
    // still varies.
    std::mt19937 random(20261224);
    for (int round = 0; round < 100; ++round) {
        bool two = round % 2 == 1;
        // Each round has its own range of levels. In round 1 the writers start at 1000000 and
        // 1500000, both far above what round 0 reaches, so a level above `base` proves that this
        // round wrote the file.
        int base = round * 1000000;
        pid_t first = StartSaver(base);
        ASSERT_GT(first, 0) << "round " << round;
        pid_t second = two ? StartSaver(base + 500000) : -1;
        if (two) {
            ASSERT_GT(second, 0) << "round " << round;
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, 4000)(random));
        for (pid_t child : {first, second}) {
            // This skip matters beyond tidiness: kill with -1 would signal every process the user
            // is allowed to signal.
            if (child <= 0) continue;
            ::kill(child, SIGKILL);
            // Waiting makes sure that the writer is really gone before the file is read, and it
            // removes the dead process from the process table.
            int status = 0;
            ::waitpid(child, &status, 0);
        }
        std::string text = Read("DefaultPlayerProgress");
        auto loaded = PlayerProgress::Create("DefaultPlayerProgress");
        // The load has to succeed whichever moment the kill hit; the message carries the raw text
        // so that a torn file can be seen.
        ASSERT_TRUE(loaded->Load()) << "round " << round << ": " << text;
        EXPECT_GT(loaded->Level(), base) << "round " << round << ": " << text;
    }
    // Taking the lock plays the part of the next start, so it must come before the folder is
    // searched for leftover temporary files.
    DirectoryLock lock;
    std::string error;
    ASSERT_TRUE(lock.Acquire(dataDir.Path(), error)) << error;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
        EXPECT_FALSE(Files::IsTemporaryName(entry.path().filename().string())) << entry.path();
}

TEST_F(SaveDataTest, HooksRunAroundSaveAndLoad) {
    auto data = RecordingProgress::Create("Recording");
    EXPECT_FALSE(data->Load());
    // With no file the data is reset between the two load hooks, and the after-load hook still
    // runs although Load returned false.
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeLoad", "ResetData", "OnAfterLoad"}));
    data->calls.clear();
    ASSERT_TRUE(data->Save());
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeSave", "OnAfterSave"}));
    data->calls.clear();
    // Changed away from the saved 7, so the check below shows that the value was read from the
    // file.
    data->level = 0;
    EXPECT_TRUE(data->Load());
    EXPECT_EQ(data->level, 7);
    // A file that was read brings no reset.
    EXPECT_EQ(data->calls, (std::vector<std::string>{"OnBeforeLoad", "OnAfterLoad"}));
}

TEST_F(SaveDataTest, DuplicateCopiesFieldsAndFileAndDeleteRemovesTheFile) {
    auto progress = PlayerProgress::Create("DefaultPlayerProgress");
    progress->ResetLevel(5);
    auto copy = PlayerProgress::Duplicate(*progress);
    // Changing the original after the copy was made shows that the two do not share their level.
    progress->ResetLevel(6);
    EXPECT_EQ(copy->Level(), 5);
    // The copy points at the same file, so saving it writes to the original's path and the
    // original can then delete what the copy wrote.
    EXPECT_EQ(copy->SaveFileConfig().GetFilePath(), PathOf("DefaultPlayerProgress"));
    ASSERT_TRUE(copy->Save());
    EXPECT_TRUE(progress->DeleteFile());
    EXPECT_FALSE(Files::Exists(PathOf("DefaultPlayerProgress")));
    EXPECT_TRUE(progress->DeleteFile()) << "deleting a missing file is not a failure";
}

} // namespace
