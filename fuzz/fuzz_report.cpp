// The level report: whatever the played levels hold (any number, NaN, infinite, huge or negative
// distances and seconds, long names), the JSON reads back as JSON with one entry per level, the
// CSV has a line per level and the chart is drawn in bounded time.
#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "design/LevelReport.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FreshEngine();
    FuzzedDataProvider in(data, size);
    Gravik::Bot::LevelReport report;
    const int levels = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < levels; ++i) {
        Gravik::Bot::LevelReportEntry entry;
        entry.number = in.ConsumeIntegral<int>();
        entry.name = in.ConsumeRandomLengthString(24);
        entry.won = in.ConsumeBool();
        entry.seconds = in.ConsumeFloatingPoint<float>();
        entry.crowd = in.ConsumeIntegral<int>();
        entry.killedPercent = in.ConsumeIntegral<int>();
        entry.alliesRescued = in.ConsumeIntegral<int>();
        entry.trackLength = in.ConsumeFloatingPoint<float>();
        entry.player = in.ConsumeRandomLengthString(8);
        entry.playerSeed = in.ConsumeIntegral<std::uint32_t>();
        const int points = in.ConsumeIntegralInRange(0, 64);
        for (int p = 0; p < points; ++p) {
            const float x = in.ConsumeFloatingPoint<float>();
            const float y = in.ConsumeFloatingPoint<float>();
            entry.crowdOverDistance.emplace_back(x, y);
        }
        report.Add(std::move(entry));
    }
    const nlohmann::json json = nlohmann::json::parse(report.ToJson(), nullptr, false);
    if (json.is_discarded()) Fuzz::Fail("the report is not JSON: " + report.ToJson());
    if (json["levels"].size() != static_cast<std::size_t>(levels))
        Fuzz::Fail("the report does not hold every level");
    const std::string csv = report.ToCsv();
    if (static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) < levels + 1)
        Fuzz::Fail("the CSV lacks a line per level");
    report.Table();
    std::vector<unsigned char> rgba;
    report.DrawChart(320, 240, rgba);
    if (rgba.size() != 320u * 240u * 4u) Fuzz::Fail("the chart is not the size asked for");
    return 0;
}
