#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "presentation/Clock.h"
#include "presentation/NimbTime.h"

namespace NimbTimes::Timelines {

/// State of a subject at one clock time. T is the concrete snapshot (derived from Snapshot<T>).
template <class T> class Snapshot {
public:
    virtual ~Snapshot() = default;

    /// The clock time at which it was taken.
    float Time() const { return time; }
    void SetTime(float value) { time = value; }

    /// This snapshot blended toward `to` at clock time `at`.
    virtual T LerpTo(const T& to, float at) const = 0;
    /// `from` blended toward this snapshot at clock time `at`.
    virtual T LerpFrom(const T& from, float at) const = 0;

    /// Where `at` lies between the two snapshots' times, clamped to 0..1 (0 when they coincide).
    static float FromToPercent(const T& from, const T& to, float at) {
        float span = to.Time() - from.Time();
        if (span == 0) return 0;
        return Platform::Math::Clamp01((at - from.Time()) / span);
    }

protected:
    float time = 0;
};

enum class Modes { Idle = 0, Record = 1, Play = 2 };

/// Records snapshots of a subject along a clock and plays them back. A concrete timeline takes a
/// snapshot in Record(time) (adding it to `snapshots`) and applies one in Play(snapshot).
/// Modes change Idle ⇄ Record and Idle ⇄ Play only; other requests are ignored.
template <class T> class Timeline : public Platform::Behaviour {
public:
    std::string clockName;
    float recordEvery = 0.25f;
    float recordNextSnapshot = -std::numeric_limits<float>::infinity();
    Modes mode = Modes::Idle;
    std::vector<T> snapshots;

    Modes Mode() const { return mode; }

    void Start() override { clock = NimbTime::GetClock(clockName); }
    void Update() override {
        Clock& c = FollowedClock();
        if (mode == Modes::Play) {
            if (std::optional<T> s = GetSnapshotAt(c.Current())) Play(*s);
        } else if (mode == Modes::Record && c.Current() >= recordNextSnapshot) {
            recordNextSnapshot = c.Current() + recordEvery;
            Record(c.Current());
        }
    }

    /// From Idle: records now and then every `recordEvery`; earlier snapshots are kept.
    void StartRecord() {
        if (mode != Modes::Idle) return;
        mode = Modes::Record;
        float now = FollowedClock().Current();
        recordNextSnapshot = now + recordEvery;
        Record(now);
    }
    /// From Record: takes a final snapshot, then orders the snapshots by time (stable).
    void StopRecord() {
        if (mode != Modes::Record) return;
        mode = Modes::Idle;
        float now = FollowedClock().Current();
        recordNextSnapshot = now + recordEvery;
        Record(now);
        std::stable_sort(snapshots.begin(), snapshots.end(),
                         [](const T& a, const T& b) { return a.Time() < b.Time(); });
    }
    void StartPlay() {
        if (mode == Modes::Idle) mode = Modes::Play;
    }
    void StopPlay() {
        if (mode == Modes::Play) mode = Modes::Idle;
    }

    /// The state at clock time `t`: none without snapshots; the first or last one outside their
    /// span; otherwise a blend of the two snapshots around `t`, found from an estimate of its
    /// index (clamped to the list) by a forward or a backward search.
    std::optional<T> GetSnapshotAt(float t) const {
        if (snapshots.empty()) return std::nullopt;
        const T& first = snapshots.front();
        const T& last = snapshots.back();
        if (t <= first.Time()) return first;
        if (t >= last.Time()) return last;
        const std::size_t count = snapshots.size();
        std::size_t i = 0;
        if (recordEvery > 0) {
            float estimate = std::floor((t - first.Time()) / recordEvery);
            i = estimate >= static_cast<float>(count - 1) ? count - 1 : static_cast<std::size_t>(estimate);
        }
        if (snapshots[i].Time() <= t) {
            for (std::size_t j = i + 1; j < count; ++j)
                if (t <= snapshots[j].Time()) return snapshots[j].LerpFrom(snapshots[j - 1], t);
            return last;
        }
        for (std::size_t k = i; k-- > 0;)
            if (snapshots[k].Time() <= t) return snapshots[k].LerpTo(snapshots[k + 1], t);
        return first;
    }

    /// Takes a snapshot of the subject at clock time `time` and adds it to `snapshots`.
    virtual void Record(float time) = 0;
    /// Applies `snapshot` to the subject.
    virtual void Play(const T& snapshot) = 0;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("clockName", clockName);
        v("recordEvery", recordEvery);
        v("mode", mode);
    }

protected:
    Timeline() = default;
    Clock& FollowedClock() {
        if (!clock) clock = NimbTime::GetClock(clockName);
        return *clock;
    }

private:
    std::shared_ptr<Clock> clock;
};

} // namespace NimbTimes::Timelines

GRAVIK_ENUM_NAMES(NimbTimes::Timelines::Modes, {NimbTimes::Timelines::Modes::Idle, "Idle"},
                  {NimbTimes::Timelines::Modes::Record, "Record"},
                  {NimbTimes::Timelines::Modes::Play, "Play"});
