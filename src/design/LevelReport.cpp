/*
 * Gathers one record per finished level while the game runs and turns the records into JSON, CSV,
 * a text table and a chart. Level events drive it: play start resets the working entry, each fixed
 * step may add a curve point and mark allies as joined, and the end step fills in the result and
 * passes the entry to Add. Add splits an entry into a small summary with interned names and a
 * curve appended to one shared store, which is a temporary file or, failing that, memory. The
 * writers rebuild their view from those summaries and read curves back by index, so summaries and
 * store must stay in step. The drawing helpers work straight on an RGBA buffer that the caller
 * owns.
 */
#include "design/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stb_truetype.h>

#include "core/EventBus.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Font.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/crowd/PlayerVisual.h"
#include "run/level/LevelSceneDefault.h"

namespace Gravik::Bot {

using BrelkTools::Core::DesignPatterns::EventBus;
using Gravik::Games::PlayerVisual;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;
using Platform::Log;

LevelReport::LevelReport() {
    // Members are built before this body runs, so `results` already exists when these listeners
    // are added; OnEndStart relies on that order. The tokens are kept because the destructor needs
    // them to unregister.
    playToken =
        EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().AddListener([this] { OnPlayStart(); });
    stepToken = EventBus::Get<LevelSceneBase::OnPlayFixedUpdateEventBusAction>().AddListener(
        [this] { OnPlayStep(); });
    endToken =
        EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().AddListener([this] { OnEndStart(); });
}

// The listeners capture `this`, so they have to go before the object does. Closing a file made by
// tmpfile also deletes it.
LevelReport::~LevelReport() {
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().RemoveListener(playToken);
    EventBus::Get<LevelSceneBase::OnPlayFixedUpdateEventBusAction>().RemoveListener(stepToken);
    EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().RemoveListener(endToken);
    if (spool) std::fclose(spool);
}

// Returns the index of `text`, adding it when it is new. Names are never removed or reordered, so
// an index held by a stored level stays valid, and equal names share one index, which Players()
// relies on. The search is linear, which suits a short list of names.
std::uint32_t LevelReport::Intern(const std::string& text) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<std::uint32_t>(i);
    names.push_back(text);
    return static_cast<std::uint32_t>(names.size() - 1);
}

// Appends a curve to the store and notes its span in `into`. Positions count points, not bytes:
// after curves of 100 and 50 points the second has curveAt 100 and `spooled` is 150.
void LevelReport::Spool(const std::vector<Platform::Vec2>& curve, Stored& into) {
    // The file is tried once, at the first level. After that a null `spool` means the curves live
    // in memory.
    if (!spoolTried) {
        spoolTried = true;
        spool = std::tmpfile();
        if (!spool) Log::Warning("Level report: no temporary file for the curves; they are kept in memory");
    }
    into.curveAt = spooled;
    into.points = static_cast<std::uint32_t>(curve.size());
    // With `points` at 0, Curve() returns early and does not look at the position.
    if (curve.empty()) return;
    if (spool) {
        // Curve() leaves the file position wherever it last read, so each write goes back to the
        // end first. The C library also demands a seek between reading and writing the same
        // stream.
        if (std::fseek(spool, 0, SEEK_END) != 0 ||
            std::fwrite(curve.data(), sizeof(Platform::Vec2), curve.size(), spool) != curve.size()) {
            Log::Warning("Level report: the curves' temporary file cannot be written; they are kept in "
                         "memory from now on");
            // From here the function falls through to the memory branch, so the curve in hand is
            // kept: its level is not in `stored` yet and the loop below does not clear its point
            // count.
            std::fclose(spool);
            spool = nullptr;
            // What the file held is lost: those levels keep no curve.
            for (Stored& s : stored) s.points = 0;
            into.curveAt = spooled = 0;
        } else {
            spooled += curve.size();
            return;
        }
    }
    // In memory the vector's size is the position, so `spooled` simply follows it.
    into.curveAt = spoolMemory.size();
    spoolMemory.insert(spoolMemory.end(), curve.begin(), curve.end());
    spooled = spoolMemory.size();
}

