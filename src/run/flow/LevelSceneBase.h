#pragma once

#include <memory>

#include "core/EventBus.h"
#include "core/StateMachineLite.h"
#include "game/LevelScene.h"
#include "platform/engine/Reflect.h"

namespace Gravik::Levels {

/// The main component of every level: runs it through its phases (Load, Intro, Play, Outro, End,
/// Unload) on a lite state machine ticked by the frame loop. Each phase moment calls its hook on
/// this component first, then invokes the event of the same name + "EventBusAction" on the event
/// bus, so the concrete level reacts before any subscriber. Also holds the pause flag (which only
/// changes what Play does per tick) and the outcome of the run.
class LevelSceneBase : public NimbGame::Levels::LevelScenes::LevelSceneOf<LevelSceneBase> {
    GRAVIK_OBJECT(LevelSceneBase, NimbGame::Levels::LevelScenes::LevelSceneOf<LevelSceneBase>)

public:
    enum class States { Load = 0, Intro = 1, Play = 2, Outro = 3, End = 4, Unload = 5 };
    enum class EndTypes { Undefined = 0, Win = 1, Lose = 2 };

    using EventBusAction = BrelkTools::Core::DesignPatterns::EventBusAction<>;
    class OnLoadStartEventBusAction : public EventBusAction {};
    class OnLoadEndEventBusAction : public EventBusAction {};
    class OnIntroStartEventBusAction : public EventBusAction {};
    class OnIntroUpdateEventBusAction : public EventBusAction {};
    class OnIntroFixedUpdateEventBusAction : public EventBusAction {};
    class OnIntroLateUpdateEventBusAction : public EventBusAction {};
    class OnIntroEndEventBusAction : public EventBusAction {};
    class OnPlayStartEventBusAction : public EventBusAction {};
    class OnPlayUpdateEventBusAction : public EventBusAction {};
    class OnPlayFixedUpdateEventBusAction : public EventBusAction {};
    class OnPlayLateUpdateEventBusAction : public EventBusAction {};
    class OnPlayEndEventBusAction : public EventBusAction {};
    class OnOutroStartEventBusAction : public EventBusAction {};
    class OnOutroEndEventBusAction : public EventBusAction {};
    class OnEndStartEventBusAction : public EventBusAction {};
    class OnEndEndEventBusAction : public EventBusAction {};
    class OnUnloadStartEventBusAction : public EventBusAction {};
    class OnUnloadEndEventBusAction : public EventBusAction {};
    class OnPauseStartEventBusAction : public EventBusAction {};
    class OnPauseUpdateEventBusAction : public EventBusAction {};
    class OnPauseEndEventBusAction : public EventBusAction {};

    /// The current phase; Load before the first frame.
    States State() const;
    EndTypes EndType() const { return endType; }
    bool IsPaused() const { return _isPaused; }
    /// Pausing (from unpaused) runs OnPauseStart and its event, unpausing OnPauseEnd and its
    /// event; setting the current value raises nothing.
    void SetIsPaused(bool value);
    void Pause() { SetIsPaused(true); }
    void Unpause() { SetIsPaused(false); }

    /// Whether a level goes from Load to Intro by itself once it is ready (true at start).
    static bool AutoLoading() { return autoLoading; }
    /// Seconds of the intro's camera blend: 0 with auto loading, 0.5 without.
    static float IntroCameraTransitionDuration() { return introCameraTransitionDuration; }
    /// Sets auto loading for the levels that load from now on, and the intro blend to match.
    static void SetAutoLoading(bool value);

    /// The level whose phase event is being raised now (null outside a phase event). The phase
    /// events go through one bus shared by every level alive, and two levels exist during a
    /// transition: gameplay objects answer only their own level's events.
    static LevelSceneBase* Raising() { return raising; }
    /// True when `level` raises the current phase event, or when the event does not come from a
    /// level at all (a test or a tool invoking the bus itself).
    static bool RaisedBy(const LevelSceneBase* level) { return !raising || raising == level; }
    /// Runs `invoke` with Raising() reading `from` (nested events restore the outer level).
    template <class F> static void RaiseFrom(LevelSceneBase* from, F&& invoke) {
        LevelSceneBase* outer = raising;
        raising = from;
        invoke();
        raising = outer;
    }

    /// Moves the level to Intro (a level waiting in Load without auto loading).
    void GoToIntro() { SetState(States::Intro); }

