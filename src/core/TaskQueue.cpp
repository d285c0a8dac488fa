/*
 * Runs steps in order, with each step telling the queue when to go on. Start() calls Next(), which
 * advances the index and starts that task; the task's End(true) calls Next() again. Immediate
 * steps therefore nest on the call stack, while waits continue from a per-frame routine. Finished
 * tasks stay in the list until Destroy(), and the index alone marks the position. Shared and weak
 * pointers let a callback free the queue while one of its tasks is still running.
 */
#include "core/TaskQueue.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace NimbKit {

namespace Tasks {

namespace {
Platform::RoutineScheduler* Scheduler() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (!engine)
        Platform::Log::Error("TaskQueue: a wait needs a running engine; the queue stays on this step");
    return engine ? &engine->Routines() : nullptr;
}
// A null handle returns at once, so End() also works for a wait whose routine has already finished
// or was not stored.
void StopRoutine(Platform::RoutineHandle& handle) {
    if (handle.IsNull()) return;
    if (Platform::Engine* engine = Platform::Engine::CurrentOrNull()) engine->Routines().Stop(handle);
    handle = {};
}
} // namespace

void Task::End(bool startNext) {
    // Cleared before moving on, because Next() may run later tasks, or free the queue, inside this
    // call.
    inProgress = false;
    // A detached task (its queue destroyed or freed meanwhile, perhaps by this very task) stops.
    if (startNext && stack) stack->Next();
}

void TaskDefault::Start() {
    Task::Start();
    if (task) task();
    End(true);
}

void TaskCondition::Start() {
    Task::Start();
    if (task) task(*this);
}

std::function<void()> TaskCondition::Condition(std::function<void()> callback) {
    // Counted when the callback is handed out: two outstanding callbacks hold the count at 2, and
    // the task ends when the second brings it to 0.
    ++conditionToValid;
    // Weak, so a callback kept by other code does not keep the task alive.
    std::weak_ptr<TaskCondition> weak = std::static_pointer_cast<TaskCondition>(shared_from_this());
    return [weak, callback = std::move(callback)] {
        if (callback) callback();
        // Locked only after the caller's callback has run, since that callback may free the queue
        // and its tasks.
        if (std::shared_ptr<TaskCondition> self = weak.lock()) {
            --self->conditionToValid;
            if (self->conditionToValid <= 0) self->End(true);
        }
    };
}

void TaskCondition::CheckCondition() {
    if (conditionToValid <= 0) End(true);
}

// The shared pointer parameter keeps the task alive for as long as the routine exists, across its
// frame waits.
Platform::Routine WaitTime::Poll(std::shared_ptr<WaitTime> self) {
    while (true) {
        if (Platform::Time::Now() >= self->startTime + static_cast<double>(self->duration)) {
            // Emptied first, so that End() does not ask the scheduler to stop the routine that is
            // running this line.
            self->coroutineHandle = {};
            self->End(true);
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}

void WaitTime::Start() {
    Task::Start();
    Platform::RoutineScheduler* scheduler = Scheduler();
    if (!scheduler) return;
    startTime = Platform::Time::Now();
    Platform::RoutineHandle handle =
        scheduler->Start(Poll(std::static_pointer_cast<WaitTime>(shared_from_this())));
    // If the routine ended the task before the scheduler returned, End() has already run and
    // storing the handle would leave a stale one.
    if (inProgress) coroutineHandle = handle;
}

void WaitTime::End(bool startNext) {
    StopRoutine(coroutineHandle);
    Task::End(startNext);
}

Platform::Routine WaitCondition::Poll(std::shared_ptr<WaitCondition> self) {
    while (true) {
        // An empty condition counts as met, so the wait ends at its first check.
        if (!self->isValid || self->isValid()) {
            self->coroutineHandle = {};
            self->End(true);
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}

void WaitCondition::Start() {
    Task::Start();
    Platform::RoutineScheduler* scheduler = Scheduler();
    if (!scheduler) return;
    Platform::RoutineHandle handle =
        scheduler->Start(Poll(std::static_pointer_cast<WaitCondition>(shared_from_this())));
    if (inProgress) coroutineHandle = handle;
}

void WaitCondition::End(bool startNext) {
    StopRoutine(coroutineHandle);
    Task::End(startNext);
}

} // namespace Tasks

TaskQueue& TaskQueue::Append(std::shared_ptr<Tasks::Task> task) {
    if (destroyed) return *this;
    tasks.push_back(std::move(task));
    // The ended flag is cleared before Next(), because the new task may finish inside that call
    // and Next() then sets the flag again.
    if (started && ended) {
        ended = false;
        Next();
    }
    return *this;
}

TaskQueue& TaskQueue::AddTask(std::function<void()> action) {
    return Append(std::make_shared<Tasks::TaskDefault>(*this, std::move(action)));
}
TaskQueue& TaskQueue::AddTaskCondition(std::function<void(Tasks::TaskCondition&)> action) {
    return Append(std::make_shared<Tasks::TaskCondition>(*this, std::move(action)));
}
TaskQueue& TaskQueue::AddWait(float duration) {
    return Append(std::make_shared<Tasks::WaitTime>(*this, duration));
}
TaskQueue& TaskQueue::AddWaitCondition(std::function<bool()> isValid) {
    return Append(std::make_shared<Tasks::WaitCondition>(*this, std::move(isValid)));
}

void TaskQueue::Start() {
    started = true;
    Next();
}

void TaskQueue::Next() {
    if (destroyed) return;
    // After three finished tasks currentTask is 2 and 3 < 3 fails; the index stays, so a fourth
    // task added later starts as index 3.
    if (currentTask + 1 < static_cast<int>(tasks.size())) {
        ++currentTask;
        // Held here so that a task which destroys or frees its queue finishes its own call
        // safely; nothing below touches the queue after Start().
        std::shared_ptr<Tasks::Task> task = tasks[static_cast<std::size_t>(currentTask)];
        task->Start();
        return;
    }
    std::weak_ptr<const bool> alive = life;
    Ended.Invoke();
    if (alive.expired()) return; // an Ended handler freed the queue
    // Set after the handlers, so a task added by one of them waits until AutoRestart() or a
    // further addition calls Next().
    ended = true;
}

void TaskQueue::AutoRestart() {
    if (started && ended) {
        ended = false;
        Next();
    }
}

void TaskQueue::Destroy() {
    // Set before the task is ended, so that calls to Append() or Next() made during its clean-up
    // do nothing.
    destroyed = true;
    if (currentTask >= 0 && currentTask < static_cast<int>(tasks.size())) {
        std::shared_ptr<Tasks::Task> task = tasks[static_cast<std::size_t>(currentTask)];
        if (task->InProgress()) task->End(false);
    }
    // A task still on the call stack, a pending completion or a polling routine may outlive the
    // queue: none of them may reach it again.
    for (const std::shared_ptr<Tasks::Task>& task : tasks) task->stack = nullptr;
    tasks.clear();
}

} // namespace NimbKit
