/*
 * Implements the tween handles as thin views on slots of the engine's TweenManager. Calls resolve
 * index and generation to a TweenData afresh and do nothing, or return an empty value, when that
 * fails. Settings write straight into the slot; whatever moves time or kills goes to the manager.
 * Loops, delay and relative mode lock once a tween has started or has a parent, and play control
 * works on top-level tweens only. Sequence calls turn their arguments into a start time and leave
 * the linking to TweenManager::AddChild.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

namespace {
// Null without a current engine, which makes handles that outlive it inert.
TweenManager* Manager() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->Get<TweenManager>() : nullptr;
}
TweenData* Data(const Tween& t) {
    TweenManager* m = Manager();
    return m ? m->Resolve(t) : nullptr;
}
} // namespace

bool Tween::IsActive() const {
    return Data(*this) != nullptr;
}
bool Tween::IsPlaying() const {
    TweenData* e = Data(*this);
    return e && e->playing && !e->complete;
}
bool Tween::IsComplete() const {
    TweenData* e = Data(*this);
    return e && e->complete;
}
bool Tween::IsSequence() const {
    TweenData* e = Data(*this);
    return e && e->kind == TweenData::Kind::Sequence;
}
bool Tween::IsNested() const {
    TweenData* e = Data(*this);
    return e && e->parent != TweenData::none;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenData* e = Data(*this);
    if (!e) return 0;
    // `elapsed` includes the delay: with delay 1, duration 2 and `elapsed` 6 the result is 5, or 1
    // within the loop after two completed loops.
    double t = std::max(0.0, e->elapsed - e->delay);
    // A finished tween reports a full loop, as subtracting its completed loops would leave 0.
    if (!includeLoops && e->duration > 0)
        t = e->complete ? e->duration : t - static_cast<double>(e->completedLoops) * e->duration;
    return static_cast<float>(t);
}
float Tween::Duration(bool includeLoops) const {
    TweenData* e = Data(*this);
    if (!e) return 0;
    if (!includeLoops) return e->duration;
    if (e->loops < 0) return std::numeric_limits<float>::infinity();
    return e->duration * static_cast<float>(std::max(e->loops, 1));
}
float Tween::ElapsedPercentage(bool includeLoops) const {
    float d = Duration(includeLoops);
    // Zero and endless durations have no ratio, so only completion decides.
    if (d <= 0 || !std::isfinite(d)) return IsComplete() ? 1.0f : 0.0f;
    return std::clamp(Elapsed(includeLoops) / d, 0.0f, 1.0f);
}
int Tween::CompletedLoops() const {
    TweenData* e = Data(*this);
    return e ? e->completedLoops : 0;
}
int Tween::Loops() const {
    TweenData* e = Data(*this);
    return e ? e->loops : 0;
}
float Tween::Delay() const {
    TweenData* e = Data(*this);
    return e ? e->delay : 0;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenData* e = Data(*this)) {
        // The Curve ease needs keys; without them it falls back to Linear.
        e->ease = ease == Ease::Curve && e->curve.keys.empty() ? Ease::Linear : ease;
        e->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetEase(const Curve& curve) {
    if (TweenData* e = Data(*this)) {
        e->curve.keys.assign(curve.keys.begin(), curve.keys.end());
        e->ease = curve.keys.empty() ? Ease::Linear : Ease::Curve;
    }
    return *this;
}

namespace {
// Gate for the settings that a running tween or its sequence's layout already relies on. A dead
// handle fails quietly; a started or nested tween logs a warning.
bool Adjustable(TweenData* e, const char* what) {
    if (!e) return false;
    if (e->parent != TweenData::none || e->started) {
        Log::Warning("Tweens: {} cannot change once a tween has started or joined a sequence", what);
        return false;
    }
    return true;
}
} // namespace

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenData* e = Data(*this);
    if (Adjustable(e, "loops")) {
        // -3 becomes -1 (endless) and 0 becomes 1.
        e->loops = loops < 0 ? -1 : std::max(loops, 1);
        e->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    TweenData* e = Data(*this);
    if (Adjustable(e, "the delay")) e->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenData* e = Data(*this)) e->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenData* e = Data(*this)) e->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetLink(const Object* object) {
    if (TweenData* e = Data(*this)) {
        // The flag tells a tween that has no link from one whose linked object is gone.
        e->linked = object != nullptr;
        e->link = object ? object->Id() : ObjectId{};
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    TweenData* e = Data(*this);
    if (Adjustable(e, "relative mode")) e->relative = relative;
    return *this;
}

Tween& Tween::From() {
    TweenData* e = Data(*this);
    if (!e || e->kind != TweenData::Kind::Value || e->started) return *this;
    TweenManager& m = *Manager();
    Vec4 current = m.ReadValue(*e);
    // The start is computed before `end` is overwritten: at 2 with a relative end of 5 it plays
    // from 7 to 2.
    e->start = e->relative ? current + e->end : e->end;
    e->end = current;
    e->startSet = true;
    // Keeps Startup from adding the start to the end again.
    e->relativeApplied = true;
    m.ApplyValue(*e, e->start);
    return *this;
}

Tween& Tween::FromValue(const Vec4& start) {
    TweenData* e = Data(*this);
    if (!e || e->kind != TweenData::Kind::Value || e->started) return *this;
    e->start = start;
    // Startup then keeps this start; a relative end is still added to it there, so start 3 and end
    // 2 finish at 5.
    e->startSet = true;
    Manager()->ApplyValue(*e, start);
    return *this;
}

Tween& Tween::SetCallbackErased(CallbackKind kind, TweenCallback&& callback) {
    TweenData* e = Data(*this);
    if (!e) return *this;
    switch (kind) {
    case CallbackKind::Start:
        e->onStart = std::move(callback);
        break;
    case CallbackKind::Update:
        e->onUpdate = std::move(callback);
        break;
    case CallbackKind::StepComplete:
        e->onStepComplete = std::move(callback);
        break;
    case CallbackKind::Complete:
        e->onComplete = std::move(callback);
        // Completion is already past, so the callback runs at once instead of waiting for a
        // restart.
        if (e->complete) Manager()->RunCallback(index, &TweenData::onComplete);
        break;
    case CallbackKind::Kill:
        e->onKill = std::move(callback);
        break;
    }
    return *this;
}

void Tween::Pause() {
    TweenData* e = Data(*this);
    if (e && e->parent == TweenData::none) e->playing = false;
}
void Tween::Play() {
    TweenData* e = Data(*this);
    if (e && e->parent == TweenData::none && !e->complete) e->playing = true;
}
void Tween::TogglePause() {
    if (IsPlaying())
        Pause();
    else
        Play();
}
void Tween::Restart(bool includeDelay) {
    if (Data(*this)) Manager()->Restart(index, includeDelay);
}
void Tween::Rewind() {
    if (Data(*this)) Manager()->Rewind(index);
}
void Tween::Goto(float time, bool andPlay) {
    TweenData* e = Data(*this);
    if (!e || e->parent != TweenData::none) return;
    TweenManager& m = *Manager();
    // The manager counts time with the delay: delay 1 and `time` 2 go to 3.
    m.GotoTime(index, static_cast<double>(e->delay) + std::max(0.0f, time), false);
    // Reaching the end may have auto-killed the tween, so the handle is resolved again before the
    // slot is written.
    if ((e = Data(*this)) != nullptr) e->playing = andPlay && !e->complete;
}
void Tween::Complete() {
    if (Data(*this)) Manager()->Complete(index);
}
void Tween::Kill(bool complete) {
    TweenData* e = Data(*this);
    if (e && e->parent == TweenData::none) Manager()->Kill(index, complete, false);
}

TweenBuilder::~TweenBuilder() {
    // A moved-from builder has generation 0, which Commit ignores.
    if (TweenManager* m = Manager()) m->Commit(*this);
}

Sequence::Sequence(const Tween& t) : Tween(t) {
    if (!t.IsSequence()) index = generation = 0;
}

namespace {
TweenData* SequenceData(const Sequence& s) {
    TweenData* e = Data(s);
    return e && e->kind == TweenData::Kind::Sequence ? e : nullptr;
}
} // namespace

Sequence& Sequence::Append(const Tween& t) {
    TweenData* s = SequenceData(*this);
    if (s && Data(t)) Manager()->AddChild(index, t.Index(), s->duration, false);
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    TweenData* s = SequenceData(*this);
    // `lastAddedStart` skips callbacks, so Join after AppendCallback still lines up with the last
    // real tween.
    if (s && Data(t)) Manager()->AddChild(index, t.Index(), s->lastAddedStart, false);
    return *this;
}
Sequence& Sequence::Insert(float time, const Tween& t) {
    if (SequenceData(*this) && Data(t)) Manager()->AddChild(index, t.Index(), std::max(0.0f, time), false);
    return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
    if (SequenceData(*this) && Data(t)) Manager()->AddChild(index, t.Index(), 0, true);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    TweenData* s = SequenceData(*this);
    // Only the length grows; the next Append starts after the gap.
    if (s && !s->started && std::isfinite(seconds) && seconds > 0) s->duration += seconds;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    TweenData* s = SequenceData(*this);
    if (s && !s->started && std::isfinite(seconds) && seconds > 0) Manager()->ShiftChildren(index, seconds);
    return *this;
}
Sequence& Sequence::InsertCallbackErased(float time, TweenCallback&& callback) {
    TweenData* s = SequenceData(*this);
    if (!s) return *this;
    TweenManager& m = *Manager();
    // A negative time means the current end.
    float at = time < 0 ? s->duration : time;
    Tween c = m.Create(TweenData::Kind::Callback);
    // The callback becomes a child tween of its own, run by Render as that child's completion.
    m.Slot(c.Index()).onComplete = std::move(callback);
    m.AddChild(index, c.Index(), at, false);
    // If AddChild refused it, the helper tween must not live on by itself, so it is killed
    // silently and the callback never runs.
    if (!c.IsNested()) m.Kill(c.Index(), false, true);
    return *this;
}

} // namespace Platform
