/*
 * Checks that a failed GRAVIK_ASSERT logs one error, raises the failure count by one and yields
 * false, so the caller can return early.
 */
#include "platform/engine/Assert.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {
int Guarded(int* value) {
    if (!GRAVIK_ASSERT(value != nullptr, "a value is required")) return -1;
    return *value;
}

TEST(Assert, AFailureLogsOneLineWithFileAndLineAndGuards) {
    Platform::LogCapture capture;
    const int before = Platform::Assertions::FailureCount();
    int seven = 7;
    EXPECT_EQ(Guarded(&seven), 7);
    EXPECT_EQ(Guarded(nullptr), -1);
    EXPECT_EQ(Platform::Assertions::FailureCount(), before + 1);
    ASSERT_EQ(capture.CountLevel(Platform::LogLevel::Error), 1);
    const std::string line = capture.Lines().back().text;
    EXPECT_NE(line.find("value != nullptr"), std::string::npos) << line;
    EXPECT_NE(line.find("a value is required"), std::string::npos) << line;
    // The number has to match where GRAVIK_ASSERT stands in Guarded, so it must follow when lines
    // above it are added or removed.
    EXPECT_NE(line.find("AssertTest.cpp:9"), std::string::npos) << line;
}

} // namespace
