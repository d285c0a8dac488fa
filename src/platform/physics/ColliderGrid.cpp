/*
 * Keeps colliders filed by layer, size level and ground cell for the walks to search. Insert and
 * Update first store padded bounds, from which level and cell are derived; Join and Leave then
 * maintain the level's member list and its bit in the layer's mask, while Link and Unlink maintain
 * the hash chains. Lists and chains hold entry indices, not pointers, so they survive a
 * reallocation of the entries.
 */
#include "platform/physics/ColliderGrid.h"

#include <limits>

namespace Platform {

namespace {
// Bounds are padded so that rounding in the exact tests at a face never loses a candidate.
constexpr float padding = 0.02f;
// Float rounding grows with distance from the origin, so this share does too: at x = 10,000 the
// pad is 0.02 + 0.1 = 0.12.
constexpr float relativePadding = 1e-5f;
} // namespace

ColliderGrid::ColliderGrid() {
    // The bucket count must stay a power of two, since Bucket masks the hash with count - 1.
    heads.assign(256, -1);
    bucketMask = 255;
    entries.reserve(256);
    for (auto& layer : levels)
        for (Level& l : layer) l.members.reserve(16);
}

int ColliderGrid::LevelFor(const Vec3& lo, const Vec3& hi) {
    const float reach = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
    // Broken bounds go to the list, where nothing depends on where they are.
    if (!std::isfinite(reach) || !std::isfinite(lo.y) || !std::isfinite(hi.y)) return cellLevels;
    // Finest first: a box 2 units wide at the origin has a padded reach of 1.02, over the limit of
    // 1 for 2-unit cells, so it gets the 8-unit cells of level 1.
    for (int level = 0; level < cellLevels; ++level)
        if (reach <= CellSize(level) * 0.5f) return level;
    return cellLevels;
}

void ColliderGrid::Place(Entry& e, const ColliderShape& shape) {
    e.shape = shape;
    const Bounds b = shape.GetBounds();
    const Vec3 pad = Vec3(padding) + glm::abs(b.center) * relativePadding;
    e.lo = b.Min() - pad;
    e.hi = b.Max() + pad;
}

int ColliderGrid::Insert(Collider& collider, const ColliderShape& shape, int layer) {
    std::int32_t id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        id = static_cast<std::int32_t>(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[static_cast<std::size_t>(id)];
    e = Entry{};
    e.collider = &collider;
    e.live = true;
    e.layer = static_cast<std::uint8_t>(std::clamp(layer, 0, layerCount - 1));
    Place(e, shape);
    ++liveCount;
    // Runs before Join, while the new entry's slot is still -1, so Grow skips it and Join links it
    // once. With 256 buckets the 129th collider triggers it (258 > 256).
    if (static_cast<std::uint32_t>(liveCount) * 2 > bucketMask + 1) Grow();
    Join(id);
    return id;
}

void ColliderGrid::Update(int id, const ColliderShape& shape, int layer) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    Place(e, shape);
    const auto newLayer = static_cast<std::uint8_t>(std::clamp(layer, 0, layerCount - 1));
    const auto newLevel = static_cast<std::uint8_t>(LevelFor(e.lo, e.hi));
    if (newLayer != e.layer || newLevel != e.level) {
        // Leave finds the list and the bit through the old layer and level, so the new layer is
        // stored only afterwards; Join works out the level itself.
        Leave(id);
        e.layer = newLayer;
        Join(id);
        return;
    }
    Level& l = levels[e.layer][e.level];
    // The level's bounds only widen here: a box too large costs walks some time but hides no
    // member. Join resets it once the level has emptied.
    l.lo = glm::min(l.lo, e.lo);
    l.hi = glm::max(l.hi, e.hi);
    if (e.level == cellLevels) return;
    const float size = CellSize(e.level);
    const std::int32_t cx = Cell((e.lo.x + e.hi.x) * 0.5f, size), cz = Cell((e.lo.z + e.hi.z) * 0.5f, size);
    if (cx == e.cx && cz == e.cz) return;
    Unlink(id);
    e.cx = cx;
    e.cz = cz;
    Link(id);
}

void ColliderGrid::Remove(int id) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    if (!e.live) return;
    Leave(id);
    e.live = false;
    e.collider = nullptr;
    --liveCount;
    // The next Insert may hand this id out again, so a caller must drop it after Remove.
    freeIds.push_back(id);
}

int ColliderGrid::CountOn(int layer) const {
    if (layer < 0 || layer >= layerCount) return 0;
    int n = 0;
    for (const Level& l : levels[static_cast<std::size_t>(layer)]) n += static_cast<int>(l.members.size());
    return n;
}

void ColliderGrid::Join(std::int32_t id) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    e.level = static_cast<std::uint8_t>(LevelFor(e.lo, e.hi));
    Level& l = levels[e.layer][e.level];
    if (l.members.empty()) {
        l.lo = e.lo;
        l.hi = e.hi;
        levelsInUse[e.layer] = static_cast<std::uint8_t>(levelsInUse[e.layer] | (1u << e.level));
    } else {
        l.lo = glm::min(l.lo, e.lo);
        l.hi = glm::max(l.hi, e.hi);
    }
    e.slot = static_cast<std::int32_t>(l.members.size());
    l.members.push_back(id);
    if (e.level < cellLevels) {
        const float size = CellSize(e.level);
        e.cx = Cell((e.lo.x + e.hi.x) * 0.5f, size);
        e.cz = Cell((e.lo.z + e.hi.z) * 0.5f, size);
        Link(id);
    }
}

void ColliderGrid::Leave(std::int32_t id) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    if (e.level < cellLevels) Unlink(id);
    Level& l = levels[e.layer][e.level];
    const std::int32_t last = l.members.back();
    // The last member fills the gap, so nothing shifts. When `id` is itself the last, its slot is
    // rewritten here, which is why -1 is set later.
    l.members[static_cast<std::size_t>(e.slot)] = last;
    entries[static_cast<std::size_t>(last)].slot = e.slot;
    l.members.pop_back();
    e.slot = -1;
    if (l.members.empty())
        levelsInUse[e.layer] = static_cast<std::uint8_t>(levelsInUse[e.layer] & ~(1u << e.level));
}

void ColliderGrid::Link(std::int32_t id) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    e.bucket = Bucket(e.layer, e.level, e.cx, e.cz);
    e.prev = -1;
    e.next = heads[e.bucket];
    if (e.next >= 0) entries[static_cast<std::size_t>(e.next)].prev = id;
    heads[e.bucket] = id;
}

void ColliderGrid::Unlink(std::int32_t id) {
    Entry& e = entries[static_cast<std::size_t>(id)];
    if (e.prev >= 0)
        entries[static_cast<std::size_t>(e.prev)].next = e.next;
    else
        heads[e.bucket] = e.next;
    if (e.next >= 0) entries[static_cast<std::size_t>(e.next)].prev = e.prev;
    e.prev = e.next = -1;
}

void ColliderGrid::Grow() {
    // Twice as many buckets, every chain linked again: once per doubling of the most colliders
    // ever held, never in a step that does not add beyond that.
    const std::size_t size = (static_cast<std::size_t>(bucketMask) + 1) * 2;
    // Old chains are dropped whole; Link overwrites an entry's bucket, prev and next, so their
    // stale values do no harm.
    heads.assign(size, -1);
    bucketMask = static_cast<std::uint32_t>(size - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.live && e.slot >= 0 && e.level < cellLevels) Link(static_cast<std::int32_t>(i));
    }
}

} // namespace Platform
