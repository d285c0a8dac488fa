// The level report's own handling of what it is given: curves kept out of memory and read back
// whole, and a chart drawn in bounded time whatever the numbers.
#include "design/LevelReport.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

using Gravik::Bot::LevelReport;
using Gravik::Bot::LevelReportEntry;
using Platform::Vec2;

namespace {

// Starts from the engine fixture although the report is built directly in each test.
class LevelReportTest : public Testing::EngineTest {};

// Name and result follow from the number: 122 gives "Level122" and a win, 123 a loss. The curve is
// taken by value and moved on, so a caller's own vector stays intact.
LevelReportEntry Level(int number, std::vector<Vec2> curve, float trackLength = 100) {
    LevelReportEntry e;
    e.number = number;
    e.name = "Level" + std::to_string(number);
    e.won = number % 2 == 0;
    e.seconds = 12.5f;
    e.crowd = 7;
    e.trackLength = trackLength;
    e.crowdOverDistance = std::move(curve);
    return e;
}

TEST_F(LevelReportTest, CurvesLeaveMemoryAsLevelsEndAndReadBackWhole) {
    LevelReport report;
    for (int level = 1; level <= 300; ++level) {
        std::vector<Vec2> curve;
        // Distances run from 0 to 99.5 in half steps. The crowd depends on the level as well as
        // the point, so a curve read back for a neighbouring level would show.
        for (int i = 0; i < 200; ++i)
            curve.emplace_back(static_cast<float>(i) * 0.5f, static_cast<float>(level % 50 + i % 3));
        report.Add(Level(level, curve));
    }
    ASSERT_EQ(report.Levels().size(), 300u);
    for (const LevelReportEntry& e : report.Levels()) EXPECT_TRUE(e.crowdOverDistance.empty()) << e.name;
    // Curve() takes an index from 0, so 122 is level number 123. Its point 7 lies at 7 * 0.5 = 3.5
    // with a crowd of 23 + 1 = 24.
    const std::vector<Vec2> curve = report.Curve(122);
    ASSERT_EQ(curve.size(), 200u);
    EXPECT_EQ(curve[7], Vec2(3.5f, static_cast<float>(123 % 50 + 1)));
    const nlohmann::json json = nlohmann::json::parse(report.ToJson());
    ASSERT_EQ(json["levels"].size(), 300u);
    EXPECT_EQ(json["levels"][299]["crowdOverDistance"].size(), 200u);
    // The last point is 199 * 0.5 = 99.5, and 300 % 50 + 199 % 3 gives 0 + 1.
    EXPECT_EQ(json["levels"][299]["crowdOverDistance"][199], nlohmann::json::array({99.5, 300 % 50 + 1}));
}

struct ChartCase {
    const char* name;
    std::vector<Vec2> curve;
    float trackLength;
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name in failure
// messages.
void PrintTo(const ChartCase& row, std::ostream* os) {
    *os << row.name;
}

class ChartValuesTest : public LevelReportTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(ChartValuesTest, IsDrawnWithTheFiniteValuesOnlyAndTheReportStaysJson) {
    LevelReport report;
    // A plain level goes first, so the chart has finite points whatever the case holds, and the
    // case itself sits at index 1.
    report.Add(Level(1, {{0, 5}, {10, 5}, {20, 4}}));
    report.Add(Level(2, GetParam().curve, GetParam().trackLength));
    std::vector<unsigned char> rgba;
    report.DrawChart(600, 400, rgba);
    ASSERT_EQ(rgba.size(), 600u * 400u * 4u);
    // With exceptions off, text that is not JSON gives a discarded value, and the next line can
    // print the report.
    const nlohmann::json json = nlohmann::json::parse(report.ToJson(), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << report.ToJson();
    for (const auto& point : json["levels"][1]["crowdOverDistance"])
        for (const auto& v : point) EXPECT_TRUE(v.is_number() && std::isfinite(v.get<double>())) << point;
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// 3e38 is still a finite float, but doubling it overflows to infinity, so sums and scales are
// tried as well as the inputs.
INSTANTIATE_TEST_SUITE_P(Values, ChartValuesTest,
                         ::testing::Values(ChartCase{"NaNDistance", {{0, 5}, {nan, 5}, {30, 3}}, 100},
                                           ChartCase{"InfiniteDistance", {{0, 5}, {inf, 5}}, inf},
                                           ChartCase{"HugeDistance", {{0, 5}, {3e38f, 4}}, 3e38f},
                                           ChartCase{
                                               "LargeNegativeDistance", {{-1e30f, 5}, {0, 5}, {10, 2}}, 100},
                                           ChartCase{"NaNCrowd", {{0, nan}, {5, inf}, {10, -1e30f}}, nan}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