// Packs an entry into its stored form; both OnEndStart and outside callers come through here.
void LevelReport::Add(LevelReportEntry entry) {
    Stored s;
    s.number = entry.number;
    s.seconds = entry.seconds;
    s.crowd = entry.crowd;
    s.killedPercent = entry.killedPercent;
    s.alliesRescued = entry.alliesRescued;
    s.trackLength = entry.trackLength;
    s.playerSeed = entry.playerSeed;
    // The mask matches the 31-bit field, which shares one 32-bit word with the won flag.
    s.name = Intern(entry.name) & 0x7FFFFFFFu; // a report names a few dozen levels
    s.player = Intern(entry.player);
    s.won = entry.won ? 1 : 0;
    // Spool runs before the push: if the file fails, it wipes the point counts of the levels
    // already in `stored`, and this one must not be among them.
    Spool(entry.crowdOverDistance, s);
    stored.push_back(s);
}

// Builds fresh copies at each call, turning the name indices back into text. Callers that need the
// list more than once keep the result.
std::vector<LevelReportEntry> LevelReport::Levels() const {
    std::vector<LevelReportEntry> out;
    out.reserve(stored.size());
    for (const Stored& s : stored) {
        LevelReportEntry& e = out.emplace_back();
        e.number = s.number;
        e.name = names[s.name];
        e.won = s.won != 0;
        e.seconds = s.seconds;
        e.crowd = s.crowd;
        e.killedPercent = s.killedPercent;
        e.alliesRescued = s.alliesRescued;
        e.trackLength = s.trackLength;
        e.player = names[s.player];
        e.playerSeed = s.playerSeed;
    }
    return out;
}

// Reads one curve from whichever store is in use. Although const, it moves the shared file's
// position. An index out of range, a level without points or a short read all give an empty curve,
// not a partial one.
std::vector<Platform::Vec2> LevelReport::Curve(std::size_t index) const {
    std::vector<Platform::Vec2> curve;
    if (index >= stored.size() || stored[index].points == 0) return curve;
    const Stored& s = stored[index];
    curve.resize(s.points);
    if (spool) {
        // The stored position counts points, while fseek wants bytes.
        const long at = static_cast<long>(s.curveAt * sizeof(Platform::Vec2));
        if (std::fseek(spool, at, SEEK_SET) != 0 ||
            std::fread(curve.data(), sizeof(Platform::Vec2), curve.size(), spool) != curve.size())
            curve.clear();
    } else if (s.curveAt + s.points <= spoolMemory.size()) {
        std::copy_n(spoolMemory.begin() + static_cast<std::ptrdiff_t>(s.curveAt), s.points, curve.begin());
    } else {
        curve.clear();
    }
    return curve;
}

// Starts a new record and drops whatever an unfinished level had left. `inPlay` is set before the
// level is looked up, so an end is still recorded when there is no level instance, with a track
// length of 0.
void LevelReport::OnPlayStart() {
    playing = LevelReportEntry{};
    playing.crowdOverDistance.reserve(512);
    inPlay = true;
    allies.clear();
    LevelSceneDefault* level = LevelSceneDefault::Instance();
    if (!level) return;
    if (Platform::Spline* track = level->Spline()) playing.trackLength = track->Length();
    std::vector<PlayerVisual*> visuals;
    // Only visuals in danger at this moment are watched, so members already in the crowd are not
    // counted as rescued.
    Platform::FindObjectsOfType(visuals);
    for (PlayerVisual* visual : visuals)
        if (visual->State() == PlayerVisual::States::InDanger) allies.push_back({visual, false});
    // Forced, so the curve has its starting point before the first step.
    Sample(true);
}

// Adds a point when forced, when the curve is empty, when the crowd changed or when the head is at
// least one unit further on. After (10, 5), a reading of (10.6, 5) is skipped, while (10.6, 6) and
// (11, 5) are kept. Without a controller nothing is added.
void LevelReport::Sample(bool force) {
    LevelSceneDefault* level = LevelSceneDefault::Instance();
    Games::PlayerController* controller = level ? level->PlayerController() : nullptr;
    if (!controller) return;
    Platform::Vec2 point(controller->OnSplineDistance(), static_cast<float>(controller->PlayerVisualCount()));
    auto& curve = playing.crowdOverDistance;
    if (force || curve.empty() || point.y != curve.back().y || point.x >= curve.back().x + 1)
        curve.push_back(point);
}

