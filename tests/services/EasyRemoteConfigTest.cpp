/*
 * Checks how remote values reach registered settings, in two layers. The parse tests call
 * `SetValue` on single configs whose setters write to file-level variables. The fixture tests
 * write a JSON source into the engine's data folder, start analytics and the component, and step
 * frames until the fetch has landed. Two settings and one update handler are registered during
 * static initialisation, and their targets outlive each engine, so the fixture resets them before
 * each test.
 */
#include "services/EasyRemoteConfig.h"

#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "platform/sdk/SdkServices.h"
#include "support/EngineFixture.h"

namespace {

using BrelkTools::EasyRemoteConfigs::EasyRemoteConfig;
using BrelkTools::EasyRemoteConfigs::RemoteConfig;
using BrelkTools::EasyRemoteConfigs::RemoteConfigRegistry;
using Platform::Sdk::SdkServices;

int testEvery = 30;
bool testSwitch = false;
int updateHandlerRuns = 0;

// The constant only gives the call a place to run during static initialisation, so the setting
// exists before a test creates a component. The first fetch test expects this setting at index 0
// of `RemoteConfigs()`.
const bool everyRegistered = RemoteConfigRegistry::AddSetting(
    "TestEvery", "Seconds between two things", std::function<void(int)>([](int v) { testEvery = v; }));
const bool switchRegistered = RemoteConfigRegistry::AddSetting(
    "TestSwitch", "A switch", std::function<void(bool)>([](bool v) { testSwitch = v; }));
// Counts runs of the handler. With two settings registered, an expected count of 1 shows that it
// runs once per update and not once per setting.
const bool handlerRegistered = RemoteConfigRegistry::AddUpdateHandler("Test", [] { ++updateHandlerRuns; });

// One row of the parse table. `parses` is the return value expected from `SetValue`, and it also
// decides whether a warning is expected.
struct ParseCase {
    const char* name;
    RemoteConfig config;
    const char* text;
    bool parses;
};

class RemoteConfigParseTest : public ::testing::TestWithParam<ParseCase> {};

// Targets of the setters built below. The -1 and false starting values mean "setter not called",
// so a row that should be rejected can be checked by finding them unchanged.
std::string lastText;
bool lastBool = false;
int lastInt = -1;
float lastFloat = -1;

TEST_P(RemoteConfigParseTest, ParsesOrKeepsTheSetting) {
    Platform::LogCapture log;
    lastBool = false;
    lastInt = -1;
    lastFloat = -1;
    lastText.clear();
    // `GetParam()` returns a const reference to the shared row, and `SetValue` changes the stored
    // text, so the test works on a copy.
    RemoteConfig config = GetParam().config;
    EXPECT_EQ(config.SetValue(GetParam().text), GetParam().parses);
    EXPECT_EQ(config.Value(), GetParam().text) << "the text is kept either way";
    // Rejected text must log exactly one warning, and accepted text none.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the setting keeps its value"),
              GetParam().parses ? 0 : 1);
    // Only rejected rows look at the targets here. That accepted text arrives as the right value
    // is checked in ParsedValuesReachTheirFields.
    if (!GetParam().parses) {
        EXPECT_EQ(lastInt, -1);
        EXPECT_EQ(lastFloat, -1);
        EXPECT_FALSE(lastBool);
    }
}

// Apart from the name, the four builders differ only in the parameter type of the setter. That
// type decides how text is parsed and what `Type()` reports.
RemoteConfig Bool() {
    return {"B", "", std::function<void(bool)>([](bool v) { lastBool = v; })};
}
RemoteConfig Int() {
    return {"I", "", std::function<void(int)>([](int v) { lastInt = v; })};
}
RemoteConfig Float() {
    return {"F", "", std::function<void(float)>([](float v) { lastFloat = v; })};
}
RemoteConfig Text() {
    return {"S", "", std::function<void(const std::string&)>([](const std::string& v) { lastText = v; })};
}

