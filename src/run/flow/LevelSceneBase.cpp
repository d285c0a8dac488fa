/*
 * Runs a level through its phases: Load, Intro, Play, Outro, End and Unload. A state machine,
 * created in OnLoad, calls the phase methods declared here by name; each one runs the level's own
 * virtual-style hook first and then raises the matching event on the global bus. Phase changes go
 * through SetState, and the pause flag changes what the Play updates do without leaving the phase.
 */
#include "run/flow/LevelSceneBase.h"

#include "game/LevelDataScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelSceneBase)

using BrelkTools::Core::DesignPatterns::EventBus;
using Platform::Log;

namespace {
// The event type picks the bus at compile time; RaiseFrom receives the level together with the
// call that invokes it.
template <class E> void Raise(LevelSceneBase* from) {
    LevelSceneBase::RaiseFrom(from, [] { EventBus::Get<E>().Invoke(); });
}
} // namespace

// Until the machine exists, the answer comes from `constructing`.
LevelSceneBase::States LevelSceneBase::State() const {
    return stateMachine ? stateMachine->State() : constructing;
}

void LevelSceneBase::SetState(States value) {
    if (!stateMachine) {
        Log::Warning("Level {}: cannot go to {} before the level's first frame", GetGameObject().Name(),
                     Platform::EnumToString(value));
        // The request is dropped, not kept for later, so the caller has to ask again once OnLoad
        // has run.
        return;
    }
    stateMachine->SetState(value);
}

void LevelSceneBase::SetIsPaused(bool value) {
    // Setting the value it already has raises nothing, so start and end events come only on a real
    // change.
    if (value != _isPaused) {
        if (value) {
            OnPauseStart();
            Raise<OnPauseStartEventBusAction>(this);
        } else {
            OnPauseEnd();
            Raise<OnPauseEndEventBusAction>(this);
        }
    }
    // Written last: while the hook and the bus listeners above run, `_isPaused` still holds the
    // old value.
    _isPaused = value;
}

void LevelSceneBase::SetAutoLoading(bool value) {
    autoLoading = value;
    // This replaces whatever duration was set before: 0 for a level that starts by itself, half a
    // second otherwise.
    introCameraTransitionDuration = value ? 0.0f : 0.5f;
}

void LevelSceneBase::DebugEndWin() {
    // The result is set before the phase changes, so whatever runs at the start of Outro can
    // already read it.
    endType = EndTypes::Win;
    SetState(States::Outro);
}

void LevelSceneBase::DebugEndLose() {
    endType = EndTypes::Lose;
    SetState(States::Outro);
}

void LevelSceneBase::OnLoad() {
    Base::OnLoad();
    // A second OnLoad keeps the running machine and its current phase.
    if (stateMachine) return;
    // `stateMachine` stays null until the constructor below has returned, so State() called from
    // inside it reads Load from here.
    constructing = States::Load;
    stateMachine = std::make_unique<NimbKit::DesignPatterns::StateMachineLite<States>>(this, States::Load);
}

void LevelSceneBase::OnLoaded() {
    Base::OnLoaded();
    // Without auto loading the level stays in Load until something else moves it on.
    if (autoLoading) GoToIntro();
}

void LevelSceneBase::OnDestroy() {
    Base::OnDestroy();
    // Stopped without running the current phase's end: a level is destroyed in Unload.
    if (stateMachine) stateMachine->Destroy();
}

void LevelSceneBase::LogPhase(States state) const {
    std::string_view level;
    // The cast gives null both for missing data and for data of another kind; the name then comes
    // from the object's scene, or stays empty if there is none.
    if (auto* data = dynamic_cast<NimbGame::Levels::LevelScenes::LevelDataScene*>(GetLevelData()))
        level = data->SceneName();
    else if (Platform::Scene* scene = GetGameObject().GetScene())
        level = scene->Name();
    Log::Message("Level phase {} ({})", Platform::EnumToString(state), level);
}