void LevelReport::OnPlayStep() {
    if (!inPlay) return;
    Sample(false);
    // An ally counts once it has joined, whatever happens to it later.
    for (Ally& ally : allies) {
        // The flag is never taken back within a level, so an ally that joins and is lost later
        // still counts. A visual that is gone, or in state None, leaves the flag as it was.
        if (ally.rescued) continue;
        const PlayerVisual* visual = ally.visual.Get();
        if (visual && visual->State() != PlayerVisual::States::InDanger &&
            visual->State() != PlayerVisual::States::None)
            ally.rescued = true;
    }
}

// Closes the record of the level in play. An end without a preceding play start is ignored, as is
// a second end for the same level.
void LevelReport::OnEndStart() {
    if (!inPlay) return;
    // One last step catches allies that joined since the previous one. It must come before
    // `inPlay` is cleared, or it would return at once.
    OnPlayStep();
    // Forced, so the curve reaches the place where the level ended even when the crowd size held.
    Sample(true);
    inPlay = false;
    // The watcher of results heard this End before us: it was made first.
    if (results.Results().empty()) return;
    // Taken as a copy, because Clear() below would leave a reference to the last result dangling.
    const Levels::LevelResult r = results.Results().back();
    // Only the last result is needed here: the watcher holds no more than one.
    results.Clear();
    playing.player = player;
    playing.playerSeed = playerSeed;
    playing.number = r.levelNumber;
    playing.name = r.levelName;
    playing.won = r.endType == LevelSceneBase::EndTypes::Win;
    playing.seconds = r.seconds;
    playing.crowd = r.crowd;
    playing.killedPercent = r.killedPercent;
    playing.alliesRescued = static_cast<int>(
        std::count_if(allies.begin(), allies.end(), [](const Ally& a) { return a.rescued; }));
    allies.clear();
    Add(std::move(playing));
    // The moved-from entry is replaced by a fresh one, so no later code meets its unspecified
    // contents.
    playing = LevelReportEntry{};
}

// The name and seed are read when a level ends, not when it starts: a call during play credits the
// current level to the new player.
void LevelReport::SetPlayer(const std::string& name, std::uint32_t seed) {
    player = name;
    playerSeed = seed;
}

// Compares name indices instead of strings; levels played by bot, hold and bot again give bot,
// hold.
std::vector<std::string> LevelReport::Players() const {
    std::vector<std::uint32_t> seen;
    std::vector<std::string> out;
    for (const Stored& s : stored)
        if (std::find(seen.begin(), seen.end(), s.player) == seen.end()) {
            seen.push_back(s.player);
            out.push_back(names[s.player]);
        }
    return out;
}

