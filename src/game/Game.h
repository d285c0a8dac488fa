#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/NimbSingleton.h"
#include "core/Signals.h"
#include "game/GameModule.h"
#include "game/LevelData.h"
#include "game/LevelProgression.h"
#include "game/PlayerProgress.h"
#include "game/PlayerSetting.h"
#include "game/Setting.h"

namespace NimbKit {
class TaskQueue;
}

namespace NimbGame::Games {

/// The root of the running game, on one object of the first scene with its modules. It owns the
/// player's profile, the level progression, the run-time copy of the current level's data and
/// the global settings, and loads and unloads levels.
///
/// Awake: registers as the instance (the newest wins), loads "DefaultPlayerProgress" and
/// "DefaultPlayerSetting", collects the modules of its own object in component order and calls
/// GameInitialize() on each. First frame: GameStart() on each. Destroyed: GameDestroy() on each.
class Game : public NimbKit::DesignPatterns::Singleton<Game> {
    GRAVIK_OBJECT(Game, NimbKit::DesignPatterns::Singleton<Game>)

public:
    /// Dispatched once a level has loaded, before the load's callback runs.
    class OnLevelLoadEnd : public NimbKit::ASignal<> {};
    /// Dispatched when the current level starts unloading.
    class OnLevelUnloadStart : public NimbKit::ASignal<> {};

    Game();
    ~Game() override;

    Setting* GetSetting() const { return setting.Get(); }
    Levels::LevelProgression* GetLevelProgression() const { return levelProgression.Get(); }
    /// The run-time copy of the current level's data (never the asset), or null when no level is
    /// loaded or loading.
    Levels::LevelData* GetLevelData() const { return levelData.get(); }
    const std::vector<Platform::Ref<GameModule>>& GameModules() const { return gameModules; }
    /// The profile objects; they exist from Awake on.
    Saves::PlayerProgress& GetPlayerProgress() const { return *playerProgress; }
    Saves::PlayerSetting& GetPlayerSetting() const { return *playerSetting; }
    /// The scene holding the game's object; every level's content is moved into it.
    Platform::Scene* GetScene() const;

    /// The first module that is a T, or null.
    template <class T> T* GetModule() const {
        for (const auto& module : gameModules)
            if (auto* t = dynamic_cast<T*>(module.Get())) return t;
        return nullptr;
    }

    /// Replaces the progression used by later loads (null: none).
    void SetLevelProgression(Levels::LevelProgression* value) { levelProgression = value; }

    /// Loads a level: when `autoUnload` is set and a level is loaded, unloads it first; then
    /// loads a fresh copy of `levelData`, dispatches OnLevelLoadEnd and runs `callback` (may be
    /// empty). With autoUnload false the current level stays (the caller unloads it).
    ///
    /// Loads and unloads run one after another: one asked for while another is in flight (two
    /// in one frame, or one from a load's callback) starts once the earlier one is done, so the
    /// game never holds two levels by accident and every callback runs. A level that cannot
    /// load (its scene is missing or holds no level) logs an error, leaves no level loaded and
    /// still runs `callback`, without OnLevelLoadEnd.
    void LoadLevel(Levels::LevelData& levelData, bool autoUnload, std::function<void()> callback);
    /// Loads the level the progression gives for `index`, or for the player's level when `index`
    /// is empty. Without a progression, or when it gives no level, logs one error, loads nothing
    /// and still runs `callback` (in turn, after the loads already asked for).
    void LoadLevel(std::optional<std::int32_t> index, bool autoUnload, std::function<void()> callback);
    /// Dispatches OnLevelUnloadStart and unloads the current level; then the level data is
    /// emptied and `callback` runs. With no level loaded only `callback` runs. Runs at once when
    /// no load is in flight, otherwise once the loads asked for before it are done.
    void UnloadLevel(std::function<void()> callback);
    /// True while a level load or unload is in flight.
    bool IsLevelBusy() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("setting", setting);
        v("levelProgression", levelProgression);
    }

private:
    /// The queue every level load and unload goes through, and whether it was idle.
    NimbKit::TaskQueue& LevelQueue(bool& idle);
    void UnloadNow(std::function<void()> callback);

    Platform::Ref<Setting> setting;
    Platform::Ref<Levels::LevelProgression> levelProgression;
    std::shared_ptr<Levels::LevelData> levelData;
    std::vector<Platform::Ref<GameModule>> gameModules;
    std::unique_ptr<Saves::PlayerProgress> playerProgress;
    std::unique_ptr<Saves::PlayerSetting> playerSetting;
    // Level loads and unloads, strictly in the order they were asked for.
    std::unique_ptr<NimbKit::TaskQueue> levelQueue;
};

} // namespace NimbGame::Games
