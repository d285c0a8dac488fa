#pragma once

#include <atomic>
#include <cstddef>

namespace Bench {

/// Heap allocations made through the global operator new since the program started. Link
/// bench/support/AllocationCounter.cpp into the benchmark to count them.
std::size_t Allocations();

/// Allocations made while `fn` runs.
template <class F> std::size_t AllocationsDuring(F&& fn) {
    std::size_t before = Allocations();
    fn();
    return Allocations() - before;
}

} // namespace Bench
