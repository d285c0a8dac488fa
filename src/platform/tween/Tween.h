#pragma once

#include <cstdint>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"

namespace Platform {

/// How a looping tween starts each new loop.
enum class LoopType : std::uint8_t {
    Restart,     ///< jump back to the start value
    Yoyo,        ///< play backwards, then forwards again
    Incremental, ///< continue from where the last loop ended (start and end move by their difference)
};

/// How Euler-angle rotation tweens interpolate.
enum class RotateMode : std::uint8_t {
    Beyond360, ///< the Euler values themselves: (0,0,0) to (0,720,0) turns twice
    Fast,      ///< each angle takes its shortest way (never more than 180 degrees)
};

using TweenCallback = InlineFunction<void()>;

/// Handle to a running tween or sequence, owned by the engine's TweenManager. Copies are cheap
/// and all name the same tween. A handle of a killed (or completed and auto-killed) tween is
/// inert: every call on it does nothing and the queries return their empty values.
///
/// Timing: a tween created during a frame starts advancing on the next tween update (once per
/// frame, after Update); one created between frames advances in the next frame. Start values are
/// read when the tween starts (after its delay) unless From set them at creation.
class Tween {
public:
    Tween() = default;

    /// False once killed (or never set). Completed tweens that auto-kill are killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    /// Inside a sequence: driven by it, not by the manager.
    bool IsNested() const;
    /// Time since start (after the delay) including completed loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    /// One loop, or all of them (infinite for endless loops); the delay is not included.
    float Duration(bool includeLoops = true) const;
    /// Elapsed over duration, 0..1, for the current loop or all of them.
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;

    // Settings: return this handle for chaining. Calls on a tween nested in a sequence change
    // that tween only where the sequence allows it (ease, callbacks).
    Tween& SetEase(Ease ease, float overshoot = defaultOvershoot);
    /// Eases by a key-framed curve over its time span (copied into the tween's slot).
    Tween& SetEase(const Curve& curve);
    /// `loops` -1 loops forever; 0 and 1 play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    /// Advance on unscaled (real) time instead of scaled time.
    Tween& SetUnscaledTime(bool unscaled = true);
    /// With false, a completed tween stays (for Restart / Goto) until killed.
    Tween& SetAutoKill(bool autoKill);
    /// Kills the tween, without callbacks, once `object` is destroyed.
    Tween& SetLink(const Object* object);
    Tween& SetLink(const Object& object) { return SetLink(&object); }
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Plays from the given end value to the current value; the start is applied at once.
    Tween& From();
    /// Plays from `start` to the end value; the start is applied at once.
    Tween& From(float start) { return FromValue(Vec4(start, 0, 0, 0)); }
    Tween& From(Vec2 start) { return FromValue(Vec4(start, 0, 0)); }
    Tween& From(Vec3 start) { return FromValue(Vec4(start, 0)); }
    Tween& From(Vec4 start) { return FromValue(start); }
    Tween& From(Color start) { return FromValue(start.ToVec4()); }
    Tween& From(Quat start) { return FromValue(Vec4(start.x, start.y, start.z, start.w)); }

    enum class CallbackKind : std::uint8_t { Start, Update, StepComplete, Complete, Kill };
    /// When the tween starts (after its delay); every update; at the end of each loop; at the
    /// end; when killed (not when its link dies). Callables with up to 48 bytes of captures are
    /// stored without allocating. A completion attached to an already completed tween runs now.
    template <class F> Tween& OnStart(F&& f) { return SetCallback(CallbackKind::Start, std::forward<F>(f)); }
    template <class F> Tween& OnUpdate(F&& f) {
        return SetCallback(CallbackKind::Update, std::forward<F>(f));
    }
    template <class F> Tween& OnStepComplete(F&& f) {
        return SetCallback(CallbackKind::StepComplete, std::forward<F>(f));
    }
    template <class F> Tween& OnComplete(F&& f) {
        return SetCallback(CallbackKind::Complete, std::forward<F>(f));
    }
    template <class F> Tween& OnKill(F&& f) { return SetCallback(CallbackKind::Kill, std::forward<F>(f)); }

    // Control. Ignored on tweens nested in a sequence, Kill included (control the sequence
    // instead; a nested tween still dies with its link or its target, see Tweens::Kill).
    void Pause();
    void Play();
    void TogglePause();
    /// Back to the start (before the delay unless `includeDelay` is false) and playing.
    void Restart(bool includeDelay = true);
    /// Back to the start values, paused.
    void Rewind();
    /// Jumps to `time` (seconds after the delay, loops included) without start, step or update
    /// callbacks; reaching the end completes it.
    void Goto(float time, bool andPlay = false);
    /// Jumps to the end and completes (endless loops: ignored).
    void Complete();
    /// Stops for good; with `complete`, jumps to the end and completes first.
    void Kill(bool complete = false);

    std::uint32_t Index() const { return index; }
    std::uint32_t Generation() const { return generation; }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index == b.index && a.generation == b.generation;
    }

protected:
    friend class TweenManager;
    Tween(std::uint32_t i, std::uint32_t g) : index(i), generation(g) {}
    template <class F> Tween& SetCallback(CallbackKind kind, F&& f) {
        return SetCallbackErased(kind, TweenCallback(std::forward<F>(f)));
    }
    Tween& SetCallbackErased(CallbackKind kind, TweenCallback&& callback);
    Tween& FromValue(const Vec4& start);

    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

/// A tween as returned by the factories. At the end of the statement that made it, a tween of
/// zero duration with no delay completes at once (end value, completion callback), unless it was
/// put into a sequence in that statement.
class TweenBuilder : public Tween {
public:
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;
    /// The moved-from builder no longer commits.
    TweenBuilder(TweenBuilder&& o) noexcept : Tween(o) { o.index = o.generation = 0; }
    ~TweenBuilder();

private:
    friend class TweenManager;
    explicit TweenBuilder(Tween t) : Tween(t) {}
};

/// A timeline of tweens, intervals and callbacks, played as one tween. Children keep their own
/// eases and callbacks; the sequence's completion runs once, after all of them. Children are
/// added before the sequence first updates; they must not loop forever (such a child plays once).
class Sequence : public Tween {
public:
    Sequence() = default;
    /// The same handle seen as a sequence (empty when it is not one).
    Sequence(const Tween& t);

    /// At the end of the sequence.
    Sequence& Append(const Tween& t);
    /// At the start time of the last tween added.
    Sequence& Join(const Tween& t);
    /// At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& t);
    /// At the start, moving everything else later by its length.
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    template <class F> Sequence& AppendCallback(F&& f) {
        return InsertCallbackErased(-1, TweenCallback(std::forward<F>(f)));
    }
    template <class F> Sequence& InsertCallback(float time, F&& f) {
        return InsertCallbackErased(time < 0 ? 0 : time, TweenCallback(std::forward<F>(f)));
    }

private:
    friend class TweenManager;
    Sequence(std::uint32_t i, std::uint32_t g) : Tween(i, g) {}
    Sequence& InsertCallbackErased(float time, TweenCallback&& callback);
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::LoopType, {Platform::LoopType::Restart, "Restart"},
                  {Platform::LoopType::Yoyo, "Yoyo"}, {Platform::LoopType::Incremental, "Incremental"});
GRAVIK_ENUM_NAMES(Platform::RotateMode, {Platform::RotateMode::Beyond360, "Beyond360"},
                  {Platform::RotateMode::Fast, "Fast"});
