/*
 * Checks that saved data survives failed writes, restarts and a second user of the same folder.
 * The tests write through Files or Prefs, make writes fail on purpose with a process-wide switch,
 * then read the file back or restart the engine to see what really reached the disk. The switch
 * stays on until it is set to -1, so a test turns it off before going on. DirectoryLock is tested
 * with two lock objects competing for one folder.
 */
#include "platform/engine/Files.h"

#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/Prefs.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class FilesTest : public Testing::EngineTest {
protected:
    // An ASSERT that fails leaves the test early, before its own reset. The switch is static, so
    // without this it would make writes fail in later tests.
    ~FilesTest() override { Files::FailWritesAfterForTesting(-1); }
};

TEST_F(FilesTest, InterruptedWriteLeavesThePreviousContentIntact) {
    std::string path = dataDir.File("profile/save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, R"({"level":3})"));
    LogCapture log;
    // Lets the longer text begin and then fail, as if the program had been stopped in the middle
    // of saving.
    Files::FailWritesAfterForTesting(4);
    EXPECT_FALSE(Files::WriteAtomic(path, R"({"level":4000000})"));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write"), 1);
    Files::FailWritesAfterForTesting(-1);
    std::string text;
    ASSERT_TRUE(Files::ReadText(path, text));
    // The old text is whole: the failed write neither emptied the file nor left a piece of the new
    // text in it.
    EXPECT_EQ(text, R"({"level":3})");
}

TEST_F(FilesTest, WriteIntoAnUnwritablePlaceFailsWithOneError) {
    LogCapture log;
    std::string blocker = dataDir.File("file");
    ASSERT_TRUE(Files::WriteAtomic(blocker, "x"));
    // A plain file stands where a folder is needed, which fails for every user, while permission
    // bits would not stop the superuser.
    EXPECT_FALSE(Files::WriteAtomic(blocker + "/inside.json", "y"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(FilesTest, PreferencesPersistAcrossRestartsAndSurviveAFailedWrite) {
    Prefs::SetInt("SessionCount", 3);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("AppVersion", "1.2.3");
    // After the restart the values have to come from the file and not from memory.
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("AppVersion"), "1.2.3");
    // The fallback is returned for a missing key, and in the next line also for a key whose value
    // has another type.
    EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(Prefs::GetInt("AppVersion", -1), -1) << "a string is not an int";
    {
        LogCapture log;
        Files::FailWritesAfterForTesting(2);
        Prefs::SetInt("SessionCount", 4);
        Files::FailWritesAfterForTesting(-1);
    }
    // The failed save of 4 did not touch the file, so the new engine reads 3 again.
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("SessionCount"), 3);
}

TEST_F(FilesTest, MalformedPreferencesFileStartsEmptyWithOneError) {
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("prefs.json"), "{not json"));
    // The file is read while the engine restarts, so capturing has to begin first.
    LogCapture log;
    RestartEngine();
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1);
    EXPECT_FALSE(Prefs::HasKey("anything"));
}

TEST_F(FilesTest, OneProcessHoldsADataFolderAndLeftoverTemporaryFilesGo) {
    std::string folder = dataDir.File("data");
    ASSERT_TRUE(Files::EnsureDirectory(folder));
    // What a save cut off halfway leaves behind: a temporary name and incomplete JSON. Acquire
    // removes it and keeps the real save beside it.
    ASSERT_TRUE(Files::WriteAtomic(folder + "/DefaultPlayerProgress.save.tmp-123-abcdef", "{\"lev"));
    ASSERT_TRUE(Files::WriteAtomic(folder + "/DefaultPlayerProgress.save", "{\"level\":2}"));
    DirectoryLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(folder, error)) << error;
    EXPECT_FALSE(Files::Exists(folder + "/DefaultPlayerProgress.save.tmp-123-abcdef"));
    EXPECT_TRUE(Files::Exists(folder + "/DefaultPlayerProgress.save"));

    // A separate object in the same process is refused as well, so the lock belongs to the object
    // that took it. Release gives the folder to the next one.
    DirectoryLock second;
    EXPECT_FALSE(second.Acquire(folder, error));
    EXPECT_EQ(error, "'" + folder + "' is in use by another gravik process");
    first.Release();
    EXPECT_TRUE(second.Acquire(folder, error)) << error;
}

