#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace NimbKit {

class TaskQueue;

namespace Tasks {

/// One step of a TaskQueue. Start() marks it in progress; End(startNext) clears that and, when
/// `startNext`, moves the queue on. Once its queue is destroyed (or freed) a task is detached:
/// ending it moves nothing on.
class Task : public std::enable_shared_from_this<Task> {
public:
    explicit Task(TaskQueue& stack) : stack(&stack) {}
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool InProgress() const { return inProgress; }
    virtual void Start() { inProgress = true; }
    virtual void End(bool startNext);

protected:
    friend class NimbKit::TaskQueue;
    /// The owning queue; null once that queue was destroyed.
    TaskQueue* stack;
    bool inProgress = false;
};

/// Runs its action, then ends at once.
class TaskDefault final : public Task {
public:
    TaskDefault(TaskQueue& stack, std::function<void()> task) : Task(stack), task(std::move(task)) {}
    void Start() override;

private:
    std::function<void()> task;
};

/// Runs its action with itself; ends once every completion callback it handed out was invoked
/// (or CheckCondition() finds none outstanding). There is no time-out.
class TaskCondition final : public Task {
public:
    TaskCondition(TaskQueue& stack, std::function<void(TaskCondition&)> task)
        : Task(stack), task(std::move(task)) {}
    void Start() override;

    /// One more outstanding completion; the returned callback (invoke it once) first runs
    /// `callback` when given, then counts down and ends the task when nothing is outstanding.
    /// Invoking it after the queue was destroyed runs `callback` only.
    std::function<void()> Condition(std::function<void()> callback = {});
    /// Ends the task when no completion is outstanding (an action that asked for none).
    void CheckCondition();
    int Outstanding() const { return conditionToValid; }

private:
    std::function<void(TaskCondition&)> task;
    int conditionToValid = 0;
};

/// Ends once `duration` seconds of the engine's scaled clock have passed since it started
/// (never while the time scale is 0). Polls once per frame.
class WaitTime final : public Task {
public:
    WaitTime(TaskQueue& stack, float duration) : Task(stack), duration(duration) {}
    void Start() override;
    void End(bool startNext) override;

private:
    static Platform::Routine Poll(std::shared_ptr<WaitTime> self);
    float duration;
    double startTime = 0;
    Platform::RoutineHandle coroutineHandle;
};

/// Ends on the first check where `isValid` returns true: at once when it already does, then
/// once per frame.
class WaitCondition final : public Task {
public:
    WaitCondition(TaskQueue& stack, std::function<bool()> isValid)
        : Task(stack), isValid(std::move(isValid)) {}
    void Start() override;
    void End(bool startNext) override;

private:
    static Platform::Routine Poll(std::shared_ptr<WaitCondition> self);
    std::function<bool()> isValid;
    Platform::RoutineHandle coroutineHandle;
};

} // namespace Tasks

/// Runs steps strictly one after another. Plain steps and completions invoked at once chain
/// synchronously inside the call that started them; waits poll on the engine's per-frame
/// routines. A queue that runs out of tasks raises Ended and resumes when a task is added or on
/// AutoRestart(). Main thread only.
class TaskQueue {
public:
    TaskQueue() = default;
    /// Destroys the queue's work (see Destroy): nothing it started calls back into it later. A
    /// task, a completion or an Ended handler may free the queue that runs it: the queue stops
    /// there and the call that freed it returns normally.
    ~TaskQueue() { Destroy(); }
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    /// Each appends a task; a started queue that had run dry resumes with it at once.
    TaskQueue& AddTask(std::function<void()> action);
    TaskQueue& AddTaskCondition(std::function<void(Tasks::TaskCondition&)> action);
    TaskQueue& AddWait(float duration);
    TaskQueue& AddWaitCondition(std::function<bool()> isValid);

    /// Marks the queue started and runs Next().
    void Start();
    /// Starts the task after the current one; with none left raises Ended, then marks the queue
    /// dry. Does nothing once the queue was destroyed.
    void Next();
    /// A started, dry queue runs Next() again (a task added meanwhile, or Ended once more).
    void AutoRestart();
    /// Stops the task in progress without starting the next, detaches every task from the queue
    /// and empties the list; the queue stays inert from then on.
    void Destroy();

    bool Started() const { return started; }
    /// True once the queue ran out of tasks (after Ended was raised), until it resumes.
    bool IsEnded() const { return ended; }
    /// Index of the task started last; -1 before the first.
    int CurrentTask() const { return currentTask; }
    int TaskCount() const { return static_cast<int>(tasks.size()); }

    /// Raised each time the queue runs out of tasks.
    Platform::Event<> Ended;

private:
    TaskQueue& Append(std::shared_ptr<Tasks::Task> task);

    std::vector<std::shared_ptr<Tasks::Task>> tasks;
    int currentTask = -1;
    bool started = false;
    bool ended = false;
    bool destroyed = false;
    // Tells Next() whether an Ended handler freed the queue.
    std::shared_ptr<const bool> life = std::make_shared<const bool>(true);
};

} // namespace NimbKit
