#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Transform;

/// What a value tween writes. Transform targets need no getter or setter of their own.
enum class TweenTarget : std::uint8_t {
    None, ///< delayed calls, sequence callbacks, sequences
    Custom,
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalScale,
    EulerAngles,
    LocalEulerAngles,
    Rotation,
    LocalRotation,
};

/// One slot of the tween pool: a tween, a sequence or a callback. Engine-internal.
struct TweenData {
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    enum class Kind : std::uint8_t { Value, Sequence, Callback };

    std::uint32_t generation = 0;
    bool alive = false;
    Kind kind = Kind::Value;
    // Timing
    float delay = 0;
    float duration = 0;
    int loops = 1; ///< -1: endless
    LoopType loopType = LoopType::Restart;
    double elapsed = 0; ///< since creation, delay included
    int completedLoops = 0;
    int lastLoop = 0;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool committed = false;
    std::uint64_t bornFrame = 0;
    // Easing
    Ease ease = defaultEase;
    float overshoot = defaultOvershoot;
    Curve curve;
    // Value
    TweenTarget target = TweenTarget::None;
    RotateMode rotateMode = RotateMode::Beyond360;
    std::uint8_t axis = 0;
    bool startSet = false;
    bool relative = false;
    bool relativeApplied = false;
    bool quaternion = false;
    Vec4 start{0}, end{0}, change{0};
    Ref<Transform> transform;
    InlineFunction<Vec4()> getter;
    InlineFunction<void(const Vec4&)> setter;
    ObjectId link;
    bool linked = false;
    // Callbacks
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
    // Sequence tree
    std::uint32_t parent = none, firstChild = none, lastChild = none, prev = none, next = none;
    float startInParent = 0;
    float lastAddedStart = 0;
    float cursor = 0; ///< sequences: the last child time rendered

    double Total() const;
};

/// The engine's tweens: a pool of slots reused without allocating, updated once per frame in
/// EngineStage::AfterUpdate. Reach it with engine.Get<TweenManager>() or TweenManager::Current();
/// make tweens with the Tweens factories.
class TweenManager final : public EngineSubsystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    /// The current engine's manager (created on first use).
    static TweenManager& Current();

    /// Reserves room for this many simultaneous tweens and sequences: once reserved, making,
    /// running and killing tweens allocates nothing (callables over 48 bytes of captures aside).
    /// Beyond it the pool grows, with one debug line.
    void SetCapacity(int tweens, int sequences);
    int Capacity() const { return static_cast<int>(slotCount); }
    /// Tweens and sequences alive (nested ones included).
    int ActiveCount() const { return aliveCount; }

    /// Kills every tween linked to `object` (or driving one of its transforms); returns how many.
    int KillLinked(const Object* object, bool complete = false);
    /// Kills every tween.
    void KillAll(bool complete = false);

    /// Advances every playing top-level tween. Called by the engine's AfterUpdate hook.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Engine-internal: used by Tween, Sequence and the Tweens factories.
    TweenData* Resolve(const Tween& t);
    Tween Create(TweenData::Kind kind);
    TweenBuilder Built(Tween t) { return TweenBuilder(t); }
    Sequence AsSequence(Tween t) { return Sequence(t.Index(), t.Generation()); }
    TweenData& Slot(std::uint32_t i) { return chunks[i / chunkSize][i % chunkSize]; }
    void Kill(std::uint32_t i, bool complete, bool silent);
    void Commit(const Tween& t);
    void GotoTime(std::uint32_t i, double elapsed, bool callbacks);
    void Restart(std::uint32_t i, bool includeDelay);
    void Rewind(std::uint32_t i);
    void Complete(std::uint32_t i);
    void AddChild(std::uint32_t sequence, std::uint32_t child, float at, bool prepend);
    void ShiftChildren(std::uint32_t sequence, float by);
    void ApplyValue(TweenData& e, const Vec4& v);
    Vec4 ReadValue(TweenData& e);
    void RunCallback(std::uint32_t i, TweenCallback TweenData::*which);

private:
    static constexpr std::uint32_t chunkSize = 256;
    void Grow(std::uint32_t toSlots);
    void Flush();
    bool LinkDead(const TweenData& e) const;
    /// Renders slot `i` at `elapsed`. Returns false when the tween was killed meanwhile.
    bool Render(std::uint32_t i, double elapsed, bool callbacks, bool backward);
    void Startup(TweenData& e);
    void RenderValue(TweenData& e, int loop, double local);
    bool RenderChildren(std::uint32_t i, float time, bool callbacks);
    void RewindChildren(std::uint32_t i);

    Engine& engine;
    std::vector<std::unique_ptr<TweenData[]>> chunks;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> dead;
    std::vector<std::uint32_t> childScratch; ///< the children a sequence renders, nested sequences above
    int aliveCount = 0;
    int depth = 0; ///< update passes and callbacks running: slots are not recycled meanwhile
    std::uint64_t frame = 0;
    HookHandle inputHook, updateHook;
    TweenManager* previous = nullptr;
};

} // namespace Platform