TEST_F(FilesTest, DeletingFilesInAHeldDataFolderLetsNoSecondProcessIn) {
    std::string folder = dataDir.File("held");
    ASSERT_TRUE(Files::EnsureDirectory(folder));
    DirectoryLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(folder, error)) << error;
    // What a player cleaning the folder by hand would do while the game runs.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    // A lock resting on a file that can be deleted would fail here: the second object would make a
    // new file of that name and lock it without conflict.
    DirectoryLock second;
    EXPECT_FALSE(second.Acquire(folder, error));
    EXPECT_EQ(error, "'" + folder + "' is in use by another gravik process");
    first.Release();
    EXPECT_TRUE(second.Acquire(folder, error)) << error;
}

TEST_F(FilesTest, ADataFolderThatCannotBeWrittenIsRefusedAtOnce) {
    DirectoryLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire("/proc", error));
    // rfind with position 0 matches only at the start, so this tests the beginning and lets any
    // reason follow.
    EXPECT_EQ(error.rfind("cannot write in '/proc'", 0), 0u) << error;
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("plain"), "x"));
    EXPECT_FALSE(lock.Acquire(dataDir.File("plain"), error));
    EXPECT_EQ(error, "'" + dataDir.File("plain") + "' is not a folder");
    // Two refusals in a row leave the lock holding nothing.
    EXPECT_FALSE(lock.Held());
}

TEST_F(FilesTest, WritesLeaveNoTemporaryFileBehind) {
    std::string path = dataDir.File("many/file.json");
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Files::WriteAtomic(path, std::to_string(i)));
    // The failing path has to clean up after itself too, not only the twenty writes that
    // succeeded.
    Files::FailWritesAfterForTesting(1);
    {
        LogCapture log;
        EXPECT_FALSE(Files::WriteAtomic(path, "lost"));
    }
    Files::FailWritesAfterForTesting(-1);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.File("many"))) {
        ++entries;
        EXPECT_FALSE(Files::IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
    EXPECT_EQ(entries, 1);
    std::string text;
    ASSERT_TRUE(Files::ReadText(path, text));
    EXPECT_EQ(text, "19");
}

TEST_F(FilesTest, PreferencesKeepValuesTheyCannotReadExactlyAsTheFileHeldThem) {
    // The numbers lie just outside what the getters can return: 4294967297 is 2^32 + 1 and would
    // turn into 1 if cut to 32 bits, -2147483649 is one below the smallest int, and 1e39 is above
    // the largest float.
    const std::string text =
        R"({"big":4294967297,"huge":18446744073709551615,"musicVolume":1e39,"neg":-2147483649,"on":true})";
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("prefs.json"), text));
    RestartEngine();
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("big", -1), -1);
    EXPECT_EQ(Prefs::GetInt("neg", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("musicVolume", 0.5f), 0.5f);
    // One warning each for `big`, `neg` and `musicVolume`. `huge` is not read, and `on` is only
    // looked up by HasKey.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3) << "each refused read says why";
    EXPECT_TRUE(Prefs::HasKey("on"));
    // Setting one key writes the whole file again, which is where unreadable values could be lost
    // or rounded.
    Prefs::SetInt("SessionCount", 1);
    std::string after;
    ASSERT_TRUE(Files::ReadText(dataDir.File("prefs.json"), after));
    // Keys come out in byte order, so the capital S sorts before the small letters. 1e39 is
    // spelled 1e+39, which is the same number.
    EXPECT_EQ(
        after,
        R"({"SessionCount":1,"big":4294967297,"huge":18446744073709551615,"musicVolume":1e+39,"neg":-2147483649,"on":true})");
}

TEST_F(FilesTest, PreferencesRefuseNonFiniteFloatsAndRoundTripFiniteOnes) {
    Prefs::SetFloat("Volume", 0.1f);
    // The largest finite float, at the edge of what must be accepted.
    Prefs::SetFloat("Max", 3.4028235e38f);
    LogCapture log;
    // JSON has no way to write infinity or NaN. The refused value leaves the earlier 0.1 in place,
    // and the key "Nan" is not created.
    Prefs::SetFloat("Volume", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    RestartEngine();
    // Compared exactly, so the text in the file must hold enough digits to give back the same
    // float.
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("Max"), 3.4028235e38f);
    EXPECT_FALSE(Prefs::HasKey("Nan"));
}

TEST_F(FilesTest, PreferencesThatCannotBeWrittenSaySo) {
    Prefs::SetInt("A", 1);
    LogCapture log;
    Files::FailWritesAfterForTesting(0);
    EXPECT_FALSE(Prefs::Save());
    Files::FailWritesAfterForTesting(-1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefs: cannot save " + dataDir.File("prefs.json")), 1);
}

} // namespace
