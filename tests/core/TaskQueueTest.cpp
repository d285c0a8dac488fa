/*
 * Drives a queue of steps that run one after another: plain tasks, timed waits, polled conditions,
 * and tasks that hold the queue until their completion functions are called. Steps that can finish
 * at once chain inside Start, while the others need engine frames, which the tests supply with
 * Step. Much of the file covers lifetime: a queue may be destroyed or freed while waiting, from
 * inside its own step, or before a completion arrives, and it must then run nothing further and
 * leave no routine behind. Results are read from an ordered log of strings.
 */
#include "core/TaskQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbKit::TaskQueue;
using NimbKit::Tasks::TaskCondition;

namespace CoreTest {
namespace {

class TaskQueueTest : public Testing::EngineTest {
protected:
    std::function<void()> Note(std::string what) {
        // The text is copied into the callback because the parameter is gone by the time the queue
        // runs it.
        return [this, what] { log.push_back(what); };
    }
    void CountEnds() {
        queue.Ended.Add([this] { log.push_back("Ended"); });
    }
    // Declared before the queue and so destroyed after it, which keeps the log alive as long as
    // the queue holds callbacks that write to it.
    std::vector<std::string> log;
    TaskQueue queue;
};

TEST_F(TaskQueueTest, EmptyQueueEndsAtOnceAndResumesWhenATaskIsAdded) {
    CountEnds();
    queue.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"Ended"}));
    EXPECT_TRUE(queue.IsEnded());
    // The queue has started and run dry, so adding a task runs it at once and raises Ended a
    // second time.
    queue.AddTask(Note("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"Ended", "a", "Ended"}));
}

TEST_F(TaskQueueTest, PlainTasksChainInsideStartInOrder) {
    queue.AddTask(Note("a")).AddTask(Note("b")).AddTask(Note("c"));
    EXPECT_EQ(queue.CurrentTask(), -1);
    EXPECT_TRUE(log.empty()) << "nothing runs before Start";
    queue.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // The index stays on the last task after the end instead of going back to -1.
    EXPECT_EQ(queue.CurrentTask(), 2);
}

TEST_F(TaskQueueTest, TaskAddedFromEndedWaitsForTheNextAddOrAutoRestart) {
    bool added = false;
    queue.Ended.Add([&] {
        log.push_back("Ended");
        if (!added) {
            added = true;
            // While the handlers run the queue does not yet count as ended, so this add does not
            // resume it; the task sits there until AutoRestart picks it up.
            queue.AddTask(Note("late"));
        }
    });
    queue.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"Ended"})) << "the queue is marked dry only after the handlers";
    queue.AutoRestart();
    EXPECT_EQ(log, (std::vector<std::string>{"Ended", "late", "Ended"}));
    queue.AutoRestart();
    EXPECT_EQ(log.back(), "Ended") << "with nothing new, Ended is raised again";
    // The four entries are Ended, late, Ended, and the Ended raised by the second AutoRestart.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TaskQueueTest, ElapsedWaitAndTrueConditionEndInsideStart) {
    // A wait of zero and a condition that already holds both pass without a frame, so no Step is
    // needed before checking the log.
    queue.AddWait(0)
        .AddTask(Note("after wait"))
        .AddWaitCondition([] { return true; })
        .AddTask(Note("after condition"));
    queue.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"after wait", "after condition"}));
    EXPECT_TRUE(queue.IsEnded());
}

struct CompletionOrder {
    const char* name;
    int first;
};
class TaskConditionOrderTest : public TaskQueueTest, public ::testing::WithParamInterface<CompletionOrder> {};

TEST_P(TaskConditionOrderTest, ContinuesOnlyAfterBothCompletions) {
    std::function<void()> done[2];
    // Each call to Condition adds one completion the task waits for and returns the function that
    // reports it. The queue moves on when both have been reported, in either order.
    queue.AddTaskCondition([&](TaskCondition& t) {
        done[0] = t.Condition();
        done[1] = t.Condition(Note("second's own callback"));
    });
    queue.AddTask(Note("next")).AddTask(Note("after next"));
    queue.Start();
    EXPECT_TRUE(log.empty());
    done[GetParam().first]();
    // The second completion has its own callback, which runs as soon as it is reported. Reporting
    // it first therefore gives one log entry while "next" is still held back.
    EXPECT_EQ(log.size(), GetParam().first == 1 ? 1u : 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "next"), 0);
    done[1 - GetParam().first]();
    EXPECT_EQ(log.back(), "after next");
    EXPECT_EQ(std::count(log.begin(), log.end(), "second's own callback"), 1);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TaskConditionOrderTest,
                         ::testing::Values(CompletionOrder{"FirstThenSecond", 0},
                                           CompletionOrder{"SecondThenFirst", 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TaskQueueTest, CompletionAtZeroAdvancesAFurtherStep) {
    std::function<void()> done;
    queue.AddTaskCondition([&](TaskCondition& t) { done = t.Condition(); });
    // This task asks for no completion and never checks its condition, so it holds the queue after
    // its action has run.
    queue.AddTaskCondition([&](TaskCondition&) { log.push_back("second held"); });
    queue.AddTask(Note("third"));
    queue.Start();
    done();
    EXPECT_EQ(log, (std::vector<std::string>{"second held"}));
    done(); // already at zero: ends again and moves the queue on
    EXPECT_EQ(log, (std::vector<std::string>{"second held", "third"}));
}

TEST_F(TaskQueueTest, SynchronousCompletionAndCheckConditionAdvanceInsideTheAction) {
    queue.AddTaskCondition([&](TaskCondition& t) {
        // Completing inside the action advances the queue before the action returns. The second
        // task and "last" run nested in this call, which is why "last" is logged ahead of "action
        // returns".
        t.Condition()();
        log.push_back("action returns");
    });
    // With no completion outstanding, CheckCondition ends the task at once.
    queue.AddTaskCondition([&](TaskCondition& t) { t.CheckCondition(); });
    queue.AddTask(Note("last"));
    queue.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"last", "action returns"}));
}