// Load, Outro, End and Unload declare only a start and an end; per-frame methods exist for Intro
// and Play alone. A new phase method needs its own entry here.
void LevelSceneBase::DeclareStateMethods(NimbKit::StateMethods<LevelSceneBase>& methods) {
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Load_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Load_End);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Intro_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Intro_Update);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Intro_FixedUpdate);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Intro_LateUpdate);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Intro_End);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Play_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Play_Update);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Play_FixedUpdate);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Play_LateUpdate);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Play_End);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Outro_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Outro_End);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, End_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, End_End);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Unload_Start);
    GRAVIK_STATE_METHOD(methods, LevelSceneBase, Unload_End);
}

// The order is the same in every start method: log, own hook, then bus, so outside listeners find
// the level's own work for the phase done.
void LevelSceneBase::Load_Start() {
    LogPhase(States::Load);
    OnLoadStart();
    Raise<OnLoadStartEventBusAction>(this);
}
void LevelSceneBase::Load_End() {
    OnLoadEnd();
    Raise<OnLoadEndEventBusAction>(this);
}

void LevelSceneBase::Intro_Start() {
    LogPhase(States::Intro);
    OnIntroStart();
    Raise<OnIntroStartEventBusAction>(this);
}
// The Intro updates don't look at `_isPaused`; only the Play ones do.
void LevelSceneBase::Intro_Update() {
    OnIntroUpdate();
    Raise<OnIntroUpdateEventBusAction>(this);
}
void LevelSceneBase::Intro_FixedUpdate() {
    OnIntroFixedUpdate();
    Raise<OnIntroFixedUpdateEventBusAction>(this);
}
void LevelSceneBase::Intro_LateUpdate() {
    OnIntroLateUpdate();
    Raise<OnIntroLateUpdateEventBusAction>(this);
}
void LevelSceneBase::Intro_End() {
    OnIntroEnd();
    Raise<OnIntroEndEventBusAction>(this);
}

void LevelSceneBase::Play_Start() {
    LogPhase(States::Play);
    OnPlayStart();
    Raise<OnPlayStartEventBusAction>(this);
}
void LevelSceneBase::Play_Update() {
    // A paused frame runs the pause update in place of the play update, never both.
    if (_isPaused) {
        OnPauseUpdate();
        Raise<OnPauseUpdateEventBusAction>(this);
        return;
    }
    OnPlayUpdate();
    Raise<OnPlayUpdateEventBusAction>(this);
}
void LevelSceneBase::Play_FixedUpdate() {
    // Pause has no fixed or late counterpart, so these steps are simply skipped while it lasts.
    if (_isPaused) return;
    OnPlayFixedUpdate();
    Raise<OnPlayFixedUpdateEventBusAction>(this);
}
void LevelSceneBase::Play_LateUpdate() {
    if (_isPaused) return;
    OnPlayLateUpdate();
    Raise<OnPlayLateUpdateEventBusAction>(this);
}
void LevelSceneBase::Play_End() {
    OnPlayEnd();
    Raise<OnPlayEndEventBusAction>(this);
}

void LevelSceneBase::Outro_Start() {
    LogPhase(States::Outro);
    OnOutroStart();
    Raise<OnOutroStartEventBusAction>(this);
}
void LevelSceneBase::Outro_End() {
    OnOutroEnd();
    Raise<OnOutroEndEventBusAction>(this);
}

void LevelSceneBase::End_Start() {
    LogPhase(States::End);
    OnEndStart();
    Raise<OnEndStartEventBusAction>(this);
}
void LevelSceneBase::End_End() {
    OnEndEnd();
    Raise<OnEndEndEventBusAction>(this);
}

// Listeners of this event act as a level ends, the interstitial request among them.
void LevelSceneBase::Unload_Start() {
    LogPhase(States::Unload);
    OnUnloadStart();
    Raise<OnUnloadStartEventBusAction>(this);
}
void LevelSceneBase::Unload_End() {
    OnUnloadEnd();
    Raise<OnUnloadEndEventBusAction>(this);
}

} // namespace Gravik::Levels
