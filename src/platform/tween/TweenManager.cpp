/*
 * Runs the tweens: a pool of slots, advanced once a frame by a hook, that Render turns into values
 * written to transforms or custom setters. Create takes a slot from the free list and lists it in
 * `active`; Update steps the top-level tweens, and a sequence drives its children through
 * RenderChildren, which calls Render again. Kill only marks a slot dead; Flush returns it to the
 * free list, and only when `depth` is 0, so slots stay put while callbacks run. A callback may
 * kill its own tween, so Render checks alive and generation after each one.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Platform {

namespace {
// Generations are unique for the whole run, so a handle kept from one engine never names a slot
// of the next one.
std::uint32_t nextGeneration = 1;
// Skips 0 on wrap-around, since Resolve takes generation 0 for an empty handle.
std::uint32_t NewGeneration() {
    std::uint32_t g = nextGeneration++;
    if (nextGeneration == 0) nextGeneration = 1;
    return g;
}
// Bounds the callbacks of one update when a long frame spans many short loops.
constexpr int maxStepCallbacks = 1000;
} // namespace

// The end on the scale of `elapsed`, delay included: delay 1, duration 2 and 3 loops give 7. Loop
// counts of 0 and 1 both count as one.
double TweenData::Total() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}

TweenManager::TweenManager(Engine& e) : engine(e) {
    // The counter steps at the Input stage and tweens advance at AfterUpdate, so a tween made in
    // between has the current frame as `bornFrame` and Update passes over it until the next one.
    inputHook = engine.AddHook(EngineStage::Input, HookOrder::TweenFrameCounter, [this] { ++frame; });
    updateHook = engine.AddHook(EngineStage::AfterUpdate, HookOrder::Tweens,
                                [this] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
    inputHook.Reset();
    updateHook.Reset();
}

TweenManager& TweenManager::Current() {
    return Engine::Current().Get<TweenManager>();
}

void TweenManager::Grow(std::uint32_t toSlots) {
    std::uint32_t first = slotCount;
    while (slotCount < toSlots) {
        // Chunks are separate allocations, so growing the pool leaves references to existing
        // TweenData valid; Render and others hold such references across callbacks that may create
        // tweens.
        chunks.push_back(std::make_unique<TweenData[]>(chunkSize));
        slotCount += chunkSize;
    }
    // The free list is a stack: new slots go below the free ones, lowest index on top of them.
    std::vector<std::uint32_t> fresh;
    fresh.reserve(slotCount);
    for (std::uint32_t i = slotCount; i-- > first;) fresh.push_back(i);
    fresh.insert(fresh.end(), freeSlots.begin(), freeSlots.end());
    freeSlots.swap(fresh);
    active.reserve(slotCount);
    dead.reserve(slotCount);
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    long want = static_cast<long>(std::max(tweens, 0)) + std::max(sequences, 0);
    if (want > static_cast<long>(slotCount)) Grow(static_cast<std::uint32_t>(want));
    // Room for curve eases, so that easing by a curve allocates nothing either.
    for (std::uint32_t i = 0; i < slotCount; ++i) Slot(i).curve.keys.reserve(8);
}

// A handle is valid only while its slot is alive and still carries the generation it was made
// with. Index 0 is a real slot, so generation 0 marks the empty handle.
TweenData* TweenManager::Resolve(const Tween& t) {
    if (t.Generation() == 0 || t.Index() >= slotCount) return nullptr;
    TweenData& e = Slot(t.Index());
    return e.alive && e.generation == t.Generation() ? &e : nullptr;
}

Tween TweenManager::Create(TweenData::Kind kind) {
    // Recycles dead slots before growing; inside an update or callback they may still be in use,
    // so the pool grows instead.
    if (freeSlots.empty() && depth == 0 && !dead.empty()) Flush();
    if (freeSlots.empty()) {
        if (slotCount > 0) Log::Debug("Tweens: capacity of {} reached, growing the pool", slotCount);
        Grow(slotCount == 0 ? chunkSize : slotCount * 2);
    }
    std::uint32_t i = freeSlots.back();
    freeSlots.pop_back();
    TweenData& e = Slot(i);
    e.generation = NewGeneration();
    e.alive = true;
    e.kind = kind;
    e.bornFrame = frame;
    if (kind == TweenData::Kind::Sequence) e.ease = Ease::Linear;
    ++aliveCount;
    active.push_back(i);
    return Tween(i, e.generation);
}

bool TweenManager::LinkDead(const TweenData& e) const {
    if (e.linked) {
        Object* o = Object::Resolve(e.link);
        if (!o || o->IsDestroying()) return true;
    }
    // Targets from Position on need a transform, so a new transform target must not be placed
    // before Position in the enum.
    if (e.target >= TweenTarget::Position) {
        Transform* t = e.transform.Get();
        if (!t || t->IsDestroying()) return true;
    }
    return false;
}

// Runs one callback of slot `i` if it is set. `depth` holds Flush back meanwhile, so `e` is not
// recycled even if the callback kills its tween.
void TweenManager::RunCallback(std::uint32_t i, TweenCallback TweenData::*which) {
    TweenData& e = Slot(i);
    if (!(e.*which)) return;
    ++depth;
    if (which == &TweenData::onUpdate) {
        (e.*which)();
    } else {
        // Moved out while it runs, so a callback that replaces itself never destroys the running one.
        std::uint32_t generation = e.generation;
        // While it runs the member is empty, so a callback that triggers itself again does not
        // recurse.
        TweenCallback running = std::move(e.*which);
        running();
        if (e.generation == generation && !(e.*which)) e.*which = std::move(running);
    }
    --depth;
}

// The value travels in a Vec4 whatever the target: vectors use xyz, single axes x alone, rotations
// xyzw.
void TweenManager::ApplyValue(TweenData& e, const Vec4& v) {
    if (e.target == TweenTarget::Custom) {
        if (e.setter) e.setter(v);
        return;
    }
    Transform* t = e.transform.Get();
    if (!t) return;
    const Vec3 xyz(v);
    switch (e.target) {
    case TweenTarget::Position:
        t->SetPosition(xyz);
        break;
    case TweenTarget::LocalPosition:
        t->SetLocalPosition(xyz);
        break;
    case TweenTarget::PositionAxis: {
        Vec3 p = t->Position();
        p[e.axis] = v.x;
        t->SetPosition(p);
        break;
    }
    case TweenTarget::LocalPositionAxis: {
        Vec3 p = t->LocalPosition();
        p[e.axis] = v.x;
        t->SetLocalPosition(p);
        break;
    }
    case TweenTarget::LocalScale:
        t->SetLocalScale(xyz);
        break;
    case TweenTarget::EulerAngles:
        t->SetRotation(Math::Euler(xyz));
        break;
    case TweenTarget::LocalEulerAngles:
        t->SetLocalRotation(Math::Euler(xyz));
        break;
    case TweenTarget::Rotation:
        // Quat takes w first while the Vec4 keeps it last.
        t->SetRotation(Math::SafeNormalize(Quat(v.w, v.x, v.y, v.z)));
        break;
    case TweenTarget::LocalRotation:
        t->SetLocalRotation(Math::SafeNormalize(Quat(v.w, v.x, v.y, v.z)));
        break;
    default:
        break;
    }
}

Vec4 TweenManager::ReadValue(TweenData& e) {
    if (e.target == TweenTarget::Custom) return e.getter ? e.getter() : e.start;
    Transform* t = e.transform.Get();
    if (!t) return e.start;
    auto quat = [](const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); };
    switch (e.target) {
    case TweenTarget::Position:
        return Vec4(t->Position(), 0);
    case TweenTarget::LocalPosition:
        return Vec4(t->LocalPosition(), 0);
    case TweenTarget::PositionAxis:
        return Vec4(t->Position()[e.axis], 0, 0, 0);
    case TweenTarget::LocalPositionAxis:
        return Vec4(t->LocalPosition()[e.axis], 0, 0, 0);
    case TweenTarget::LocalScale:
        return Vec4(t->LocalScale(), 0);
    case TweenTarget::EulerAngles:
        return Vec4(t->EulerAngles(), 0);
    case TweenTarget::LocalEulerAngles:
        return Vec4(t->LocalEulerAngles(), 0);
    case TweenTarget::Rotation:
        return quat(t->Rotation());
    case TweenTarget::LocalRotation:
        return quat(t->LocalRotation());
    default:
        return e.start;
    }
}

// Fixes start, end and change once per tween; Rewind leaves `started` set, so a restart reuses
// these values. The order matters: the start is read first, the relative offset then needs it,
// Fast shortens the resulting angles, and `change` comes from the final pair.
void TweenManager::Startup(TweenData& e) {
    e.started = true;
    if (e.kind != TweenData::Kind::Value) return;
    if (!e.startSet) e.start = ReadValue(e);
    e.startSet = true;
    if (e.relative && !e.relativeApplied) {
        if (e.quaternion) {
            Quat s(e.start.w, e.start.x, e.start.y, e.start.z), d(e.end.w, e.end.x, e.end.y, e.end.z);
            Quat r = s * d;
            e.end = Vec4(r.x, r.y, r.z, r.w);
        } else {
            e.end = e.start + e.end;
        }
    }
    e.relativeApplied = true;
    if (e.rotateMode == RotateMode::Fast &&
        (e.target == TweenTarget::EulerAngles || e.target == TweenTarget::LocalEulerAngles)) {
        // From 350 to 10 degrees the end becomes 370, a turn of 20 instead of -340.
        for (int k = 0; k < 3; ++k) e.end[k] = e.start[k] + Math::DeltaAngle(e.start[k], e.end[k]);
    }
    e.change = e.end - e.start;
}

void TweenManager::RenderValue(TweenData& e, int loop, double fraction) {
    // Yoyo plays odd loops in reverse: in loop 1 a fraction of 0.25 samples the ease at 0.75.
    bool forward = !(e.loopType == LoopType::Yoyo && (loop & 1));
    float f = static_cast<float>(forward ? fraction : 1 - fraction);
    float eased = e.ease == Ease::Curve ? e.curve.EvaluateNormalized(f) : EaseValue(e.ease, f, e.overshoot);
    if (e.quaternion) {
        Quat a(e.start.w, e.start.x, e.start.y, e.start.z), b(e.end.w, e.end.x, e.end.y, e.end.z);
        Quat q = glm::slerp(a, b, eased);
        ApplyValue(e, Vec4(q.x, q.y, q.z, q.w));
        return;
    }
    Vec4 base = e.start;
    // Start 0, end 10, loop 2 at half way with a linear ease: base 20, value 25.
    if (e.loopType == LoopType::Incremental) base += e.change * static_cast<float>(loop);
    ApplyValue(e, base + e.change * eased);
}

// Brings the children of sequence `i` to `time`, in start order going forwards and in reverse
// going backwards, so that on the way back the earliest child writes last. Returns false when a
// callback killed the sequence itself; the caller must then stop.
bool TweenManager::RenderChildren(std::uint32_t i, float time, bool callbacks) {
    TweenData& s = Slot(i);
    const std::uint32_t generation = s.generation;
    auto alive = [&] { return s.alive && s.generation == generation; };
    const bool forward = time >= s.cursor;
    s.cursor = time;
    // The children as they stand now: a callback may kill any of them (a tween killed by its
    // target), which unlinks it; the rest still play this frame and the killed ones no more.
    // Killed slots are reused only after the update, so an index stays dead once dead.
    const std::size_t base = childScratch.size();
    for (std::uint32_t c = forward ? s.firstChild : s.lastChild; c != TweenData::none;
         c = forward ? Slot(c).next : Slot(c).prev)
        childScratch.push_back(c);
    const std::size_t end = childScratch.size();
    bool result = true;
    // `childScratch` is a shared stack: a nested sequence pushes above `end` and trims back, and
    // may reallocate it, hence the index instead of an iterator.
    for (std::size_t k = base; k < end; ++k) {
        const std::uint32_t c = childScratch[k];
        TweenData& ch = Slot(c);
        if (!ch.alive || ch.parent != i) continue;
        if (LinkDead(ch)) {
            Kill(c, false, true);
        } else {
            // At time 2.5 a child starting at 2 gets local time 0.5; the clamp holds finished
            // children at their end.
            double local = std::clamp(static_cast<double>(time) - ch.startInParent, 0.0, ch.Total());
            if (forward ? (time >= ch.startInParent || ch.started) : ch.started)
                Render(c, local, callbacks && forward, !forward);
        }
        if (!alive()) {
            result = false;
            break;
        }
    }
    childScratch.resize(base);
    return result;
}

void TweenManager::RewindChildren(std::uint32_t i) {
    TweenData& s = Slot(i);
    // Last to first, so that where children drive the same value the earliest one's start value
    // remains.
    for (std::uint32_t c = s.lastChild; c != TweenData::none; c = Slot(c).prev) {
        TweenData& ch = Slot(c);
        if (!ch.alive || !ch.started) continue;
        if (ch.kind == TweenData::Kind::Sequence)
            RewindChildren(c);
        else if (ch.kind == TweenData::Kind::Value)
            RenderValue(ch, 0, 0.0);
        ch.elapsed = 0;
        ch.complete = false;
        ch.completedLoops = 0;
        ch.lastLoop = 0;
    }
    s.cursor = 0;
}

// Puts one tween at `elapsed` (delay included): starts it if due, finds the loop and the fraction
// within it, writes the value or moves the children, then runs the callbacks. False means that the
// tween died on the way and must not be touched.
bool TweenManager::Render(std::uint32_t i, double elapsed, bool callbacks, bool backward) {
    TweenData& e = Slot(i);
    const std::uint32_t generation = e.generation;
    auto alive = [&] { return e.alive && e.generation == generation; };
    e.elapsed = elapsed;
    if (!e.started) {
        if (backward || elapsed < e.delay) return true;
        Startup(e);
        if (callbacks) RunCallback(i, &TweenData::onStart);
        if (!alive()) return false;
    }

    const double t = std::max(0.0, elapsed - e.delay);
    const double length = e.duration;
    const int loops = std::max(e.loops, 1);
    int loop = 0;
    double fraction = 1;
    bool done = false;
    if (length <= 0) {
        loop = e.loops < 0 ? 0 : loops - 1;
        done = e.loops >= 0;
    } else if (e.loops >= 0 && t >= length * loops) {
        loop = loops - 1;
        done = true;
    } else {
        loop = static_cast<int>(std::floor(t / length));
        // Duration 2 with t = 5 is loop 2 at fraction 0.5. With 3 loops, t = 6 takes the branch
        // above and stays at the end of loop 2 instead of opening a loop 3.
        fraction = (t - loop * length) / length;
    }
    const int previousLoops = e.completedLoops;
    const int nowCompleted = done ? loops : loop;

    if (e.kind == TweenData::Kind::Value) {
        RenderValue(e, loop, fraction);
    } else if (e.kind == TweenData::Kind::Sequence) {
        bool forward = !(e.loopType == LoopType::Yoyo && (loop & 1));
        float f = static_cast<float>(forward ? fraction : 1 - fraction);
        float eased =
            e.ease == Ease::Curve ? e.curve.EvaluateNormalized(f) : EaseValue(e.ease, f, e.overshoot);
        if (loop != e.lastLoop && !backward) {
            // Finish the loop that just ended before starting the new one.
            bool wasForward = !(e.loopType == LoopType::Yoyo && (e.lastLoop & 1));
            if (!RenderChildren(i, wasForward ? e.duration : 0.0f, callbacks && wasForward)) return false;
            // Yoyo's next loop runs back from here, so only the other types reset the children.
            if (e.loopType != LoopType::Yoyo) RewindChildren(i);
        }
        e.lastLoop = loop;
        if (!RenderChildren(i, eased * e.duration, callbacks && forward)) return false;
    }

    if (callbacks) {
        RunCallback(i, &TweenData::onUpdate);
        if (!alive()) return false;
    }
    if (!backward && callbacks) {
        // Going from 1 to 3 completed loops in one step runs it twice.
        for (int k = previousLoops; k < nowCompleted && k - previousLoops < maxStepCallbacks; ++k) {
            RunCallback(i, &TweenData::onStepComplete);
            if (!alive()) return false;
        }
    }
    e.completedLoops = nowCompleted;
    if (backward) {
        e.complete = false;
    } else if (done && !e.complete) {
        // Set before the callback, so queries inside it see a completed tween. The completion
        // callback does not depend on `callbacks`, so silent jumps run it too.
        e.complete = true;
        if (e.parent == TweenData::none) e.playing = false;
        RunCallback(i, &TweenData::onComplete);
        if (!alive()) return false;
        // A completion callback may have restarted or rewound it: then it lives on.
        if (e.autoKill && e.parent == TweenData::none && e.complete) {
            Kill(i, false, false);
            return false;
        }
    }
    return true;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    ++depth;
    // Callbacks may append to `active`; the fixed count leaves those tweens for a later update,
    // and indexing survives a reallocation.
    const std::size_t count = active.size();
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t i = active[k];
        TweenData& e = Slot(i);
        if (!e.alive || e.parent != TweenData::none || !e.playing || e.complete || e.bornFrame == frame)
            continue;
        if (LinkDead(e)) {
            Kill(i, false, true);
            continue;
        }
        double step = e.unscaled ? unscaledDeltaTime : deltaTime;
        // The cap stops a long frame at the exact end; endless tweens have an infinite total.
        Render(i, std::min(e.elapsed + step, e.Total()), true, false);
    }
    --depth;
    if (depth == 0) Flush();
}

void TweenManager::Flush() {
    if (depth > 0) return;
    // Entries go before their slots are reused, since a leftover index would be advanced twice.
    // Nested tweens leave too, as their sequence drives them from now on.
    std::erase_if(active, [this](std::uint32_t i) {
        const TweenData& e = Slot(i);
        return !e.alive || e.parent != TweenData::none;
    });
    for (std::uint32_t i : dead) {
        TweenData& e = Slot(i);
        std::vector<CurveKey> keys = std::move(e.curve.keys);
        keys.clear();
        std::uint32_t generation = e.generation;
        e = TweenData{};
        e.curve.keys = std::move(keys);
        e.generation = generation;
        freeSlots.push_back(i);
    }
    dead.clear();
}

// Ends a tween and its children. `complete` first jumps to the end, but not for endless or nested
// tweens; `silent` skips onKill for the children as well.
void TweenManager::Kill(std::uint32_t i, bool complete, bool silent) {
    TweenData& e = Slot(i);
    if (!e.alive) return;
    if (complete && !e.complete && e.loops >= 0 && e.parent == TweenData::none) {
        const std::uint32_t generation = e.generation;
        // Keeps Render from killing the tween on completion, so that the kill below happens once.
        e.autoKill = false;
        GotoTime(i, e.Total(), true);
        // A callback on the way may have killed it, and the slot may even serve another tween by
        // now.
        if (!e.alive || e.generation != generation) return;
    }
    // Cleared before onKill runs, so a Kill from inside that callback returns at once.
    e.alive = false;
    --aliveCount;
    if (e.parent != TweenData::none) {
        TweenData& p = Slot(e.parent);
        if (e.prev != TweenData::none)
            Slot(e.prev).next = e.next;
        else
            p.firstChild = e.next;
        if (e.next != TweenData::none)
            Slot(e.next).prev = e.prev;
        else
            p.lastChild = e.prev;
        e.prev = e.next = TweenData::none;
    }
    while (e.firstChild != TweenData::none) Kill(e.firstChild, false, silent);
    ++depth;
    if (!silent) RunCallback(i, &TweenData::onKill);
    dead.push_back(i);
    --depth;
}

// Called when a TweenBuilder is destroyed. Only tweens with neither delay nor duration act here:
// they render and complete at once, while others wait for Update.
void TweenManager::Commit(const Tween& t) {
    TweenData* e = Resolve(t);
    if (!e || e->committed) return;
    e->committed = true;
    if (e->parent != TweenData::none || e->kind == TweenData::Kind::Sequence) return;
    if (e->delay <= 0 && e->duration <= 0 && e->loops >= 0 && e->playing && !e->complete) {
        ++depth;
        Render(t.Index(), 0, true, false);
        --depth;
    }
}

// Jumps a top-level tween to `elapsed`. A value tween can be rendered at an earlier time directly,
// as its value follows from the time alone; a sequence has children whose state depends on what
// was played.
void TweenManager::GotoTime(std::uint32_t i, double elapsed, bool callbacks) {
    TweenData& e = Slot(i);
    if (!e.alive || e.parent != TweenData::none) return;
    double to = std::clamp(elapsed, 0.0, e.Total());
    bool backward = to < e.elapsed;
    ++depth;
    if (backward && e.kind == TweenData::Kind::Sequence) {
        // Going back across loops: rewind, then play forward silently to the target.
        RewindChildren(i);
        e.elapsed = 0;
        e.lastLoop = 0;
        e.completedLoops = 0;
        e.complete = false;
        Render(i, to, callbacks, false);
    } else {
        Render(i, to, callbacks, backward);
    }
    --depth;
    if (depth == 0) Flush();
}

void TweenManager::Rewind(std::uint32_t i) {
    TweenData& e = Slot(i);
    if (!e.alive || e.parent != TweenData::none) return;
    if (e.kind == TweenData::Kind::Sequence)
        RewindChildren(i);
    else if (e.kind == TweenData::Kind::Value && e.started)
        RenderValue(e, 0, 0.0);
    e.elapsed = 0;
    e.complete = false;
    e.completedLoops = 0;
    e.lastLoop = 0;
    e.playing = false;
}

void TweenManager::Restart(std::uint32_t i, bool includeDelay) {
    TweenData& e = Slot(i);
    if (!e.alive || e.parent != TweenData::none) return;
    Rewind(i);
    // Must follow Rewind, which zeroes the time and stops the tween.
    e.elapsed = includeDelay ? 0 : e.delay;
    e.playing = true;
    // Restarted this frame: it moves from the next update, as a new tween would.
    e.bornFrame = frame;
}

void TweenManager::Complete(std::uint32_t i) {
    TweenData& e = Slot(i);
    if (!e.alive || e.parent != TweenData::none || e.loops < 0 || e.complete) return;
    GotoTime(i, e.Total(), true);
}

// Links `child` into `sequence` at `at` seconds. A refusal is only logged, so a caller that needs
// to know checks the child's parent, as InsertCallbackErased does.
void TweenManager::AddChild(std::uint32_t sequence, std::uint32_t child, float at, bool prepend) {
    TweenData& s = Slot(sequence);
    TweenData& c = Slot(child);
    if (sequence == child || s.parent != TweenData::none || c.parent != TweenData::none) {
        Log::Warning("Tweens: a tween can join one top-level sequence once, and never itself");
        return;
    }
    if (s.started || s.elapsed > 0) {
        Log::Warning("Tweens: tweens cannot be added to a sequence that has started");
        return;
    }
    if (c.started || c.elapsed > 0) {
        Log::Warning("Tweens: a tween that has started cannot join a sequence");
        return;
    }
    if (c.loops < 0) {
        Log::Warning("Tweens: a tween that loops forever plays once inside a sequence");
        // An infinite total would make the sequence's duration infinite.
        c.loops = 1;
    }
    c.parent = sequence;
    c.playing = true;
    c.committed = true;
    if (prepend) {
        // Shifts before the child is linked, so the child itself stays at 0. Children at 0 and 2
        // in 3 seconds become 1 and 3 in 4 when a 1-second tween is prepended.
        ShiftChildren(sequence, static_cast<float>(c.Total()));
        at = 0;
    }
    c.startInParent = std::max(0.0f, at);
    // Children stay sorted by start time; equal starts keep the order they were added in.
    std::uint32_t after = TweenData::none;
    if (!prepend) {
        after = s.lastChild;
        while (after != TweenData::none && Slot(after).startInParent > c.startInParent)
            after = Slot(after).prev;
    }
    c.prev = after;
    c.next = after == TweenData::none ? s.firstChild : Slot(after).next;
    if (c.prev != TweenData::none)
        Slot(c.prev).next = child;
    else
        s.firstChild = child;
    if (c.next != TweenData::none)
        Slot(c.next).prev = child;
    else
        s.lastChild = child;
    s.duration = std::max(s.duration, c.startInParent + static_cast<float>(c.Total()));
    if (c.kind != TweenData::Kind::Callback) s.lastAddedStart = c.startInParent;
}

// The starts move by the same amount, so the list stays sorted.
void TweenManager::ShiftChildren(std::uint32_t sequence, float by) {
    TweenData& s = Slot(sequence);
    for (std::uint32_t c = s.firstChild; c != TweenData::none; c = Slot(c).next) Slot(c).startInParent += by;
    s.duration += by;
    s.lastAddedStart += by;
}

// Kills the tweens linked to `object` or driving its transform, nested ones included. Children
// already gone with their sequence are not counted.
int TweenManager::KillLinked(const Object* object, bool complete) {
    if (!object) return 0;
    int killed = 0;
    const ObjectId id = object->Id();
    ++depth;
    for (std::uint32_t i = 0; i < slotCount; ++i) {
        TweenData& e = Slot(i);
        if (!e.alive) continue;
        Transform* t = e.transform.Get();
        bool match = (e.linked && e.link == id) || (t && (t->Id() == id || t->GetGameObject().Id() == id));
        if (!match) continue;
        Kill(i, complete, false);
        ++killed;
    }
    --depth;
    if (depth == 0) Flush();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ++depth;
    for (std::uint32_t i = 0; i < slotCount; ++i) {
        TweenData& e = Slot(i);
        if (e.alive && e.parent == TweenData::none) Kill(i, complete, false);
    }
    --depth;
    if (depth == 0) Flush();
}

} // namespace Platform
