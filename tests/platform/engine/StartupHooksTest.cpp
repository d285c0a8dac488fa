/*
 * Checks that startup hooks run by order and then by name, and that a reported usage error ends
 * the run. The hooks are registered once for the whole process and work on globals, so each RunAll
 * here runs the hooks of both tests, and the tests must reset those globals themselves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

bool failNext = false;
int laterRuns = 0;

const bool registered = [] {
    // The next order number belongs to the counting hook, which therefore shows whether the run
    // went on after this one.
    StartupHooks::Add(100000, "test: fails on request", [](Engine&) {
        if (failNext) StartupHooks::ReportUsageError("--thing: entry 2 is wrong");
    });
    StartupHooks::Add(100001, "test: runs after", [](Engine&) { ++laterRuns; });
    return true;
}();

TEST_F(EngineTest, StartupHookUsageErrorStopsTheRunAndIsKept) {
    failNext = false;
    // Other runs of the hooks also raise the counter, so it is cleared just before counting.
    laterRuns = 0;
    EXPECT_TRUE(StartupHooks::RunAll(GetEngine()));
    EXPECT_EQ(StartupHooks::UsageError(), "");
    EXPECT_EQ(laterRuns, 1);

    failNext = true;
    EXPECT_FALSE(StartupHooks::RunAll(GetEngine()));
    EXPECT_EQ(StartupHooks::UsageError(), "--thing: entry 2 is wrong");
    EXPECT_EQ(laterRuns, 1) << "hooks after a failure do not run";
    // Left set, it would make the RunAll of the tie test fail too.
    failNext = false;
}
} // namespace

namespace {
std::vector<std::string> tieRuns;

// Registered out of name order; equal orders must still run by name.
const bool tiesRegistered = [] {
    StartupHooks::Add(100010, "test: tie c", [](Engine&) { tieRuns.push_back("c"); });
    StartupHooks::Add(100010, "test: tie a", [](Engine&) { tieRuns.push_back("a"); });
    StartupHooks::Add(100010, "test: tie b", [](Engine&) { tieRuns.push_back("b"); });
    return true;
}();

TEST_F(EngineTest, StartupHooksWithTheSameOrderRunByName) {
    // Drops names left by earlier runs, which would otherwise come before the three expected ones.
    tieRuns.clear();
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    EXPECT_EQ(tieRuns, (std::vector<std::string>{"a", "b", "c"}));
}
} // namespace
