#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace BrelkTools::Core::Extensions {

/// List helpers over `std::vector`. The random picks throw `std::out_of_range` on an empty list,
/// with the text of `ListX::emptyListMessage`.
class ListX {
public:
    static constexpr const char* emptyListMessage = "Can't get a random item from an empty list !";

    /// Element 0 / the last element. The list must not be empty (throws `std::out_of_range`).
    template <class T> static T& FirstItem(std::vector<T>& list) { return list.at(0); }
    template <class T> static T& LastItem(std::vector<T>& list) { return list.at(list.size() - 1); }

    /// An index in [0, count) from the engine's generator.
    template <class T> static int RandomIndex(const std::vector<T>& list) {
        Check(list);
        return Platform::Random::Range(0, static_cast<int>(list.size()));
    }
    /// An index in [0, count) from a new generator seeded with `seed`: the same seed gives the
    /// same index.
    template <class T> static int RandomIndex(const std::vector<T>& list, int seed) {
        Check(list);
        Platform::RandomGenerator generator(static_cast<std::uint32_t>(seed));
        return generator.Range(0, static_cast<int>(list.size()));
    }
    template <class T> static const T& RandomItem(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(RandomIndex(list))];
    }
    template <class T> static const T& RandomItem(const std::vector<T>& list, int seed) {
        return list[static_cast<std::size_t>(RandomIndex(list, seed))];
    }

    /// Seeds 0 … count − 1 visit every item once in one shuffled order, the next count seeds
    /// in another order, and so on. Negative seeds continue the pattern downwards.
    template <class T> static T ShuffleRandomItem(const std::vector<T>& list, int seed) {
        Check(list);
        const std::int64_t count = static_cast<std::int64_t>(list.size());
        // Floor division and modulo, so a negative seed still names a valid item.
        std::int64_t round = seed / count;
        std::int64_t index = seed % count;
        if (index < 0) {
            index += count;
            --round;
        }
        std::vector<T> copy = list;
        Shuffle(copy, static_cast<int>(round));
        return copy[static_cast<std::size_t>(index)];
    }

    /// Fisher–Yates in place, from the end. The generator is seeded from the engine's
    /// generator, so a seeded run shuffles the same way every time.
    template <class T> static void Shuffle(std::vector<T>& list) {
        Platform::RandomGenerator generator(
            static_cast<std::uint32_t>(Platform::Random::Range(0, 0x7FFFFFFF)));
        ShuffleWith(list, generator);
    }
    /// Fisher–Yates in place with a generator seeded with `seed`.
    template <class T> static void Shuffle(std::vector<T>& list, int seed) {
        Platform::RandomGenerator generator(static_cast<std::uint32_t>(seed));
        ShuffleWith(list, generator);
    }

    /// Appends `item` unless an equal element is already there.
    template <class T> static void AddIfNotContains(std::vector<T>& list, const T& item) {
        for (const T& e : list)
            if (e == item) return;
        list.push_back(item);
    }
    template <class T> static void AddIfNotContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) AddIfNotContains(list, item);
    }
    /// Removes the first element equal to `item`, if any.
    template <class T> static void RemoveIfContains(std::vector<T>& list, const T& item) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == item) {
                list.erase(it);
                return;
            }
    }
    template <class T> static void RemoveIfContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) RemoveIfContains(list, item);
    }

private:
    template <class T> static void Check(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range(emptyListMessage);
    }
    template <class T> static void ShuffleWith(std::vector<T>& list, Platform::RandomGenerator& generator) {
        for (std::size_t i = list.size(); i >= 2; --i) {
            const auto j = static_cast<std::size_t>(generator.Range(0, static_cast<int>(i)));
            std::swap(list[j], list[i - 1]);
        }
    }
};

} // namespace BrelkTools::Core::Extensions
