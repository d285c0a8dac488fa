#pragma once

#include <malloc.h>

namespace Bench {

/// Bytes of heap in live allocations: unlike the resident memory, not the pages the allocator keeps
/// free for later.
inline long HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

} // namespace Bench
