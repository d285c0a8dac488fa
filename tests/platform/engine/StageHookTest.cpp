/*
 * Checks what happens when hooks are added, removed or moved around the runs of one engine stage.
 * Each hook made by the fixture appends its name to a shared list, and each test compares that
 * list with the exact sequence expected after a number of frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

// Stage hooks changing the list of their own stage while it runs: the walk must see the list as
// it stood when the stage began, minus what was removed.
class StageHookTest : public EngineTest {
protected:
    // `name` and `extra` are captured by value because the hook outlives this call. The name is
    // recorded before `extra` runs, so a hook that removes itself still shows up.
    HookHandle Add(int order, std::string name, std::function<void()> extra = {}) {
        return GetEngine().AddHook(EngineStage::AfterUpdate, order, [this, name, extra] {
            calls.push_back(name);
            if (extra) extra();
        });
    }
    std::vector<std::string> calls;
};

TEST_F(StageHookTest, AHookRemovingItselfLetsTheRestOfTheStageRun) {
    HookHandle a, b;
    // The handle is declared first so that the lambda can capture it by reference; it is filled by
    // the time the stage runs.
    a = Add(0, "a", [&] { a.Reset(); });
    b = Add(1, "b");
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(StageHookTest, AHookRemovedByAnEarlierOneIsNotCalledAgain) {
    HookHandle a, b, c;
    // `b` is gone before its first turn, so it is missing even from the first frame.
    a = Add(0, "a", [&] { b.Reset(); });
    b = Add(1, "b");
    c = Add(2, "c");
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c"}));
}

TEST_F(StageHookTest, AHookAddedDuringItsStageRunsFromTheNextRunInOrder) {
    HookHandle a, early;
    a = Add(0, "a", [&] {
        // Without the test for an existing handle, each frame would replace the hook with a new
        // one.
        if (!early) early = Add(-5, "early");
    });
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "early", "a", "early", "a"}));
}

TEST_F(StageHookTest, AddedAndRemovedInTheSameRunIsNeverCalled) {
    HookHandle a, late;
    a = Add(0, "a", [&] {
        // Order 5 lies ahead of the running hook, so a walk over the live list could still reach
        // it.
        late = Add(5, "late");
        late.Reset();
    });
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

TEST_F(StageHookTest, EqualOrdersRunInTheOrderTheyWereAdded) {
    HookHandle b = Add(3, "b"), a = Add(3, "a"), first = Add(-1, "first");
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b", "a"}));
}

TEST_F(StageHookTest, TheHandleOwnsTheHook) {
    {
        HookHandle scoped = Add(0, "scoped");
        Step(1);
    }
    HookHandle moved = Add(0, "moved");
    HookHandle target = std::move(moved);
    EXPECT_FALSE(moved);
    Step(1);
    // Assigning an empty handle releases the hook, so the Step after it records nothing.
    target = HookHandle();
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped", "moved"}));
}
} // namespace
