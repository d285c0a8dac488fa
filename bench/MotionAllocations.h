#pragma once

#include <atomic>
#include <cstddef>

namespace Bench {
/// Heap allocations made by the program so far (operator new is counted by MotionAllocations.cpp
/// when it is compiled into the benchmark).
std::size_t Allocations();
} // namespace Bench
