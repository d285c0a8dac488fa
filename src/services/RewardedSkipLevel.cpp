/*
 * Runs a timed offer to skip a lost level, driven by calls bound in scene data. Enabling the
 * component opens the offer and sets its deadline; a started video lifts that time limit, and an
 * answer, a result or disabling closes the offer. Pending derives its answer from these flags and
 * the clock, so no timer has to be cancelled.
 */
#include "services/RewardedSkipLevel.h"

#include "game/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "services/Advertisement.h"

namespace Gravik::Games {

using namespace Platform;

GRAVIK_REGISTER(RewardedSkipLevel, "Gravik.Games.RewardedSkipLevel")

namespace {
// The constant exists for its initialiser, which registers the scene calls during static
// initialisation.
const bool sceneMethods = [] {
    SceneMethods::Register<RewardedSkipLevel>("Decline", [](RewardedSkipLevel& o) { o.Decline(); });
    SceneMethods::Register<RewardedSkipLevel>("Watching", [](RewardedSkipLevel& o) { o.Watching(); });
    SceneMethods::Register<RewardedSkipLevel, bool>("Rewarded",
                                                    [](RewardedSkipLevel& o, bool r) { o.Rewarded(r); });
    return true;
}();
} // namespace

void RewardedSkipLevel::OnEnable() {
    Behaviour::OnEnable();
    const auto* ads = BrelkTools::PlimoManager::Advertisement::Instance();
    // Nothing to watch, nothing to wait for: the level goes on as it would without the offer.
    open = ads && (ads->IsRewardedVideoAvailable() || ads->DebugNoAds());
    watching = false;
    granted = false;
    // Enabled at 10 with offerSeconds 3, the deadline is 13: Pending holds at 12.9 and ends at 13,
    // unless a video is being watched.
    deadline = Time::Now() + offerSeconds;
}

void RewardedSkipLevel::OnDisable() {
    Behaviour::OnDisable();
    open = false;
    watching = false;
}

void RewardedSkipLevel::Decline() {
    open = false;
    watching = false;
}

void RewardedSkipLevel::Watching() {
    // A click with no video to show brings no result back: nothing to wait for.
    const auto* ads = BrelkTools::PlimoManager::Advertisement::Instance();
    if (open && ads && (ads->IsRewardedVideoAvailable() || ads->DebugNoAds())) watching = true;
}

void RewardedSkipLevel::Rewarded(bool rewarded) {
    // Read before the flag is cleared, since the test below needs the earlier state. A second
    // result finds the offer closed and grants nothing.
    const bool wasOpen = open;
    open = false;
    watching = false;
    if (!rewarded || !wasOpen || granted) return;
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    if (!game) {
        Log::Error("RewardedSkipLevel: no game to advance");
        return;
    }
    granted = true;
    ++skips;
    game->GetPlayerProgress().IncrementLevel(1);
    // A failed save is only logged: the level stays advanced in memory and the skip stays counted.
    if (!game->GetPlayerProgress().Save()) Log::Error("RewardedSkipLevel: the progress was not saved");
    Log::Message("Level skipped for a rewarded video: level {} is next",
                 game->GetPlayerProgress().Level() + 1);
}

bool RewardedSkipLevel::Pending() const {
    if (!open || !IsActiveAndEnabled()) return false;
    return watching || Time::Now() < deadline;
}

RewardedSkipLevel* RewardedSkipLevel::Current() {
    return FindObjectOfType<RewardedSkipLevel>();
}

} // namespace Gravik::Games