// The rows mark the edges of parsing: booleans ignore case and surrounding spaces but "yes" is no
// boolean, 2147483648 is one more than a 32-bit int can hold, "4.5" is refused for an int instead
// of being cut to 4, and a float accepts neither a decimal comma nor NaN.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteConfigParseTest,
    ::testing::Values(
        ParseCase{"BoolTrue", Bool(), "true", true}, ParseCase{"BoolCapitalised", Bool(), " True ", true},
        ParseCase{"BoolYes", Bool(), "yes", false}, ParseCase{"Int", Int(), "45", true},
        ParseCase{"IntSigned", Int(), "-7", true}, ParseCase{"IntLetters", Int(), "abc", false},
        ParseCase{"IntTooBig", Int(), "2147483648", false}, ParseCase{"IntFraction", Int(), "4.5", false},
        ParseCase{"Float", Float(), "1.5", true}, ParseCase{"FloatComma", Float(), "1,5", false},
        ParseCase{"FloatNaN", Float(), "nan", false}, ParseCase{"FloatEmpty", Float(), "", false},
        ParseCase{"Text", Text(), "anything", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Covers accepted forms the table leaves out: upper case for a boolean, a leading plus for an int,
// and an exponent for a float, where 2e3 gives 2000. Text keeps its surrounding spaces, unlike the
// boolean " True " in the table.
TEST(RemoteConfigParseValuesTest, ParsedValuesReachTheirFields) {
    RemoteConfig b = Bool(), i = Int(), f = Float(), s = Text();
    b.SetValue("TRUE");
    i.SetValue("+12");
    f.SetValue("2e3");
    s.SetValue(" x ");
    EXPECT_TRUE(lastBool);
    EXPECT_EQ(lastInt, 12);
    EXPECT_FLOAT_EQ(lastFloat, 2000.0f);
    EXPECT_EQ(lastText, " x ");
    EXPECT_EQ(b.Type(), "Bool");
    EXPECT_EQ(i.Type(), "Int");
    EXPECT_EQ(f.Type(), "Float");
    EXPECT_EQ(s.Type(), "String");
}

class EasyRemoteConfigTest : public Testing::EngineTest {
protected:
    // The base constructor has already built the engine at this point, so the counters start from
    // zero for what the test itself does.
    EasyRemoteConfigTest() {
        testEvery = 30;
        testSwitch = false;
        updateHandlerRuns = 0;
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before the next call.
    void WriteFile(const std::string& text) {
        std::ofstream(dataDir.File(Platform::Sdk::RemoteConfigSource::fileName), std::ios::binary) << text;
    }
    // The recording sink goes in before analytics is initialised, so nothing sent from then on is
    // missed. It also sets `sink`, which `Events()` dereferences, so a test must call this first.
    EasyRemoteConfig& Start() {
        sink = &SdkServices::Current().UseRecordingSink();
        SdkServices::Current().GameAnalytics().Initialize();
        return Make("EasyRemoteConfig").AddComponent<EasyRemoteConfig>();
    }
    // Counts exact matches of the event name. Records without an "event" key fall back to an empty
    // string instead of throwing.
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& r : sink->Records())
            if (r.data.value("event", std::string()) == name) ++n;
        return n;
    }
    Platform::Sdk::RecordingAnalyticsSink* sink = nullptr;
};

TEST_F(EasyRemoteConfigTest, FillsTheSettingsReportsThemAndRunsTheWaitersOnce) {
    WriteFile(R"({"values": {"TestEvery": 45, "TestSwitch": "true"}, "fetchDelay": 1})");
    EasyRemoteConfig& config = Start();
    int early = 0;
    config.WhenRemoteConfigFetched([&] { ++early; });
    // With a fetch delay of 1, 30 frames are 0.5 s and nothing may have changed yet. The 40 frames
    // that follow bring the total to about 1.17 s, past the delay.
    Step(30);
    EXPECT_EQ(testEvery, 30);
    EXPECT_EQ(early, 0);
    Step(40);
    EXPECT_EQ(testEvery, 45);
    EXPECT_TRUE(testSwitch);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(updateHandlerRuns, 1);
    // The value was the JSON number 45 in the source, yet it is reported, and later read back
    // through `Value()`, as the text "45".
    EXPECT_EQ(Events("EasyRemoteConfig:TestEvery:45"), 1);
    EXPECT_EQ(Events("EasyRemoteConfig:TestSwitch:true"), 1);
    int late = 0;
    config.WhenRemoteConfigFetched([&] { ++late; });
    EXPECT_EQ(late, 1) << "after the first fetch a callback runs at once";
    EXPECT_EQ(config.RemoteConfigs().at(0).Value(), "45");
}

TEST_F(EasyRemoteConfigTest, InitialisingTwiceAppliesEachUpdateOnce) {
    WriteFile(R"({"values": {"TestEvery": 50}})");
    EasyRemoteConfig& config = Start();
    // This frame lets the component start and initialise itself, so the explicit call below is the
    // second one. If that subscribed again, the handler count and the event count would both be 2.
    Step(1);
    config.Initialize();
    Step(60);
    EXPECT_EQ(updateHandlerRuns, 1);
    EXPECT_EQ(Events("EasyRemoteConfig:TestEvery:50"), 1);
}

TEST_F(EasyRemoteConfigTest, AKeyMissingFromTheSourceLeavesTheSettingAndSendsNothing) {
    WriteFile(R"({"values": {"TestSwitch": true}})");
    EasyRemoteConfig& config = Start();
    Step(60);
    EXPECT_TRUE(config.IsRemoteConfigFetched());
    EXPECT_EQ(testEvery, 30);
    EXPECT_TRUE(testSwitch);
    for (const auto& r : sink->Records())
        EXPECT_EQ(r.data.value("event", std::string()).rfind("EasyRemoteConfig:TestEvery", 0),
                  std::string::npos);
}

TEST_F(EasyRemoteConfigTest, AnUnparsableValueKeepsTheSettingButIsStillReported) {
    Platform::LogCapture log;
    WriteFile(R"({"values": {"TestEvery": "abc"}})");
    Start();
    Step(60);
    EXPECT_EQ(testEvery, 30);
    // The report carries the text as received, so "abc" is sent although the setting stays at 30.
    EXPECT_EQ(Events("EasyRemoteConfig:TestEvery:abc"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "TestEvery"), 1);
}

TEST_F(EasyRemoteConfigTest, AFailedFetchKeepsEverythingAndTheWaitersWait) {
    Platform::LogCapture log;
    WriteFile(R"({"values": {"TestEvery": 10}, "fetchFails": true})");
    EasyRemoteConfig& config = Start();
    int waited = 0;
    config.WhenRemoteConfigFetched([&] { ++waited; });
    // This is 2 s, twice the 60 frames in which the other tests see their fetch complete, so a
    // waiter that has not run by now is waiting because of the failure.
    Step(120);
    EXPECT_FALSE(config.IsRemoteConfigFetched());
    EXPECT_EQ(testEvery, 30);
    EXPECT_EQ(waited, 0);
}

// Here the fetch completes before the component exists, so `Start()` cannot be used. `sink`
// therefore stays null and `Events()` must not be called in this test.
TEST_F(EasyRemoteConfigTest, ValuesAlreadyFetchedApplyAtInitialisation) {
    WriteFile(R"({"values": {"TestEvery": 12}})");
    SdkServices::Current().UseRecordingSink();
    SdkServices::Current().GameAnalytics().Initialize();
    Step(60);
    auto& config = Make("EasyRemoteConfig").AddComponent<EasyRemoteConfig>();
    // Leaves the explicit call as the only initialisation. No frame is stepped after it, so the
    // values must be applied inside `Initialize()` itself.
    config.initializeAtStart = false;
    config.Initialize();
    EXPECT_EQ(testEvery, 12);
    EXPECT_TRUE(config.IsRemoteConfigFetched());
}

} // namespace
