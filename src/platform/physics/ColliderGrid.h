#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/ColliderShape.h"

namespace Platform {

class Collider;

/// Where the collision world's queries find their candidates: every collider in the world, filed
/// by its object's layer in a loose grid hashed over the ground plane (x, z), one grid per size
/// class. A collider sits in the one cell that holds its centre, in the finest grid whose cells
/// are at least twice its reach on the ground, so moving it costs a relink at most and never a
/// rebuild; colliders larger than the coarsest cells sit in a list of their own. A query walks
/// only the layers it asks for, and in each only the cells its bounds can meet (or the layer's
/// list when that is shorter), so colliders on other layers, the statics of a track among them,
/// cost it nothing.
///
/// The grid only culls: it hands out every collider whose bounds (padded a little) meet the
/// query's, each once per walk, in no particular order; the exact tests and the result order are
/// the world's. Nothing is allocated once the grid has held as many colliders as it holds now.
class ColliderGrid {
public:
    static constexpr int layerCount = 32;
    /// Size classes with cells (2, 8, 32, 128, 512 and 2,048 units), then the list of the rest.
    static constexpr int cellLevels = 6;
    static constexpr int levelCount = cellLevels + 1;

    struct Entry {
        Vec3 lo{0}, hi{0};      ///< padded world bounds as of the last update
        std::uint64_t mark = 0; ///< the last walk that handed it out
        std::int32_t next = -1; ///< in its bucket's chain
        std::int32_t prev = -1;
        std::int32_t cx = 0, cz = 0;
        std::uint32_t bucket = 0;
        std::int32_t slot = -1; ///< index in its layer and level's list
        std::uint8_t layer = 0;
        std::uint8_t level = 0;
        bool live = false;
        Collider* collider = nullptr;
        ColliderShape shape; ///< world geometry as of the last update
    };

    ColliderGrid();

    /// Files `collider` with its world `shape` on `layer` (0..31); returns its id.
    int Insert(Collider& collider, const ColliderShape& shape, int layer);
    /// The collider moved, changed shape or changed layer.
    void Update(int id, const ColliderShape& shape, int layer);
    void Remove(int id);
    const Entry& Get(int id) const { return entries[static_cast<std::size_t>(id)]; }
    /// Colliders on `layer` now.
    int CountOn(int layer) const;
    /// Calls fn(const Entry&) for every collider filed.
    template <class F> void ForEach(F&& fn) const {
        for (const Entry& e : entries)
            if (e.live) fn(e);
    }

    /// Calls fn(const Entry&) once for each collider on `layers` whose bounds meet the box.
    template <class F> void ForEachInBox(std::uint32_t layers, const Vec3& lo, const Vec3& hi, F&& fn);
    /// Calls fn(const Entry&) once for each collider on `layers` whose bounds meet the path of a
    /// box of half size `reach` whose centre moves from `from` along unit `dir` for `length`.
    template <class F>
    void ForEachAlong(std::uint32_t layers, const Vec3& from, const Vec3& dir, float length,
                      const Vec3& reach, F&& fn);

private:
    struct Level {
        std::vector<std::int32_t> members;
        Vec3 lo{0}, hi{0}; ///< bounds of every member since the level was last empty
    };

    static float CellSize(int level);
    static int LevelFor(const Vec3& lo, const Vec3& hi);
    static std::int32_t Cell(float v, float cellSize);
    std::uint32_t Bucket(int layer, int level, std::int32_t cx, std::int32_t cz) const;
    void Link(std::int32_t id);
    void Unlink(std::int32_t id);
    void Join(std::int32_t id);
    void Leave(std::int32_t id);
    void Grow();
    void Place(Entry& e, const ColliderShape& shape);

    /// Visits the members of one layer and level meeting [lo, hi]: through the cells, or the list.
    template <class F> void WalkBox(int layer, int level, const Vec3& lo, const Vec3& hi, F& fn);
    template <class F> void Offer(Entry& e, const Vec3& lo, const Vec3& hi, F& fn) {
        if (e.mark == walk || e.lo.x > hi.x || e.hi.x < lo.x || e.lo.y > hi.y || e.hi.y < lo.y ||
            e.lo.z > hi.z || e.hi.z < lo.z)
            return;
        e.mark = walk;
        fn(static_cast<const Entry&>(e));
    }

