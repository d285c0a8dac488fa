#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

/// A list of registered items, each of which remembers its own slot (`item.*slot`, -1 while not
/// registered), so adding and removing never searches. Used by the engine's services to keep the
/// components they walk every frame (renderers, posed characters, animators).
///
/// Two ways to remove: `Remove` moves the last item into the freed slot (constant time, the order
/// changes); `Vacate` leaves a null in the slot and keeps the order until `Compact` closes the
/// holes, so a walk in progress is never disturbed. Items must leave (or `DetachAll`) before they
/// are destroyed.
template <class T> class BackIndexedList {
public:
    /// `slot` names the item's field holding its index (the item type may be incomplete where
    /// the list is declared; construct the list where it is complete).
    explicit BackIndexedList(int T::*slot) : slot(slot) {}

    /// Adds `item`; does nothing when it is registered already.
    void Add(T& item) {
        if (item.*slot >= 0) return;
        item.*slot = static_cast<int>(items.size());
        items.push_back(&item);
        ++live;
    }
    /// Removes `item` by moving the last one into its slot; does nothing when it is not here.
    void Remove(T& item) {
        if (!Holds(item)) return;
        const int index = item.*slot;
        items[static_cast<std::size_t>(index)] = items.back();
        if (T* moved = items[static_cast<std::size_t>(index)]) moved->*slot = index;
        items.pop_back();
        item.*slot = -1;
        --live;
    }
    /// Removes `item` leaving a hole (order kept) until the next Compact.
    void Vacate(T& item) {
        if (!Holds(item)) return;
        items[static_cast<std::size_t>(item.*slot)] = nullptr;
        item.*slot = -1;
        holes = true;
        --live;
    }
    /// Closes the holes Vacate left, keeping the order.
    void Compact() {
        if (!holes) return;
        std::size_t out = 0;
        for (T* item : items) {
            if (!item) continue;
            item->*slot = static_cast<int>(out);
            items[out++] = item;
        }
        items.resize(out);
        holes = false;
    }
    /// Forgets every item (the owner goes away first): each reads as not registered.
    void DetachAll() {
        for (T* item : items)
            if (item) item->*slot = -1;
        items.clear();
        holes = false;
        live = 0;
    }
    bool Holds(const T& item) const {
        const int index = item.*slot;
        return index >= 0 && static_cast<std::size_t>(index) < items.size() &&
               items[static_cast<std::size_t>(index)] == &item;
    }
    /// The items in slot order; may hold nulls where Vacate left holes.
    const std::vector<T*>& Items() const { return items; }
    /// Registered items (holes not counted).
    int Count() const { return live; }
    /// Room for `count` items without allocating again.
    void Reserve(std::size_t count) { items.reserve(count); }
    std::size_t Capacity() const { return items.capacity(); }

private:
    int T::*slot;
    std::vector<T*> items;
    int live = 0;
    bool holes = false;
};

} // namespace Platform
