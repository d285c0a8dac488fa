#include "run/flow/BackKeyPause.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"

namespace Gravik::Games {

GRAVIK_REGISTER(BackKeyPause)

void BackKeyPause::Awake() {
    if (Platform::GameObject* o = overlay.Get()) o->SetActive(false);
}

void BackKeyPause::Pause() {
    if (paused) return;
    paused = true;
    timeScaleBefore = Platform::Time::TimeScale();
    Platform::Time::SetTimeScale(0);
    Platform::AudioListener::SetPause(true);
    if (!holdingInput) {
        Platform::Engine::Current().Get<Platform::InputSystem>().HoldForOverlay();
        holdingInput = true;
    }
    if (Platform::GameObject* o = overlay.Get()) o->SetActive(true);
    Platform::Log::Message("Paused: tap to go on, back again to leave");
}

void BackKeyPause::Resume() {
    if (Unpause()) Platform::Log::Message("Resumed");
}

bool BackKeyPause::Unpause() {
    if (!paused) return false;
    paused = false;
    Platform::Time::SetTimeScale(timeScaleBefore);
    Platform::AudioListener::SetPause(false);
    if (Platform::GameObject* o = overlay.Get()) o->SetActive(false);
    return true;
}

void BackKeyPause::ReleaseInput() {
    if (!holdingInput) return;
    holdingInput = false;
    Platform::Engine::Current().Get<Platform::InputSystem>().ReleaseFromOverlay();
}

void BackKeyPause::Leave() {
    Platform::Log::Message("Leaving the game; the progress is kept");
    Platform::Engine::Current().RequestQuit();
}

void BackKeyPause::Update() {
    Platform::Engine& engine = Platform::Engine::Current();
    const Platform::InputSystem& input = engine.Get<Platform::InputSystem>();
    // The tap that went on was seen as the pause's by everyone in its frame; the game has the
    // input back from the next one (and never follows that finger, which went down held).
    if (!paused && holdingInput && engine.TimeData().frameCount > releaseAfterFrame) ReleaseInput();
    // Paused under a full-screen ad (the game went to the background meanwhile), the time the ad
    // gives back when it closes is the pause's to give back: the game stays still until the tap.
    if (paused && Platform::Time::TimeScale() != 0) {
        timeScaleBefore = Platform::Time::TimeScale();
        Platform::Time::SetTimeScale(0);
    }
    // A full-screen ad takes every input, the back key included.
    if (input.OverlayHolds() > (holdingInput ? 1 : 0)) return;
    const int presses = input.BackKeyPresses();
    if (!paused) {
        if (presses == 0) return;
        Pause();
        if (presses > 1) Leave();
        return;
    }
    if (presses > 0) {
        Leave();
        return;
    }
    for (const Platform::Touch& touch : input.Touches())
        if (touch.phase == Platform::TouchPhase::Began) {
            Resume();
            releaseAfterFrame = engine.TimeData().frameCount;
            return;
        }
}

void BackKeyPause::OnApplicationPause(bool pause) {
    // Back in front, the pause screen waits for the player's tap.
    if (pause && IsActiveAndEnabled()) Pause();
}

void BackKeyPause::OnDisable() {
    // The game never stays frozen behind a pause nobody can lift. Quietly: this is no player going
    // on (the game is being left, or the pause switched off), so nothing says "Resumed".
    Unpause();
    ReleaseInput();
}

} // namespace Gravik::Games