struct ScaledWait {
    const char* name;
    float timeScale;
    int framesToFinish; // -1: never within the run
};
class WaitTimeTest : public TaskQueueTest, public ::testing::WithParamInterface<ScaledWait> {};

// The wait of 0.25 s counts scaled time: frames of 0.05 s finish it on frame 5, and at half speed
// each adds 0.025 s, so it takes 10. At scale 0 the clock stands still, and the limit of 60 frames
// ends the loop with finishedAt still -1.
TEST_P(WaitTimeTest, WaitFollowsTheScaledClock) {
    Time::SetTimeScale(GetParam().timeScale);
    queue.AddWait(0.25f).AddTask(Note("done"));
    queue.Start();
    int finishedAt = -1;
    for (int frame = 1; frame <= 60 && finishedAt < 0; ++frame) {
        Step(1, 0.05f);
        if (!log.empty()) finishedAt = frame;
    }
    // Waits are checked at the frame routines, after that frame's clock advanced.
    EXPECT_EQ(finishedAt, GetParam().framesToFinish);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WaitTimeTest,
                         ::testing::Values(ScaledWait{"Normal", 1.0f, 5}, ScaledWait{"Half", 0.5f, 10},
                                           ScaledWait{"Stopped", 0.0f, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TaskQueueTest, WaitConditionEndsOnTheFrameItHolds) {
    int frames = 0;
    queue.AddWaitCondition([&] { return frames >= 3; }).AddTask(Note("go"));
    queue.Start();
    for (int i = 0; i < 5 && log.empty(); ++i) {
        // Raised before the step, so the predicate sees 3 during the third frame and the task runs
        // in that same frame.
        ++frames;
        Step();
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"go"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 0) << "the polling routine is gone";
}

TEST_F(TaskQueueTest, DestroyStopsTheCurrentTaskAndLeavesTheQueueInert) {
    CountEnds();
    std::function<void()> done;
    queue.AddWait(0.1f).AddTaskCondition([&](TaskCondition& t) { done = t.Condition(Note("own callback")); });
    queue.AddTask(Note("never"));
    queue.Start();
    // Ten frames outlast the 0.1 s wait, so the condition task has started and handed out its
    // completion.
    Step(10);
    ASSERT_TRUE(done);
    queue.Destroy();
    // The completion still runs its own callback after Destroy, but it no longer advances
    // anything.
    done();
    // Neither adding nor restarting revives a destroyed queue: the task is dropped and TaskCount
    // stays 0.
    queue.AddTask(Note("after destroy"));
    queue.AutoRestart();
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"own callback"}));
    EXPECT_EQ(queue.TaskCount(), 0);

    // Destroying a queue in the middle of a wait must also stop its polling routine, so 120
    // further frames log nothing.
    TaskQueue waiting;
    waiting.AddWait(1.0f).AddTask(Note("never either"));
    waiting.Start();
    waiting.Destroy();
    Step(120);
    EXPECT_EQ(GetEngine().Routines().Count(), 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TaskQueueTest, TaskThatDestroysItsQueueEndsQuietly) {
    CountEnds();
    // Destroying the queue from its own task skips the remaining task and also the Ended event.
    queue.AddTask([&] { queue.Destroy(); }).AddTask(Note("never"));
    queue.Start();
    EXPECT_TRUE(log.empty());
}

TEST_F(TaskQueueTest, QueueGoneBeforeItsWaitEnds) {
    {
        TaskQueue local;
        local.AddWait(0.5f).AddTask(Note("never"));
        local.Start();
    }
    Step(60); // the polling routine was stopped with the queue
    EXPECT_TRUE(log.empty());
}

