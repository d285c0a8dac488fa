#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

class Engine;

/// Where a suspended routine resumes.
enum class RoutineStage { Frame, Fixed, Late };

/// A routine: a coroutine returning Routine, e.g.
///   Routine Blink() { while (true) { Toggle(); co_await Wait::Seconds(0.5f); }
///   }
/// started with Component::StartRoutine or RoutineScheduler::Start. Its body
/// runs up to the first co_await when started. Awaitables: Wait::NextFrame(),
/// Wait::Seconds(s) (scaled time), Wait::RealSeconds(s), Wait::Until(pred),
/// Wait::While(pred), Wait::NextFixedStep(), Wait::EndOfFrame(),
/// Wait::Done(handle).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitState {
        RoutineStage stage = RoutineStage::Frame;
        enum class Kind { Step, ScaledTime, RealTime, Until, While, Routine } kind = Kind::Step;
        double until = 0;
        std::uint64_t frame = 0; ///< for Step: resume no earlier than this frame / fixed step count
        std::function<bool()> predicate;
        std::uint64_t waitFor = 0;
    };

    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    Handle handle;
};

/// Identifies a started routine; stays valid (and harmless) after the routine
/// ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace Wait {
struct Awaiter {
    Routine::WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
/// Resume on the next frame.
Awaiter NextFrame();
/// Resume at the next fixed step (before that step's physics).
Awaiter NextFixedStep();
/// Resume in this frame's late stage (after LateUpdate).
Awaiter EndOfFrame();
/// Resume once `seconds` of scaled time have passed (never at time scale 0).
Awaiter Seconds(float seconds);
/// Resume once `seconds` of real time have passed, whatever the time scale.
Awaiter RealSeconds(float seconds);
/// Resume on the first frame on which `predicate` returns true (checked once
/// per frame).
Awaiter Until(std::function<bool()> predicate);
/// Resume on the first frame on which `predicate` returns false.
Awaiter While(std::function<bool()> predicate);
/// Resume once the other routine has ended.
Awaiter Done(RoutineHandle other);
} // namespace Wait

/// Runs routines once per frame, per fixed step or in the late stage. A routine
/// with an owner ends when the owner is destroyed or (for components)
/// deactivated; it is never resumed afterwards.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine's first step now. A routine that ends in that step
    /// returns a handle that IsRunning() reports as ended.
    RoutineHandle Start(Routine routine, const Object* owner = nullptr, std::string_view tag = {});
    void Stop(RoutineHandle handle);
    /// Stops every routine of `owner` (any owner when null) started with `tag`.
    void StopTag(std::string_view tag, const Object* owner = nullptr);
    void StopOwner(const Object* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const { return static_cast<int>(running.size()); }

    /// Called by the engine.
    void Resume(RoutineStage stage);

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        ObjectId owner;
        bool hasOwner;
        std::string tag;
        bool stopped = false;
    };
    bool Ready(const Entry& e, RoutineStage stage) const;
    void Step(Entry& e);
    void Sweep();

    Engine& engine;
    std::vector<Entry> running;
    std::uint64_t nextId = 1;
    int depth = 0;
};

} // namespace Platform
