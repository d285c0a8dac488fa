// Where an atomic write lands when the path is not a plain file: a FIFO or a device gets the bytes
// as a stream, a symbolic link keeps pointing at its target (which gets the new file), a folder is
// refused. The check before a run says the same without writing anything.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/Files.h"
#include "support/EngineFixture.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class AtomicWriteTest : public Testing::EngineTest {};

// Opening a FIFO normally waits until the other end is opened too, so the reader needs a thread of
// its own while this thread writes.
TEST_F(AtomicWriteTest, AFifoGetsTheBytesAsAStreamAndStaysAFifo) {
    const std::string fifo = dataDir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::ostringstream text;
        // Reads until the writing end is closed, so the thread finishes only if WriteAtomic closes
        // the pipe.
        text << in.rdbuf();
        received = text.str();
    });
    EXPECT_TRUE(Files::WriteAtomic(fifo, R"([{"time": 0}])"));
    // The join comes before `received` is read: until then the other thread may still be filling
    // it.
    reader.join();
    EXPECT_EQ(received, R"([{"time": 0}])");
    EXPECT_TRUE(fs::is_fifo(fifo));
    std::string error;
    // The reader has gone by now, so a check that opened the pipe and waited for a partner would
    // hang here.
    EXPECT_TRUE(Files::CanWrite(fifo, error)) << error;
}

TEST_F(AtomicWriteTest, ADeviceGetsTheBytesAndStaysADevice) {
    LogCapture log;
    EXPECT_TRUE(Files::WriteAtomic("/dev/null", "x"));
    // Renaming a finished temporary file over the path would have left a plain file where the
    // device was.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(AtomicWriteTest, ASymbolicLinkKeepsPointingAtItsTargetWhichGetsTheNewFile) {
    ASSERT_TRUE(Files::EnsureDirectory(dataDir.File("real")));
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("real/report.json"), "old"));
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // real/report.json under the data folder.
    fs::create_symlink("real/report.json", dataDir.File("link.json"));
    // The target does not exist yet. The write has to create it in `real` and leave the link
    // itself in place.
    fs::create_symlink("real/missing.json", dataDir.File("dangling.json"));

    EXPECT_TRUE(Files::WriteAtomic(dataDir.File("link.json"), "new"));
    EXPECT_TRUE(fs::is_symlink(dataDir.File("link.json")));
    std::string text;
    ASSERT_TRUE(Files::ReadText(dataDir.File("real/report.json"), text));
    EXPECT_EQ(text, "new");

    EXPECT_TRUE(Files::WriteAtomic(dataDir.File("dangling.json"), "made"));
    EXPECT_TRUE(fs::is_symlink(dataDir.File("dangling.json")));
    ASSERT_TRUE(Files::ReadText(dataDir.File("real/missing.json"), text));
    EXPECT_EQ(text, "made");
    int entries = 0;
    // A leftover temporary file weighs 100, so it cannot pass for a missing real one: two files
    // and one leftover give 102.
    for (const auto& entry : fs::directory_iterator(dataDir.File("real")))
        entries += Files::IsTemporaryName(entry.path().filename().string()) ? 100 : 1;
    EXPECT_EQ(entries, 2) << "the two files and no temporary one";
}

TEST_F(AtomicWriteTest, AFolderIsRefusedWithOneLineAndLeftAlone) {
    ASSERT_TRUE(Files::EnsureDirectory(dataDir.File("folder")));
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("folder/inside"), "kept"));
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(dataDir.File("folder"), "x"));
    // Read with the next line: there is exactly one error, and it is the one naming the folder.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, dataDir.File("folder") + ": it is a folder"), 1);
    EXPECT_TRUE(fs::is_directory(dataDir.File("folder")));
    EXPECT_TRUE(Files::Exists(dataDir.File("folder/inside")));
}

// One path to ask about and the answer expected for it.
struct WritableCase {
    const char* name;
    const char* path; ///< "@" is the test's data folder
    bool writable;
    const char* error; ///< how the refusal starts, "@" again the data folder
};

// GoogleTest finds this overload by the argument's type and shows the row by name where it would
// otherwise print its raw bytes.
void PrintTo(const WritableCase& row, std::ostream* os) {
    *os << row.name;
}

class CanWriteTest : public AtomicWriteTest, public ::testing::WithParamInterface<WritableCase> {
protected:
    // Puts the data folder in place of "@", as its path is known only at run time: with /tmp/t,
    // "@/new.json" becomes "/tmp/t/new.json". Text without the mark comes back unchanged.
    std::string Fill(std::string text) {
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
            text.replace(at, 1, dataDir.Path());
        return text;
    }
};

TEST_P(CanWriteTest, SaysWhetherAWriteCanLandThereWithoutWriting) {
    ASSERT_TRUE(Files::WriteAtomic(dataDir.File("existing.json"), "{}"));
    // A folder with a name like a file's, so the answer has to come from the disk and not from the
    // extension.
    ASSERT_TRUE(Files::EnsureDirectory(dataDir.File("chart.png")));
    const std::string path = Fill(GetParam().path);
    std::string error;
    EXPECT_EQ(Files::CanWrite(path, error), GetParam().writable) << error;
    // Only the start is compared, which leaves room for a reason after it. An empty expectation
    // matches any text, so writable rows need the separate check for an empty error below.
    EXPECT_EQ(error.substr(0, Fill(GetParam().error).size()), Fill(GetParam().error)) << error;
    if (GetParam().writable) {
        EXPECT_EQ(error, "");
    }
    // This is the path of the first row, which is reported writable and still must not appear.
    EXPECT_FALSE(Files::Exists(dataDir.File("new.json"))) << "nothing is written";
    int temporary = 0;
    for (const auto& entry : fs::directory_iterator(dataDir.Path()))
        temporary += Files::IsTemporaryName(entry.path().filename().string()) ? 1 : 0;
    EXPECT_EQ(temporary, 0);
}

// /proc refuses new files even to the superuser, so that row does not depend on who runs the
// tests. The row names become parts of test names and so hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Paths, CanWriteTest,
    ::testing::Values(WritableCase{"NewFileInAFolder", "@/new.json", true, ""},
                      WritableCase{"ExistingFile", "@/existing.json", true, ""},
                      WritableCase{"Device", "/dev/null", true, ""},
                      WritableCase{"Folder", "@/chart.png", false, "'@/chart.png' is a folder"},
                      WritableCase{"NoFolder", "@/none/new.json", false, "no folder for '@/none/new.json'"},
                      WritableCase{"UnderProc", "/proc/report.json", false, "cannot write in '/proc'"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
