// Files nested far deeper than any real one (tens of thousands of arrays) are refused by every
// engine reader with one line naming the file, before anything walks the value.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/engine/Files.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Far past the 256 levels allowed, and enough to exhaust the stack of code that calls itself once
// per level.
constexpr int deep = 100000;

// One kind of file and the engine call that reads it.
struct DeepReader {
    const char* name;
    /// Where the file goes: "content/..." or "data/...".
    const char* file;
    /// What the file holds around the deep value.
    const char* before;
    // `before`, the nested arrays and `after` together form well-formed JSON, so depth is the only
    // reason left to refuse the file.
    const char* after;
    /// Reads the file the way the game does.
    std::function<void(Engine&)> read;
};

void PrintTo(const DeepReader& reader, std::ostream* os) {
    *os << reader.name;
}

class DeepJsonTest : public Testing::EngineTest, public ::testing::WithParamInterface<DeepReader> {
protected:
    // The content folder, kept apart from `dataDir` so that a row can put its file in either.
    Testing::TempDir content;
};

TEST_P(DeepJsonTest, IsRefusedWithOneLineNamingTheFile) {
    const DeepReader& reader = GetParam();
    const std::string file = reader.file;
    const bool inData = file.starts_with("data/");
    // Errors name the file relative to its folder: "content/scenes/Deep.scene.json" is written as
    // scenes/Deep.scene.json under `content`, and that shorter path is expected in the message.
    const std::string relative = file.substr(file.find('/') + 1);
    const std::string full = (inData ? dataDir.Path() : content.Path()) + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the engine restarts.
    std::ofstream(full) << reader.before << Testing::NestedArrays(deep) << reader.after;

    // Capturing begins before the restart, so an error logged while the engine starts is counted
    // too.
    LogCapture log;
    RestartEngine(content.Path());
    reader.read(*engine);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, relative + ": JSON nested deeper than 256 levels"), 1);
}

// The rows put readable data ahead of the deep value, such as SessionCount or object "A", and
// expect none of it to be kept: a file is refused whole.
INSTANTIATE_TEST_SUITE_P(
    Readers, DeepJsonTest,
    ::testing::Values(
        DeepReader{"Preferences", "data/prefs.json", R"({"SessionCount": 3, "deep": )", "}",
                   [](Engine&) { EXPECT_FALSE(Prefs::HasKey("SessionCount")); }},
        DeepReader{"Scene", "content/scenes/Deep.scene.json", R"({"objects": [{"name": "A", "x": )", "}]}",
                   [](Engine& e) {
                       EXPECT_FALSE(e.Scenes().LoadScene("Deep"));
                       EXPECT_EQ(e.Find("A"), nullptr);
                   }},
        DeepReader{"Prefab", "content/prefabs/Deep.prefab.json", R"({"objects": [{"name": "A", "x": )", "}]}",
                   [](Engine& e) { EXPECT_EQ(e.Assets().LoadPrefab("prefabs/Deep.prefab.json"), nullptr); }},
        DeepReader{"DataAsset", "content/resources/Deep.json", R"({"type": "Testing.Deep", "x": )", "}",
                   [](Engine& e) { EXPECT_EQ(e.Assets().Load("resources/Deep.json"), nullptr); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DeepJson, TheDeepestAllowedValueLoadsAndOneMoreIsRefused) {
    Json j;
    std::string error;
    // 256 nested arrays are the last depth accepted, and 257 the first one refused.
    EXPECT_TRUE(ParseJson(Testing::NestedArrays(256), j, error, "f.json")) << error;
    EXPECT_FALSE(ParseJson(Testing::NestedArrays(257), j, error, "f.json"));
    EXPECT_EQ(error, "f.json: JSON nested deeper than 256 levels");
    // An object is a level as well: one for the braces and 256 for the arrays make 257.
    EXPECT_FALSE(ParseJson("{\"a\": " + Testing::NestedArrays(256) + "}", j, error, "f.json"));
}

} // namespace