// Each level is turned into text as soon as it is built, so just one curve at a time exists as a
// JSON tree. Times and distances are rounded, 35.537 becoming 35.54.
std::string LevelReport::ToJson() const {
    // Two decimals are plenty for a designer and keep the numbers readable.
    auto rounded = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    std::string out = "{\"levels\": [";
    int won = 0;
    const std::vector<LevelReportEntry> levels = Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelReportEntry& e = levels[i];
        won += e.won ? 1 : 0;
        // The crowd is clamped to a billion either way before rounding, so lround gets a value
        // that fits even a 32-bit long.
        nlohmann::json curve = nlohmann::json::array();
        // A point that is not a number says nothing about the level: left out.
        for (const Platform::Vec2& p : Curve(i))
            if (std::isfinite(p.x) && std::isfinite(p.y))
                curve.push_back({rounded(p.x), std::lround(std::clamp(p.y, -1e9f, 1e9f))});
        // The ordered type writes the keys in the order given here; the plain one would sort them
        // by name.
        nlohmann::ordered_json level = {{"number", e.number},
                                        {"name", e.name},
                                        {"result", e.won ? "Win" : "Lose"},
                                        {"seconds", rounded(e.seconds)},
                                        {"crowd", e.crowd},
                                        {"killedPercent", e.killedPercent},
                                        {"alliesRescued", e.alliesRescued},
                                        {"trackLength", rounded(e.trackLength)},
                                        {"player", e.player},
                                        {"playerSeed", e.playerSeed},
                                        {"crowdOverDistance", std::move(curve)}};
        out += i == 0 ? "\n  " : ",\n  ";
        // An indent of -1 keeps the level on one line. Bytes that are not valid UTF-8 are
        // replaced; the default handler would throw.
        out += level.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (const std::string& name : Players()) {
        int playerWon = 0, playerLost = 0;
        for (const LevelReportEntry& e : levels)
            if (e.player == name) (e.won ? playerWon : playerLost) += 1;
        players.push_back({{"player", name}, {"won", playerWon}, {"lost", playerLost}});
    }
    // Doubled braces print as single ones. Without levels the list closes right after its bracket,
    // as `[]`; otherwise the bracket goes on a line of its own.
    out += fmt::format("{}], \"won\": {}, \"lost\": {}, \"players\": {}}}\n", levels.empty() ? "" : "\n", won,
                       static_cast<int>(levels.size()) - won,
                       players.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return out;
}

std::string LevelReport::Table() const {
    std::string out;
    const std::vector<LevelReportEntry> levels = Levels();
    const std::vector<std::string> players = Players();
    // The player column and the lines per player appear only when there is somebody to tell apart.
    const bool several = players.size() > 1;
    int won = 0;
    for (const LevelReportEntry& e : levels) {
        won += e.won ? 1 : 0;
        if (several) out += fmt::format("{:<6}", e.player);
        // The noun's ending follows the count: 1 ally, but 0 or 2 allies.
        out += fmt::format("Level {} ({}) {}: {:.2f} s, crowd {}, killed {}%, {} all{} rescued\n", e.number,
                           e.name, e.won ? "Win" : "Lose", e.seconds, e.crowd, e.killedPercent,
                           e.alliesRescued, e.alliesRescued == 1 ? "y" : "ies");
    }
    if (several) {
        for (const std::string& name : players) {
            int playerWon = 0, playerLost = 0;
            for (const LevelReportEntry& e : levels)
                if (e.player == name) (e.won ? playerWon : playerLost) += 1;
            out += fmt::format("{:<6}{} level{}: {} won, {} lost\n", name, playerWon + playerLost,
                               playerWon + playerLost == 1 ? "" : "s", playerWon, playerLost);
        }
    }
    out += fmt::format("{} level{}: {} won, {} lost\n", levels.size(), levels.size() == 1 ? "" : "s", won,
                       static_cast<int>(levels.size()) - won);
    return out;
}

std::string LevelReport::ToCsv() const {
    // The header's order must match the arguments of the row format below.
    std::string out = "number,name,result,seconds,crowd,killedPercent,alliesRescued,player,playerSeed\n";
    for (const LevelReportEntry& e : Levels())
        out += fmt::format("{},{},{},{:.2f},{},{},{},{},{}\n", e.number, e.name, e.won ? "Win" : "Lose",
                           e.seconds, e.crowd, e.killedPercent, e.alliesRescued, e.player, e.playerSeed);
    return out;
}

// A dot counts as an extension only after the last slash: "a/report.csv" gives "a/report.png",
// while "out.v2/report" gives "out.v2/report.png".
std::string LevelReport::ChartPath(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

namespace {

// The win/lose grid above the curves: a title row, then a row per player.
constexpr int gridRow = 30;
// Pixels needed for the grid: two players take 30 * 3 + 20 = 110, no players take none.
int GridHeight(std::size_t players) {
    return players == 0 ? 0 : gridRow * (static_cast<int>(players) + 1) + 20;
}

} // namespace

// Returns true only when both files were written. False can therefore also mean that the report is
// in place and just its chart failed.
bool LevelReport::Write(const std::string& path) const {
    // The length test comes first, so a path shorter than the extension does not reach the
    // subtraction. The match is case-sensitive.
    const bool csv = path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0;
    // A failed write has logged its one line; no chart without its report.
    if (!Platform::Files::WriteAtomic(path, csv ? ToCsv() : ToJson())) return false;
    std::vector<unsigned char> rgba;
    constexpr int width = 1200;
    // The image grows with the grid so the plot keeps its room: one player gives 700 + 80 = 780
    // pixels.
    const int height = 700 + GridHeight(Players().size());
    DrawChart(width, height, rgba);
    return Platform::WritePng(ChartPath(path), width, height, rgba);
}

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// Twenty colours far enough apart to tell the lines apart; more levels reuse them.
constexpr Rgb palette[] = {{230, 25, 75},  {60, 180, 75},   {0, 130, 200},  {245, 130, 48},  {145, 30, 180},
                           {70, 200, 200}, {240, 50, 230},  {150, 190, 20}, {250, 160, 160}, {0, 128, 128},
                           {170, 110, 40}, {128, 0, 0},     {90, 200, 140}, {128, 128, 0},   {255, 200, 25},
                           {0, 0, 128},    {128, 128, 128}, {200, 90, 90},  {60, 60, 200},   {20, 20, 20}};

// The players' lines: blue, orange, purple, grey.
constexpr Rgb playerPalette[] = {{0, 130, 200}, {245, 130, 48}, {145, 30, 180}, {128, 128, 128}};

// Draws into a pixel buffer it holds by reference, so the vector must outlive the canvas. Pixels
// outside the image are skipped one by one, so shapes may overlap its edges.
class Canvas {
public:
    Canvas(int w, int h, std::vector<unsigned char>& out) : width(w), height(h), rgba(out) {
        // Starts as opaque white, discarding earlier contents. The drawing methods change colour
        // bytes alone, so the alpha stays 255, and MaxBlend takes white to mean undrawn.
        rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    }

    // Moves each channel towards the colour by `alpha`: from 255 to 55 at 0.5 gives 155.
    void Blend(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        alpha = std::min(alpha, 1.0f);
        unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = static_cast<unsigned char>(p[0] + (c.r - p[0]) * alpha);
        p[1] = static_cast<unsigned char>(p[1] + (c.g - p[1]) * alpha);
        p[2] = static_cast<unsigned char>(p[2] + (c.b - p[2]) * alpha);
    }
    // The right and bottom edges are exclusive; an empty or reversed box draws nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c, 1);
    }
    // A line `thickness` pixels wide, drawn as overlapping discs along it.
    void Line(float x0, float y0, float x1, float y1, Rgb c, float thickness) {
        float length = std::hypot(x1 - x0, y1 - y0);
        // Callers keep their points on the canvas; anything else is not drawn.
        if (!std::isfinite(length) || length > static_cast<float>(4 * (width + height))) return;
        // Two discs per pixel of length leave no visible gaps: 10 pixels take 20 steps. The
        // minimum of 1 avoids a division by zero and lets a line of no length show as a dot.
        int steps = std::max(1, static_cast<int>(length * 2));
        float r = thickness * 0.5f;
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
            for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
                for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                    float d =
                        std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                    float a = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                    if (a > 0) MaxBlend(x, y, c, a);
                }
        }
    }
    // Text with its left end at x and its baseline at y; right-aligned when `right`.
    void Text(const std::string& text, float x, float y, float size, Rgb c, bool right = false) {
        const Platform::Font& font = Platform::Font::Default();
        // Without a usable font the chart is still drawn, just without its words.
        if (!font.Loaded()) return;
        stbtt_fontinfo info{};
        const unsigned char* data = font.Data().data();
        if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) return;
        float scale = stbtt_ScaleForPixelHeight(&info, size);
        // Right alignment moves the pen back by the full width once; the glyphs then run left to
        // right as usual.
        if (right) x -= font.LineWidth(text, size);
        for (char ch : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, ch, &advance, &bearing);
            int w = 0, h = 0, ox = 0, oy = 0;
            unsigned char* glyph = stbtt_GetCodepointBitmap(&info, 0, scale, ch, &w, &h, &ox, &oy);
            if (glyph) {
                // The offsets lead from the pen on the baseline to the bitmap's top left corner;
                // `oy` is usually negative, since y grows downwards.
                int left = static_cast<int>(std::lround(x)) + ox, top = static_cast<int>(std::lround(y)) + oy;
                for (int gy = 0; gy < h; ++gy)
                    for (int gx = 0; gx < w; ++gx) Blend(left + gx, top + gy, c, glyph[gy * w + gx] / 255.0f);
                stbtt_FreeBitmap(glyph, nullptr);
            }
            // The advance comes in font units, hence the scale. The pen keeps its fraction and is
            // rounded only for drawing, so rounding errors do not add up along the text.
            x += static_cast<float>(advance) * scale;
        }
    }

