#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

bool failNext = false;
int laterRuns = 0;

const bool registered = [] {
    StartupHooks::Add(100000, "test: fails on request", [](Engine&) {
        if (failNext) StartupHooks::ReportUsageError("--thing: entry 2 is wrong");
    });
    StartupHooks::Add(100001, "test: runs after", [](Engine&) { ++laterRuns; });
    return true;
}();

TEST_F(EngineTest, StartupHookUsageErrorStopsTheRunAndIsKept) {
    failNext = false;
    laterRuns = 0;
    EXPECT_TRUE(StartupHooks::RunAll(GetEngine()));
    EXPECT_EQ(StartupHooks::UsageError(), "");
    EXPECT_EQ(laterRuns, 1);

    failNext = true;
    EXPECT_FALSE(StartupHooks::RunAll(GetEngine()));
    EXPECT_EQ(StartupHooks::UsageError(), "--thing: entry 2 is wrong");
    EXPECT_EQ(laterRuns, 1) << "hooks after a failure do not run";
    failNext = false;
}
} // namespace
