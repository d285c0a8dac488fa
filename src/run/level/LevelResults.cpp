/*
 * Builds a list of level results from three phase events on the shared bus. Play start captures
 * the level's number and name, End start joins them with the outcome read from the level scene,
 * and the intro and play counters restart with each stored result.
 */
#include "run/level/LevelResults.h"

#include <fmt/format.h>

#include "core/EventBus.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/PlayerProgress.h"
#include "run/crowd/PlayerController.h"
#include "run/crowd/PlayerFollowCamera.h"
#include "run/level/LevelSceneDefault.h"

namespace Gravik::Levels {

using BrelkTools::Core::DesignPatterns::EventBus;

LevelResults::LevelResults() {
    introToken =
        EventBus::Get<LevelSceneBase::OnIntroStartEventBusAction>().AddListener([this] { OnIntroStart(); });
    playToken =
        EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().AddListener([this] { OnPlayStart(); });
    endToken =
        EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().AddListener([this] { OnEndStart(); });
}

// The listeners capture this, so they must be removed before the object goes.
LevelResults::~LevelResults() {
    EventBus::Get<LevelSceneBase::OnIntroStartEventBusAction>().RemoveListener(introToken);
    EventBus::Get<LevelSceneBase::OnPlayStartEventBusAction>().RemoveListener(playToken);
    EventBus::Get<LevelSceneBase::OnEndStartEventBusAction>().RemoveListener(endToken);
}

void LevelResults::OnIntroStart() {
    ++introsSinceResult;
}

void LevelResults::OnPlayStart() {
    ++playsStarted;
    ++playsSinceResult;
    // Read now: a won level may already have advanced the progress when its End is announced.
    playingNumber = 0;
    // Cleared first, so that without a game or level data the previous level's name is not carried
    // over. Progress counts from 0: level 0 is shown as 1.
    playingName.clear();
    if (NimbGame::Games::Game* game = NimbGame::Games::Game::Instance()) {
        playingNumber = game->GetPlayerProgress().Level() + 1;
        if (NimbGame::Levels::LevelData* data = game->GetLevelData()) playingName = data->Name();
    }
}

void LevelResults::OnEndStart() {
    LevelResult r;
    // The default level scene supplies every figure; any other scene gives only its outcome, and
    // crowd, kills, seconds and score stay 0.
    if (LevelSceneDefault* level = LevelSceneDefault::Instance()) {
        r.endType = level->EndType();
        r.killedPercent = level->KilledPercent();
        r.seconds = level->PlaySeconds();
        if (Games::PlayerController* controller = level->PlayerController()) {
            r.crowd = static_cast<int>(controller->PlayerVisuals().size());
            r.score = controller->Score();
        }
    } else if (LevelSceneBase* base = LevelSceneBase::Instance()) {
        r.endType = base->EndType();
    }
    r.levelNumber = playingNumber;
    r.levelName = playingName;
    results.push_back(std::move(r));
    introsSinceResult = 0;
    playsSinceResult = 0;
}

std::string LevelResults::Summary() const {
    int won = 0, lost = 0;
    for (const LevelResult& r : results) {
        // An Undefined outcome counts as played but as neither won nor lost, so three results can
        // read "Played 3 levels: 1 won, 1 lost".
        if (r.endType == LevelSceneBase::EndTypes::Win) ++won;
        if (r.endType == LevelSceneBase::EndTypes::Lose) ++lost;
    }
    return fmt::format("Played {} level{}: {} won, {} lost", results.size(), results.size() == 1 ? "" : "s",
                       won, lost);
}

} // namespace Gravik::Levels
