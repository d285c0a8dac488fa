#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/SingletonAutoLoad.h"
#include "platform/engine/Event.h"
#include "presentation/Clock.h"

/// The game's own clock: frame numbers, time and step of every frame and physics step, recorded
/// before any other component runs. Gameplay reads time from here. Made by the start-up scan and
/// kept for the whole run; it never changes the engine's time scale.
///
/// Frame numbers count from 0: `Frame()` reads 0 during the first frame after NimbTime woke, 1
/// during the second, and so on (likewise `FrameFixed()` per physics step).
class NimbTime final : public NimbKit::DesignPatterns::SingletonAutoLoad<NimbTime> {
    GRAVIK_OBJECT(NimbTime, NimbKit::DesignPatterns::SingletonAutoLoad<NimbTime>)

public:
    static constexpr int executionOrder = NimbKit::ExecutionOrders::nimbTime;

    static int Frame() { return frame; }
    static int FrameFixed() { return frameFixed; }
    /// Sum of all frame steps, seconds.
    static float Current() { return current; }
    /// Step of the current frame (the engine's scaled frame step).
    static float Delta() { return delta; }
    static float CurrentFixed() { return currentFixed; }
    /// The current physics step.
    static float DeltaFixed() { return deltaFixed; }

    /// The clock of that name (the empty name included), made with scale 1 and following both
    /// frames and physics steps on first request. Clocks live as long as NimbTime.
    static std::shared_ptr<NimbTimes::Clock> GetClock(const std::string& name);
    /// True on every `each`-th frame with phase `on`: (each − on + Frame()) is a multiple of
    /// `each`. An `each` of 0 or less is read as 1 (every frame), with one warning per run.
    static bool FrameSkip(int on, int each);
    /// The same on FrameFixed().
    static bool FrameSkipFixed(int on, int each);

    /// Raised every frame with Delta(), after NimbTime's own fields; clocks tick from it in
    /// creation order.
    static inline Platform::Event<float> OnUpdateClock;
    /// Raised every physics step with DeltaFixed().
    static inline Platform::Event<float> OnFixedUpdateClock;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    static bool Skip(int counter, int on, int each);

    static inline int frame = -1;
    static inline int frameFixed = -1;
    static inline float current = 0;
    static inline float delta = 0;
    static inline float currentFixed = 0;
    static inline float deltaFixed = 0;

    std::unordered_map<std::string, std::shared_ptr<NimbTimes::Clock>> clocks;
    bool firstFrame = true;
    bool firstFixed = true;
};