    std::vector<Entry> entries;
    std::vector<std::int32_t> freeIds;
    std::vector<std::int32_t> heads; ///< first entry of each bucket's chain
    std::uint32_t bucketMask = 0;
    int liveCount = 0;
    std::array<std::array<Level, levelCount>, layerCount> levels;
    std::array<std::uint8_t, layerCount> levelsInUse{}; ///< bit per level holding members
    std::uint64_t walk = 0;
};

inline float ColliderGrid::CellSize(int level) {
    return 2.0f * static_cast<float>(1 << (2 * level));
}

inline std::int32_t ColliderGrid::Cell(float v, float cellSize) {
    // Far or broken coordinates land in the outermost cells; the bounds test still decides.
    const float c = std::floor(v / cellSize);
    constexpr float limit = 1 << 28;
    if (!(c > -limit)) return -(1 << 28);
    if (!(c < limit)) return 1 << 28;
    return static_cast<std::int32_t>(c);
}

inline std::uint32_t ColliderGrid::Bucket(int layer, int level, std::int32_t cx, std::int32_t cz) const {
    std::uint32_t h = static_cast<std::uint32_t>(cx) * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(cz) * 0x85EBCA77u + 0x165667B1u + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(layer * levelCount + level) * 0xC2B2AE3Du;
    h ^= h >> 15;
    return h & bucketMask;
}

template <class F> void ColliderGrid::WalkBox(int layer, int level, const Vec3& lo, const Vec3& hi, F& fn) {
    Level& l = levels[static_cast<std::size_t>(layer)][static_cast<std::size_t>(level)];
    if (l.lo.x > hi.x || l.hi.x < lo.x || l.lo.y > hi.y || l.hi.y < lo.y || l.lo.z > hi.z || l.hi.z < lo.z)
        return;
    const std::size_t count = l.members.size();
    if (level < cellLevels) {
        const float size = CellSize(level), loose = size * 0.5f;
        // A member's centre lies within its level's bounds and within half a cell of the box.
        const std::int32_t x0 = Cell(std::max(lo.x - loose, l.lo.x), size);
        const std::int32_t x1 = Cell(std::min(hi.x + loose, l.hi.x), size);
        const std::int32_t z0 = Cell(std::max(lo.z - loose, l.lo.z), size);
        const std::int32_t z1 = Cell(std::min(hi.z + loose, l.hi.z), size);
        const double cells = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
        if (cells <= static_cast<double>(count)) {
            const std::uint32_t tag = static_cast<std::uint32_t>(layer * levelCount + level);
            for (std::int32_t z = z0; z <= z1; ++z)
                for (std::int32_t x = x0; x <= x1; ++x)
                    for (std::int32_t id = heads[Bucket(layer, level, x, z)]; id >= 0;) {
                        Entry& e = entries[static_cast<std::size_t>(id)];
                        id = e.next;
                        if (static_cast<std::uint32_t>(e.layer * levelCount + e.level) == tag)
                            Offer(e, lo, hi, fn);
                    }
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        Offer(entries[static_cast<std::size_t>(l.members[i])], lo, hi, fn);
}

template <class F>
void ColliderGrid::ForEachInBox(std::uint32_t layers, const Vec3& lo, const Vec3& hi, F&& fn) {
    ++walk;
    for (std::uint32_t rest = layers; rest;) {
        const int layer = std::countr_zero(rest);
        rest &= rest - 1;
        for (std::uint32_t used = levelsInUse[static_cast<std::size_t>(layer)]; used;) {
            const int level = std::countr_zero(used);
            used &= used - 1;
            WalkBox(layer, level, lo, hi, fn);
        }
    }
}

template <class F>
void ColliderGrid::ForEachAlong(std::uint32_t layers, const Vec3& from, const Vec3& dir, float length,
                                const Vec3& reach, F&& fn) {
    const Vec3 to = from + dir * length;
    const Vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    // A short path is one box; a long one is cut into pieces about a cell long on the ground, so
    // the cells walked follow the path instead of filling its bounds.
    const float ground = std::max(std::abs(dir.x), std::abs(dir.z)) * length;
    ++walk;
    for (std::uint32_t rest = layers; rest;) {
        const int layer = std::countr_zero(rest);
        rest &= rest - 1;
        for (std::uint32_t used = levelsInUse[static_cast<std::size_t>(layer)]; used;) {
            const int level = std::countr_zero(used);
            used &= used - 1;
            const float piece = level < cellLevels ? CellSize(level) : 0.0f;
            if (!(ground > 2 * piece) || level == cellLevels) {
                WalkBox(layer, level, lo, hi, fn);
                continue;
            }
            // Only the part of the path inside the level's bounds can meet its members.
            const Level& l = levels[static_cast<std::size_t>(layer)][static_cast<std::size_t>(level)];
            float t0 = 0, t1 = length;
            for (int a = 0; a < 3 && t0 <= t1; ++a) {
                const float blo = l.lo[a] - reach[a], bhi = l.hi[a] + reach[a];
                if (dir[a] == 0) {
                    if (from[a] < blo || from[a] > bhi) t1 = -1;
                    continue;
                }
                float ta = (blo - from[a]) / dir[a], tb = (bhi - from[a]) / dir[a];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (!(t0 <= t1)) continue;
            const float step = piece / std::max(std::abs(dir.x), std::abs(dir.z));
            const double pieces = std::ceil((static_cast<double>(t1) - t0) / step);
            if (pieces * 9 > static_cast<double>(l.members.size())) {
                WalkBox(layer, level, lo, hi, fn);
                continue;
            }
            for (float t = t0; t < t1;) {
                const float u = std::min(t1, t + step);
                const Vec3 a = from + dir * t, b = from + dir * u;
                WalkBox(layer, level, glm::min(a, b) - reach, glm::max(a, b) + reach, fn);
                if (u <= t) break;
                t = u;
            }
        }
    }
}

} // namespace Platform
