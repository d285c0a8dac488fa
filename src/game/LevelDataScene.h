#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/LevelData.h"

namespace NimbKit {
class TaskQueue;
}

namespace NimbGame::Levels::LevelScenes {

/// A level that lives in its own scene. Loading adds the scene next to the game's, waits for the
/// level's component to report in (it moves the content under itself in the game's scene), waits
/// 0.1 s of game time, then runs the level's OnLoaded and the load's callback.
class LevelDataScene : public LevelData {
    GRAVIK_OBJECT(LevelDataScene, LevelData)

public:
    static constexpr float settleSeconds = 0.1f;

    LevelDataScene();
    ~LevelDataScene() override;

    const std::string& SceneName() const { return sceneName; }
    void SetSceneName(std::string value) { sceneName = std::move(value); }

    /// Called by the level's component once its content is in place: records it as the level,
    /// renames its object to "<name> - <sceneName>" and keeps `onLoaded` to run when the load
    /// completes.
    void LevelSceneLoaded(Level& level, std::function<void()> onLoaded);

    template <class V> void Reflect(V& v) {
        LevelData::Reflect(v);
        v("sceneName", sceneName);
    }

protected:
    /// A scene that never reports in (missing file, no level component) holds the load forever,
    /// after one error line for a scene that cannot be loaded.
    void Load(std::function<void()> callback) override;
    /// Destroys the level's object with everything under it, empties the level, runs `callback`.
    void Unload(std::function<void()> callback) override;

private:
    std::string sceneName;
    std::function<void()> OnLevelSceneLoaded;
    std::unique_ptr<NimbKit::TaskQueue> loadQueue;
};

} // namespace NimbGame::Levels::LevelScenes
