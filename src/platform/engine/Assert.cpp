/*
 * Counts failed assertions in an atomic, so failures on several threads are not lost, and logs one
 * error line for each.
 */
#include "platform/engine/Assert.h"

#include <atomic>

#include "platform/engine/Log.h"

namespace Platform::Assertions {

namespace {
std::atomic<int> failures{0};
} // namespace

void Failed(const char* condition, const char* message, const char* file, int line) {
    ++failures;
    Log::Error("Assertion failed: {} ({}) at {}:{}", condition, message, file, line);
}

int FailureCount() {
    return failures.load();
}

} // namespace Platform::Assertions