// Takes the function by value so that it lives in the coroutine frame across both waits; a
// reference could dangle once the caller has returned.
Routine CallTwoFramesLater(std::function<void()> call) {
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    call();
}

/// One way for a step to free the queue that runs it.
struct SelfFree {
    const char* name;
    // Adds to `q` a step that calls `free` (which resets the owning pointer), then more steps.
    std::function<void(TaskQueue& q, std::function<void()> free, std::vector<std::string>& log)> build;
    // Frames to run after Start() before the queue is expected to be gone.
    int frames;
};

class TaskQueueSelfFreeTest : public Testing::EngineTest, public ::testing::WithParamInterface<SelfFree> {};

// The log must hold "freeing" alone: an "after" or "Ended" entry would mean the queue carried on
// once it had been freed. With 0 frames, Step runs nothing and the queue has to be gone by the
// time Start returns.
TEST_P(TaskQueueSelfFreeTest, AQueueFreedByItsOwnStepStopsThere) {
    std::vector<std::string> log;
    auto q = std::make_unique<TaskQueue>();
    q->Ended.Add([&] { log.push_back("Ended"); });
    GetParam().build(
        *q, [&] { q.reset(); }, log);
    q->AddTask([&] { log.push_back("after"); });
    q->Start();
    Step(GetParam().frames);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"freeing"}));
    EXPECT_EQ(GetEngine().Routines().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TaskQueueSelfFreeTest,
    ::testing::Values(SelfFree{"PlainTask",
                               [](TaskQueue& q, std::function<void()> free, std::vector<std::string>& log) {
                                   // The callback copies free because the parameter ends when
                                   // build returns, whereas log refers to the vector in the test
                                   // body, which outlives the queue.
                                   q.AddTask([free, &log] {
                                       log.push_back("freeing");
                                       free();
                                   });
                               },
                               0},
                      SelfFree{"LastPlainTaskAfterOthers",
                               [](TaskQueue& q, std::function<void()> free, std::vector<std::string>& log) {
                                   // The empty task and the zero wait pass inside Start, so the
                                   // queue is freed from a step it reached by chaining and still
                                   // needs no frame.
                                   q.AddTask([] {}).AddWait(0.0f).AddTask([free, &log] {
                                       log.push_back("freeing");
                                       free();
                                   });
                               },
                               0},
                      SelfFree{"SynchronousCompletion",
                               [](TaskQueue& q, std::function<void()> free, std::vector<std::string>& log) {
                                   q.AddTaskCondition([free, &log](TaskCondition& task) {
                                       // The completion is called on the spot, so the queue is
                                       // freed while the task's action is still running.
                                       task.Condition([free, &log] {
                                           log.push_back("freeing");
                                           free();
                                       })();
                                   });
                               },
                               0},
                      SelfFree{"CompletionOnALaterFrame",
                               [](TaskQueue& q, std::function<void()> free, std::vector<std::string>& log) {
                                   q.AddTaskCondition([free, &log](TaskCondition& task) {
                                       auto done = task.Condition([free, &log] {
                                           log.push_back("freeing");
                                           free();
                                       });
                                       // The routine keeps its own copy of the completion and
                                       // calls it two frames on, when the action has long
                                       // returned; 10 frames leave room for that.
                                       Engine::Current().Routines().Start(CallTwoFramesLater(done));
                                   });
                               },
                               10},
                      SelfFree{"WaitConditionPredicate",
                               [](TaskQueue& q, std::function<void()> free, std::vector<std::string>& log) {
                                   // The counter is shared so that copies of the predicate count
                                   // together, which a plain captured int would not do.
                                   auto frames = std::make_shared<int>(0);
                                   q.AddWaitCondition([free, &log, frames] {
                                       if (++*frames < 3) return false;
                                       log.push_back("freeing");
                                       free();
                                       // The queue is already gone here, so the true result must
                                       // not make it advance.
                                       return true;
                                   });
                               },
                               5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TaskQueueTest, AnEndedHandlerMayFreeTheQueue) {
    auto q = std::make_unique<TaskQueue>();
    q->AddTask(Note("a"));
    q->Ended.Add([&] {
        log.push_back("Ended");
        // Freeing the queue while Ended is being raised also stops the handlers added after this
        // one.
        q.reset();
    });
    q->Ended.Add(Note("never"));
    q->Start();
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "Ended"}));
}

TEST_F(TaskQueueTest, ACompletionInvokedAfterItsQueueIsGoneRunsOnlyItsOwnCallback) {
    std::function<void()> done;
    {
        TaskQueue local;
        local.AddTaskCondition([&](TaskCondition& t) { done = t.Condition(Note("own callback")); });
        local.AddTask(Note("never"));
        local.Start();
    }
    // The completion outlives its queue: its own callback runs, and the task that was waiting
    // behind it does not.
    done();
    EXPECT_EQ(log, (std::vector<std::string>{"own callback"}));
}

} // namespace
} // namespace CoreTest
