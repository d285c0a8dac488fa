/*
 * Exercises the sinks that turn analytics records into numbered JSON lines, one writing to a file
 * and one keeping them in memory. The file tests read the file back, both parsed and as raw text,
 * to check sequence numbers, member order and recovery after an earlier run. Sequence numbers come
 * from the sink and carry on from what the file already holds. The last test goes through
 * SdkServices to show which sink receives events before and after a swap.
 */
#include "platform/sdk/AnalyticsSink.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/sdk/SdkServices.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

// Parsing throws on malformed JSON, so reading the lines also proves that each of them is
// complete. A missing file yields an empty list.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Returns the unparsed text, which is needed where member order or exact spelling matters.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sequence is left at 0 because the sink assigns the real number on writing.
AnalyticsRecord Design(const std::string& name) {
    return AnalyticsRecord{0, "gameanalytics", {{"kind", "design"}, {"event", name}}};
}

class AnalyticsSinkTest : public Testing::EngineTest {
protected:
    std::string Path() const { return dataDir.File("analytics.jsonl"); }
};

TEST_F(AnalyticsSinkTest, FileSinkAppendsOneLinePerEventWithIncreasingSequence) {
    FileAnalyticsSink sink(Path());
    EXPECT_EQ(sink.Write(Design("a")), 1u);
    EXPECT_EQ(sink.Write(Design("b")), 2u);
    EXPECT_EQ(sink.Write(Design("c")), 3u);
    const auto lines = ReadLines(Path());
    ASSERT_EQ(lines.size(), 3u);
    // nlohmann::json sorts its keys, so this dump is alphabetical and says nothing about the order
    // in the file.
    EXPECT_EQ(lines[0].dump(), R"({"event":"a","kind":"design","seq":1,"service":"gameanalytics"})");
    EXPECT_EQ(lines[2]["seq"], 3);
    // Members in written order: sequence, service, then the event's own members.
    EXPECT_EQ(ReadAll(Path()).substr(0, 64),
              R"({"seq":1,"service":"gameanalytics","kind":"design","event":"a"}
)");
}

TEST_F(AnalyticsSinkTest, ASecondRunOnTheSameFileContinuesTheSequence) {
    {
        // The inner scope destroys this sink before the next one opens the same file, as between
        // two runs of the game.
        FileAnalyticsSink first(Path());
        first.Write(Design("a"));
        first.Write(Design("b"));
    }
    FileAnalyticsSink second(Path());
    EXPECT_EQ(second.Write(Design("c")), 3u);
    const auto lines = ReadLines(Path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["event"], "c");
}

TEST_F(AnalyticsSinkTest, ATornLastLineIsCutOffWithAWarning) {
    {
        FileAnalyticsSink first(Path());
        first.Write(Design("a"));
    }
    // The temporary stream closes at the end of the statement, so the half-written line, without
    // brace or newline, is on disk before the next sink opens the file.
    std::ofstream(Path(), std::ios::app) << R"({"seq":2,"service":"gamean)";
    LogCapture log;
    FileAnalyticsSink second(Path());
    // The torn line's number is handed out again, since that event was never completely stored.
    EXPECT_EQ(second.Write(Design("b")), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "torn line"), 1);
    const auto lines = ReadLines(Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "b");
}

TEST_F(AnalyticsSinkTest, NonFiniteNumbersAreWrittenAsZero) {
    FileAnalyticsSink sink(Path());
    LogCapture log;
    AnalyticsRecord record{0,
                           "gameanalytics",
                           {{"kind", "design"},
                            {"value", std::numeric_limits<double>::quiet_NaN()},
                            {"list", {1.5, std::numeric_limits<double>::infinity()}}}};
    sink.Write(record);
    const std::string text = ReadAll(Path());
    // nlohmann::json would write non-finite numbers as null, so they have to be replaced before
    // the text is made, also inside nested lists.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    const auto lines = ReadLines(Path());
    EXPECT_EQ(lines[0]["value"], 0);
    EXPECT_EQ(lines[0]["list"][0], 1.5);
    EXPECT_EQ(lines[0]["list"][1], 0);
    // Two values were replaced, but the record gives a single warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(AnalyticsSinkTest, AnUnwritableFileLogsAnErrorAndTheGameGoesOn) {
    std::filesystem::create_directories(Path()); // a folder where the file should be
    FileAnalyticsSink sink(Path());
    LogCapture log;
    EXPECT_EQ(sink.Write(Design("a")), 1u);
    // The sequence goes on counting although nothing reached the file, and each failed write logs
    // its own error.
    EXPECT_EQ(sink.Write(Design("b")), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Analytics: cannot"), 2);
}

TEST_F(AnalyticsSinkTest, RecordingSinkKeepsRecordsAndTheirLines) {
    RecordingAnalyticsSink sink;
    EXPECT_EQ(sink.Write(Design("a")), 1u);
    EXPECT_EQ(sink.Write(Design("b")), 2u);
    ASSERT_EQ(sink.Records().size(), 2u);
    EXPECT_EQ(sink.Records()[1].sequence, 2u);
    // The same text as a line in the file, without the newline.
    EXPECT_EQ(sink.Lines()[0], R"({"seq":1,"service":"gameanalytics","kind":"design","event":"a"})");
}

TEST_F(AnalyticsSinkTest, ServicesWriteToTheDataFolderUntilASinkIsSwapped) {
    SdkServices& services = SdkServices::Current();
    services.GameAnalytics().DesignEvent("first");
    // Read straight after the event, so the sink must not hold lines back in a buffer.
    auto lines = ReadLines(Path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "first");

    // The services own the new sink and hand out a reference for inspection.
    RecordingAnalyticsSink& recording = services.UseRecordingSink();
    services.GameAnalytics().DesignEvent("second");
    ASSERT_EQ(recording.Records().size(), 1u);
    EXPECT_EQ(recording.Records()[0].data["event"], "second");
    // The file still has its one line, so the second event went to the recording sink alone.
    EXPECT_EQ(ReadLines(Path()).size(), 1u);
}

} // namespace