private:
    // Keeps the strongest coverage so a line's overlapping discs do not darken it.
    void MaxBlend(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        // Works out the colour as laid over white and keeps the darker value per channel. For a
        // target of 55 at alpha 0.5 that is 155, and a second disc at 0.5 leaves it at 155 where
        // Blend would go on to 105.
        auto mix = [&](unsigned char to, unsigned char from) {
            float v = 255 + (static_cast<float>(to) - 255) * alpha;
            return static_cast<unsigned char>(std::min(static_cast<float>(from), v));
        };
        // Over white only: a drawn pixel keeps the darker of the two.
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
            Blend(x, y, c, alpha);
        } else {
            p[0] = mix(c.r, p[0]);
            p[1] = mix(c.g, p[1]);
            p[2] = mix(c.b, p[2]);
        }
    }

    int width, height;
    std::vector<unsigned char>& rgba;
};

// A round step for about `ticks` divisions of `range`: 1, 2 or 5 times a power of ten.
float NiceStep(float range, int ticks) {
    // The lower bound keeps the logarithm finite and the step above zero, which the tick loops
    // need to end. A range of 137 with 8 ticks gives raw 17.125 and power 10, so the step is 20.
    float raw = std::max(range / static_cast<float>(ticks), 1e-3f);
    float power = std::pow(10.0f, std::floor(std::log10(raw)));
    for (float m : {1.0f, 2.0f, 5.0f, 10.0f})
        if (raw <= m * power) return m * power;
    // Rounding in log10 and pow can leave `raw` a hair above the last candidate; this catches that
    // case.
    return 10 * power;
}

} // namespace

