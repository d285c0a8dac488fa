#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "run/level/LevelResults.h"

namespace Gravik::Games {
class PlayerVisual;
}

namespace Gravik::Bot {

/// One played level as a report shows it.
struct LevelReportEntry {
    int number = 0;   ///< as the player sees it, counted from 1
    std::string name; ///< "Level01"
    bool won = false;
    float seconds = 0;
    int crowd = 0;
    int killedPercent = 0;
    int alliesRescued = 0;
    float trackLength = 0;
    /// Who played it: "bot", "hold", "weave" or "idle" (Bot::StyleName), and the player seed.
    std::string player = "bot";
    std::uint32_t playerSeed = 1;
    /// Crowd size over the distance the head ran (x: distance, y: crowd), a point each time the
    /// head has run one more unit or the crowd changed, from play's start to the level's end: the
    /// curve a level hands to the report. Levels() leaves it empty (the report keeps the curves in
    /// a file of its own, not in memory); Curve() reads one back.
    std::vector<Platform::Vec2> crowdOverDistance;
};

/// Watches every level played (through the level phase events) and keeps what a designer wants
/// to see of each: result, seconds, crowd at the end, killed percent, allies rescued and the crowd
/// size over the distance, with the player who played it. One report may span several runs of the
/// same levels by different players (SetPlayer before each). Writes it as JSON (or CSV when the
/// file name ends in ".csv") and draws a PNG chart beside it. Listens from construction to
/// destruction. Memory stays bounded over any number of levels: a few dozen bytes of summary per
/// level, the curves streamed to a temporary file as each level ends (kept in memory only when no
/// temporary file can be made, with one warning).
class LevelReport {
public:
    LevelReport();
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

    /// The levels that reached their end, in the order they were played (without their curves).
    std::vector<LevelReportEntry> Levels() const;
    std::size_t LevelCount() const { return stored.size(); }
    /// The crowd-over-distance curve of level `index` of Levels(); empty when there is no such level.
    std::vector<Platform::Vec2> Curve(std::size_t index) const;
    /// Adds a level played elsewhere (tools, tests) as if it had just ended, its curve with it.
    void Add(LevelReportEntry entry);
    /// The player of the levels that end from now on.
    void SetPlayer(const std::string& name, std::uint32_t seed);
    /// The players in the order they first played, each once.
    std::vector<std::string> Players() const;

    /// {"levels": [{"number":1,"name":"Level01","result":"Win","seconds":..,"crowd":..,
    /// "killedPercent":..,"alliesRescued":..,"trackLength":..,"player":"bot","playerSeed":1,
    /// "crowdOverDistance":[[d,n],...]}, ...], "won":.., "lost":..,
    /// "players": [{"player":"bot","won":..,"lost":..}, ...]}
    std::string ToJson() const;
    /// One line per level, "Level 3 (Level03) Win: 35.54 s, crowd 19, killed 87%, 19 allies
    /// rescued", then "3 levels: 3 won, 0 lost". With several players each line starts with the
    /// player ("hold  Level 3 ..."), and a line per player gives its count.
    std::string Table() const;
    /// A header line, then one line per level (no curve).
    std::string ToCsv() const;
    /// Writes the report at `path` (CSV when it ends in ".csv", JSON otherwise) and the chart at
    /// ChartPath(path), making missing folders. On failure logs one line and returns false; each
    /// file is whole or absent, and the chart is not drawn when the report could not be written.
    bool Write(const std::string& path) const;
    /// `path` with its extension replaced by ".png" ("report.json" -> "report.png").
    static std::string ChartPath(const std::string& path);
    /// The chart as RGBA pixels: on top a grid of won (green) and lost (red) cells, a row per
    /// player and a column per level, each with the crowd at the end; below it the crowd size over
    /// distance, one coloured line per level, when one player played, or the crowd at the end of
    /// each level, one line per player, when several did; with axes, ticks and a legend. Points
    /// that are not finite are left out and the rest kept within the axes (distances and crowds
    /// from 0 to a million), so any numbers draw in bounded time.
    void DrawChart(int width, int height, std::vector<unsigned char>& rgba) const;

private:
    void OnPlayStart();
    void OnPlayStep();
    void OnEndStart();
    void Sample(bool force);

    // A played level as the report keeps it (48 bytes): names are indices into `names`, the
    // curve a span of the spool.
    struct Stored {
        int number = 0;
        float seconds = 0;
        int crowd = 0;
        int killedPercent = 0;
        int alliesRescued = 0;
        float trackLength = 0;
        std::uint32_t playerSeed = 1;
        std::uint32_t name : 31 = 0;
        std::uint32_t won : 1 = 0;
        std::uint32_t player = 0;
        std::uint32_t points = 0;
        std::uint64_t curveAt = 0; ///< first point in the spool
    };
    static_assert(sizeof(Stored) <= 48, "a report keeps 48 bytes a level");
    std::uint32_t Intern(const std::string& text);
    void Spool(const std::vector<Platform::Vec2>& curve, Stored& into);

    Levels::LevelResults results;
    std::deque<Stored> stored;
    std::vector<std::string> names;
    // The curves, back to back: a temporary file (gone with the process), or memory without one.
    std::FILE* spool = nullptr;
    bool spoolTried = false;
    std::vector<Platform::Vec2> spoolMemory;
    std::uint64_t spooled = 0;
    LevelReportEntry playing;
    std::string player = "bot";
    std::uint32_t playerSeed = 1;
    bool inPlay = false;
    struct Ally {
        Platform::Ref<Games::PlayerVisual> visual;
        bool rescued = false;
    };
    std::vector<Ally> allies;
    std::uint64_t playToken = 0, stepToken = 0, endToken = 0;
};

} // namespace Gravik::Bot
