/*
 * Runs coroutines as routines that wait for frames, time, conditions or each other. A Wait
 * function builds a WaitState, co_await moves it into the coroutine's promise, and each Resume
 * pass asks Ready about it before Step runs the body to its next wait. Stopping only flags an
 * entry; Sweep destroys flagged coroutines once depth is back to 0, so none is destroyed while a
 * pass or a first step is still under way.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Platform {

// Swallowing the exception lets the coroutine reach its final suspend point, so Step sees it as
// done and only this routine ends.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Routine: ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine: ended by an unknown exception");
    }
}

namespace Wait {

void Awaiter::await_suspend(Routine::Handle h) {
    Routine::WaitState& w = h.promise().wait;
    w = std::move(state);
    TimeState& t = Engine::Current().TimeData();
    switch (w.kind) {
    case Routine::WaitState::Kind::Step:
        // Resume no earlier than the next frame (or fixed step) after this one.
        // Between frames (a test, start-up code) "next frame" is the coming one.
        w.frame = w.stage == RoutineStage::Fixed ? t.fixedStepCount + 1 : t.frameCount + (t.inFrame ? 1 : 0);
        // The current frame is enough here: a routine that waits for the late stage during frame
        // 10 can resume in frame 10's own late pass.
        if (w.stage == RoutineStage::Late) w.frame = t.frameCount;
        break;
    case Routine::WaitState::Kind::ScaledTime:
        // Until now `until` held a duration; adding the clock makes it a deadline. Seconds(0.5f)
        // awaited at time 10 gives 10.5.
        w.until += t.time;
        break;
    case Routine::WaitState::Kind::RealTime:
        w.until += t.unscaledTime;
        break;
    default:
        // Conditions are first tested on the next frame when awaited inside one, even if they
        // already hold.
        w.frame = t.frameCount + (t.inFrame ? 1 : 0);
        break;
    }
}

Awaiter NextFrame() {
    return {{RoutineStage::Frame, Routine::WaitState::Kind::Step}};
}
Awaiter NextFixedStep() {
    return {{RoutineStage::Fixed, Routine::WaitState::Kind::Step}};
}
Awaiter EndOfFrame() {
    return {{RoutineStage::Late, Routine::WaitState::Kind::Step}};
}
Awaiter Seconds(float seconds) {
    Routine::WaitState s{RoutineStage::Frame, Routine::WaitState::Kind::ScaledTime};
    s.until = seconds;
    return {std::move(s)};
}
Awaiter RealSeconds(float seconds) {
    Routine::WaitState s{RoutineStage::Frame, Routine::WaitState::Kind::RealTime};
    s.until = seconds;
    return {std::move(s)};
}
Awaiter Until(std::function<bool()> predicate) {
    Routine::WaitState s{RoutineStage::Frame, Routine::WaitState::Kind::Until};
    s.predicate = std::move(predicate);
    return {std::move(s)};
}
Awaiter While(std::function<bool()> predicate) {
    Routine::WaitState s{RoutineStage::Frame, Routine::WaitState::Kind::While};
    s.predicate = std::move(predicate);
    return {std::move(s)};
}
Awaiter Done(RoutineHandle other) {
    Routine::WaitState s{RoutineStage::Frame, Routine::WaitState::Kind::Routine};
    s.waitFor = other.id;
    return {std::move(s)};
}

} // namespace Wait

RoutineScheduler::RoutineScheduler(Engine& e) : engine(e) {}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : running)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner, std::string_view tag) {
    if (!routine.Valid()) return {};
    // Returning before Release leaves the coroutine with `routine`, whose destructor frees it.
    if (auto* c = dynamic_cast<const Component*>(owner); c && !c->GetGameObject().ActiveInHierarchy()) {
        Log::Warning("StartRoutine: '{}' is inactive; the routine is not started", c->GetGameObject().Name());
        return {};
    }
    // Release hands the coroutine to the entry, which has no destructor of its own: from here only
    // Sweep or the scheduler's destructor destroys it.
    Entry e{nextId++, routine.Release(), owner ? owner->Id() : ObjectId{}, owner != nullptr,
            std::string(tag)};
    RoutineHandle handle{e.id};
    running.push_back(std::move(e));
    // A raised depth keeps Sweep from destroying this coroutine if its own body calls Stop or
    // starts other routines.
    ++depth;
    Step(running.back());
    --depth;
    Sweep();
    return handle;
}

void RoutineScheduler::Step(Entry& e) {
    // `running` may grow while the routine runs (it may start others): keep the
    // handle, not the reference.
    Routine::Handle h = e.handle;
    std::uint64_t id = e.id;
    h.resume();
    // A finished coroutine must never be resumed again. Its entry is looked up by id because the
    // vector may have moved.
    if (h.done()) {
        for (Entry& x : running)
            if (x.id == id) x.stopped = true;
    }
}

// A routine that stops itself still runs on to its next co_await. The null handle matches nothing,
// since ids start at 1.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : running)
        if (e.id == handle.id) e.stopped = true;
    Sweep();
}

void RoutineScheduler::StopTag(std::string_view tag, const Object* owner) {
    for (Entry& e : running)
        if (e.tag == tag && (!owner || e.owner == owner->Id())) e.stopped = true;
    Sweep();
}

void RoutineScheduler::StopOwner(const Object* owner) {
    // A null owner stops nothing here, unlike in StopTag, where it matches every owner.
    if (!owner) return;
    bool any = false;
    for (Entry& e : running)
        if (e.hasOwner && e.owner == owner->Id()) e.stopped = any = true;
    if (any) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A flagged entry not yet swept already counts as ended, and so does an id no longer in the
    // list.
    for (const Entry& e : running)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

bool RoutineScheduler::Ready(const Entry& e, RoutineStage stage) const {
    const Routine::WaitState& w = e.handle.promise().wait;
    if (w.stage != stage) return false;
    const TimeState& t = engine.TimeData();
    using Kind = Routine::WaitState::Kind;
    switch (w.kind) {
    case Kind::Step:
        return stage == RoutineStage::Fixed ? t.fixedStepCount >= w.frame : t.frameCount >= w.frame;
    case Kind::ScaledTime:
        // The small tolerance absorbs rounding in the summed clock, so 10.4999999999 still meets a
        // deadline of 10.5.
        return t.time + 1e-9 >= w.until;
    case Kind::RealTime:
        return t.unscaledTime + 1e-9 >= w.until;
    case Kind::Until:
        return t.frameCount >= w.frame && w.predicate && w.predicate();
    case Kind::While:
        return t.frameCount >= w.frame && (!w.predicate || !w.predicate());
    case Kind::Routine:
        return t.frameCount >= w.frame && !IsRunning(RoutineHandle{w.waitFor});
    }
    return false;
}

void RoutineScheduler::Resume(RoutineStage stage) {
    ++depth;
    // Routines started during this pass wait for the next one.
    std::size_t n = running.size();
    for (std::size_t i = 0; i < n && i < running.size(); ++i) {
        Entry& e = running[i];
        if (e.stopped) continue;
        // hasOwner tells a routine without an owner, which runs on, from one whose owner is gone;
        // both would resolve to null.
        if (e.hasOwner) {
            Object* o = Object::Resolve(e.owner);
            auto* c = dynamic_cast<Component*>(o);
            if (!o || o->IsDestroying() || (c && !c->GetGameObject().ActiveInHierarchy())) {
                e.stopped = true;
                continue;
            }
        }
        if (!Ready(e, stage)) continue;
        // Indexed afresh because a predicate called by Ready may start a routine and so reallocate
        // the vector, leaving `e` dangling.
        Step(running[i]);
    }
    --depth;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Nested calls return here; the outermost Start or Resume sweeps when it ends, which also
    // keeps indices steady during a pass.
    if (depth > 0) return;
    auto it = std::remove_if(running.begin(), running.end(), [](Entry& e) {
        if (!e.stopped) return false;
        if (e.handle) e.handle.destroy();
        e.handle = {};
        return true;
    });
    running.erase(it, running.end());
}

} // namespace Platform
