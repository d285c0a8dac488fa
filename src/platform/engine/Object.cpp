#include "platform/engine/Object.h"

#include <cassert>
#include <vector>

#include "platform/engine/Assert.h"

namespace Platform {

Detail::ObjectSlots Detail::objectSlots;

namespace {
// The table outlives every engine: handles taken in one test never resolve in
// the next.
struct ObjectTable {
    using Slot = Detail::ObjectSlot;
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextInstanceId = 1;
};
ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable();
    return *table;
}
} // namespace

Object::Object() : instanceId(Table().nextInstanceId++) {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        Detail::objectSlots = {t.slots.data(), t.slots.size()};
    }
    ObjectTable::Slot& slot = t.slots[index];
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.object = this;
    id = {index, slot.generation};
}

Object::~Object() {
    ObjectTable& t = Table();
    if (!GRAVIK_ASSERT(id.index < t.slots.size() && t.slots[id.index].object == this,
                       "an object's handle slot must hold that object"))
        return;
    ObjectTable::Slot& slot = t.slots[id.index];
    slot.object = nullptr;
    // Bump now so that stale handles stop resolving even before the slot is
    // reused.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    t.freeSlots.push_back(id.index);
}

} // namespace Platform