void LevelReport::DrawChart(int width, int height, std::vector<unsigned char>& rgba) const {
    Canvas canvas(width, height, rgba);
    const Rgb grid{225, 225, 225}, ink{40, 40, 40};
    const Rgb winColour{60, 170, 80}, loseColour{215, 50, 50};
    const std::vector<std::string> players = Players();
    const bool several = players.size() > 1;
    // `played` below holds pointers into this vector, so it must stay unchanged until drawing is
    // done.
    const std::vector<LevelReportEntry> levels = Levels();
    std::vector<int> numbers;
    // The last time each player played each level number.
    std::map<std::pair<std::string, int>, const LevelReportEntry*> played;
    for (const LevelReportEntry& e : levels) {
        numbers.push_back(e.number);
        // Levels come in the order played, so a later try at the same number replaces the earlier
        // one.
        played[{e.player, e.number}] = &e;
    }
    std::sort(numbers.begin(), numbers.end());
    // unique drops only neighbouring duplicates, hence the sort before it: 3, 1, 3 becomes 1, 3.
    // The order also gives the columns and the line points their left-to-right sequence.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    auto find = [&](const std::string& player, int number) -> const LevelReportEntry* {
        auto it = played.find({player, number});
        return it == played.end() ? nullptr : it->second;
    };

    // Won and lost at a glance: a row per player, a column per level, the crowd at the end.
    const float left = 70, right = static_cast<float>(width) - 190;
    // The grid gives way on a low image so that 200 pixels remain for the plot; at a height of 200
    // or less it is left out.
    const int gridHeight = std::min(GridHeight(players.size()), std::max(0, height - 200));
    if (!numbers.empty() && gridHeight > 0) {
        const float cell = (right - left) / static_cast<float>(numbers.size());
        // One row more than there are players, for the level numbers. With the full grid height
        // this comes to the 30 pixels of `gridRow`.
        const float rowHeight = static_cast<float>(gridHeight - 20) / static_cast<float>(players.size() + 1);
        const float textSize = std::min(14.0f, std::max(8.0f, rowHeight * 0.5f));
        for (std::size_t c = 0; c < numbers.size(); ++c)
            canvas.Text(fmt::format("{}", numbers[c]), left + cell * (static_cast<float>(c) + 0.5f) - 6,
                        10 + rowHeight * 0.7f, textSize, ink);
        canvas.Text("level", right + 14, 10 + rowHeight * 0.7f, textSize, ink);
        for (std::size_t r = 0; r < players.size(); ++r) {
            const float y0 = 10 + rowHeight * static_cast<float>(r + 1);
            // These count level numbers, each by its last try, so they can be lower than the
            // totals of Table() when a level was repeated.
            int won = 0, count = 0;
            canvas.Text(players[r], left - 8, y0 + rowHeight * 0.65f, textSize, ink, true);
            for (std::size_t c = 0; c < numbers.size(); ++c) {
                const LevelReportEntry* found = find(players[r], numbers[c]);
                if (!found) continue;
                ++count;
                won += found->won ? 1 : 0;
                const float x0 = left + cell * static_cast<float>(c);
                // One pixel is left free on each side, which shows as a white gap between cells.
                canvas.Fill(static_cast<int>(x0 + 1), static_cast<int>(y0 + 1),
                            static_cast<int>(x0 + cell - 1), static_cast<int>(y0 + rowHeight - 1),
                            found->won ? winColour : loseColour);
                canvas.Text(found->won ? fmt::format("{}", found->crowd) : "x", x0 + cell * 0.5f - 7,
                            y0 + rowHeight * 0.68f, textSize, Rgb{255, 255, 255});
            }
            canvas.Text(fmt::format("{}/{} won", won, count), right + 14, y0 + rowHeight * 0.65f, textSize,
                        ink);
        }
    }

    const float top = static_cast<float>(gridHeight) + 40, bottom = static_cast<float>(height) - 55;
    // One player: the crowd over the distance of each level. Several: the crowd at each level's
    // end (0 when lost), a line per player.
    // Every value the axes take is a finite one from 0 to a million: NaN is left out, the rest
    // clamped, so no number makes a tick loop or a line run on without end.
    constexpr float most = 1e6f;
    auto clamped = [](float v, float hi) { return std::isfinite(v) ? std::clamp(v, 0.0f, hi) : 0.0f; };
    // The starting values are the smallest ranges the axes show, so an empty report still has axes
    // and no scale divides by zero.
    float maxX = 10, maxCrowd = 5;
    if (several) {
        maxX = numbers.empty() ? 1.0f : std::max(1.0f, clamped(static_cast<float>(numbers.back()), most));
        for (const LevelReportEntry& e : levels)
            maxCrowd = std::max(maxCrowd, clamped(static_cast<float>(e.crowd), most));
    } else {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The track's full length counts too, so a level lost early shows how much of it was
            // left.
            maxX = std::max(maxX, clamped(levels[i].trackLength, most));
            for (const Platform::Vec2& p : Curve(i)) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                maxX = std::max(maxX, clamped(p.x, most));
                maxCrowd = std::max(maxCrowd, clamped(p.y, most));
            }
        }
    }
    // Level numbers are whole, so their step is at least 1: for three levels NiceStep alone would
    // give 0.5.
    const float xStep = several ? std::max(1.0f, NiceStep(maxX, 10)) : NiceStep(maxX, 8);
    const float yStep = NiceStep(maxCrowd, 6);
    // Rounding up to a whole number of steps puts the last tick at the end of the axis: 137 with a
    // step of 20 becomes 140.
    maxX = std::ceil(maxX / xStep) * xStep;
    maxCrowd = std::ceil(maxCrowd / yStep) * yStep;
    // Maps a distance or level number to a pixel column; values beyond the axis land on its edge.
    // At a width of 1200, 70 out of 140 gives 70 + 940 * 0.5 = 540.
    auto X = [&](float d) { return left + (right - left) * clamped(d, maxX) / maxX; };
    // Subtracts from the bottom because pixel rows count downwards.
    auto Y = [&](float n) { return bottom - (bottom - top) * clamped(n, maxCrowd) / maxCrowd; };

    // The small margin keeps the last tick when repeated addition has drifted slightly past the
    // maximum.
    for (float d = 0; d <= maxX + 1e-3f; d += xStep) {
        canvas.Line(X(d), top, X(d), bottom, grid, 1);
        canvas.Text(fmt::format("{:g}", d), X(d) - 8, bottom + 20, 14, ink);
    }
    for (float n = 0; n <= maxCrowd + 1e-3f; n += yStep) {
        canvas.Line(left, Y(n), right, Y(n), grid, 1);
        canvas.Text(fmt::format("{:g}", n), left - 8, Y(n) + 5, 14, ink, true);
    }
    canvas.Line(left, bottom, right, bottom, ink, 2);
    canvas.Line(left, top, left, bottom, ink, 2);
    canvas.Text(several ? "level" : "distance along the track", (left + right) / 2 - 80, bottom + 45, 15,
                ink);
    canvas.Text(several ? "crowd at the end (0: lost)" : "crowd size", 10, top - 14, 15, ink);

    if (several) {
        for (std::size_t r = 0; r < players.size(); ++r) {
            Rgb c = playerPalette[r % std::size(playerPalette)];
            bool first = true;
            Platform::Vec2 last{0};
            for (int number : numbers) {
                const LevelReportEntry* found = find(players[r], number);
                // A level this player did not play gets no marker, and the line runs straight on
                // to the next one played.
                if (!found) continue;
                Platform::Vec2 p(X(static_cast<float>(number)),
                                 Y(found->won ? static_cast<float>(found->crowd) : 0));
                if (!first) canvas.Line(last.x, last.y, p.x, p.y, c, 2.5f);
                canvas.Fill(static_cast<int>(p.x - 3), static_cast<int>(p.y - 3), static_cast<int>(p.x + 4),
                            static_cast<int>(p.y + 4), c);
                last = p;
                first = false;
            }
            float ly = top + 10 + static_cast<float>(r) * 22;
            // Skips just the legend entry when there is no room; the player's line is already
            // drawn.
            if (ly > bottom) continue;
            canvas.Fill(static_cast<int>(right + 20), static_cast<int>(ly - 9), static_cast<int>(right + 38),
                        static_cast<int>(ly + 3), c);
            canvas.Text(players[r], right + 44, ly + 2, 14, ink);
        }
        return;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelReportEntry& e = levels[i];
        // Colours follow the order of play, not the level number, so two tries at one level get
        // different colours.
        Rgb c = palette[i % std::size(palette)];
        std::vector<Platform::Vec2> curve = Curve(i);
        // Removed before the points are paired, so the neighbours of a bad point join up; X and Y
        // would otherwise draw it at zero.
        std::erase_if(curve,
                      [](const Platform::Vec2& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
        // Starts at the second point, so a curve with a single point draws no line but still gets
        // its legend entry. From (10, 5) to (12, 8) the line runs level at 5 up to 12, then rises
        // to 8.
        for (std::size_t k = 1; k < curve.size(); ++k) {
            // A step chart: the crowd holds its size until it changes.
            canvas.Line(X(curve[k - 1].x), Y(curve[k - 1].y), X(curve[k].x), Y(curve[k - 1].y), c, 2.5f);
            if (curve[k].y != curve[k - 1].y)
                canvas.Line(X(curve[k].x), Y(curve[k - 1].y), X(curve[k].x), Y(curve[k].y), c, 2.5f);
        }
        float ly = top + 10 + static_cast<float>(i) * 22;
        // Later levels lose their legend entry but keep their line. In an image 780 high, top is
        // 120 and bottom 725, so the first 28 levels are named.
        if (ly > bottom) continue;
        canvas.Fill(static_cast<int>(right + 20), static_cast<int>(ly - 9), static_cast<int>(right + 38),
                    static_cast<int>(ly + 3), c);
        canvas.Text(fmt::format("{} {} {}", e.number, e.name, e.won ? "Win" : "Lose"), right + 44, ly + 2, 14,
                    ink);
    }
}

} // namespace Gravik::Bot