    /// Test hooks: end as won or lost (to Outro), pause and unpause.
    void DebugEndWin();
    void DebugEndLose();
    void DebugPauseGame() { Pause(); }
    void DebugUnPauseGame() { Unpause(); }

    void OnDestroy() override;

    /// The per-state methods the phase machine finds by name.
    static void DeclareStateMethods(NimbKit::StateMethods<LevelSceneBase>& methods);

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    /// Creates the phase machine in Load (OnLoadStart and its event run inside).
    void OnLoad() override;
    /// Moves to Intro when auto loading is on.
    void OnLoaded() override;

    /// A phase change; nothing when `value` is current. During the left phase's end hooks,
    /// State() already reads `value`. Ignored (with a warning) before the first frame.
    void SetState(States value);
    void SetEndType(EndTypes value) { endType = value; }

    virtual void OnLoadStart() {}
    virtual void OnLoadEnd() {}
    virtual void OnIntroStart() {}
    virtual void OnIntroUpdate() {}
    virtual void OnIntroFixedUpdate() {}
    virtual void OnIntroLateUpdate() {}
    virtual void OnIntroEnd() {}
    virtual void OnPlayStart() {}
    virtual void OnPlayUpdate() {}
    virtual void OnPlayFixedUpdate() {}
    virtual void OnPlayLateUpdate() {}
    virtual void OnPlayEnd() {}
    virtual void OnOutroStart() {}
    virtual void OnOutroEnd() {}
    virtual void OnEndStart() {}
    virtual void OnEndEnd() {}
    virtual void OnUnloadStart() {}
    virtual void OnUnloadEnd() {}
    virtual void OnPauseStart() {}
    virtual void OnPauseUpdate() {}
    virtual void OnPauseEnd() {}

private:
    void LogPhase(States state) const;

    void Load_Start();
    void Load_End();
    void Intro_Start();
    void Intro_Update();
    void Intro_FixedUpdate();
    void Intro_LateUpdate();
    void Intro_End();
    void Play_Start();
    void Play_Update();
    void Play_FixedUpdate();
    void Play_LateUpdate();
    void Play_End();
    void Outro_Start();
    void Outro_End();
    void End_Start();
    void End_End();
    void Unload_Start();
    void Unload_End();

    std::unique_ptr<NimbKit::DesignPatterns::StateMachineLite<States>> stateMachine;
    // The phase while the machine is being built (its first state runs inside its constructor).
    States constructing = States::Load;
    EndTypes endType = EndTypes::Undefined;
    bool _isPaused = false;
    static inline bool autoLoading = true;
    static inline LevelSceneBase* raising = nullptr;
    static inline float introCameraTransitionDuration = 0;
};

/// A level scene type T with one static instance: the T that woke last, empty once that
/// component is destroyed. Gameplay reaches the running level through it.
template <class T> class LevelSceneBaseOf : public LevelSceneBase {
public:
    static T* Instance() { return instance.Get(); }
    /// The level whose tree holds `object`, else the running one: two levels stand during an
    /// in-place transition, and each object answers only its own.
    static T* Holding(const Platform::GameObject& object) {
        if (T* own = object.GetComponentInParent<T>(true)) return own;
        return Instance();
    }

    void Awake() override {
        LevelSceneBase::Awake();
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        LevelSceneBase::OnDestroy();
        if (instance.Get() == this) instance.Reset();
    }

private:
    static inline Platform::Ref<T> instance;
};

} // namespace Gravik::Levels

GRAVIK_ENUM_NAMES(Gravik::Levels::LevelSceneBase::States,
                  {Gravik::Levels::LevelSceneBase::States::Load, "Load"},
                  {Gravik::Levels::LevelSceneBase::States::Intro, "Intro"},
                  {Gravik::Levels::LevelSceneBase::States::Play, "Play"},
                  {Gravik::Levels::LevelSceneBase::States::Outro, "Outro"},
                  {Gravik::Levels::LevelSceneBase::States::End, "End"},
                  {Gravik::Levels::LevelSceneBase::States::Unload, "Unload"});
GRAVIK_ENUM_NAMES(Gravik::Levels::LevelSceneBase::EndTypes,
                  {Gravik::Levels::LevelSceneBase::EndTypes::Undefined, "Undefined"},
                  {Gravik::Levels::LevelSceneBase::EndTypes::Win, "Win"},
                  {Gravik::Levels::LevelSceneBase::EndTypes::Lose, "Lose"});
