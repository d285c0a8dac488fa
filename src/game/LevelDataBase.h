#pragma once

#include <string>

#include "game/LevelDataScene.h"

namespace Gravik::Levels {

/// The game's level data: a scene level with the id its analytics events carry.
class LevelDataBase : public NimbGame::Levels::LevelScenes::LevelDataScene {
    GRAVIK_OBJECT(LevelDataBase, NimbGame::Levels::LevelScenes::LevelDataScene)

public:
    const std::string& AnalyticsId() const { return analyticsId; }

    template <class V> void Reflect(V& v) {
        LevelDataScene::Reflect(v);
        v("analyticsId", analyticsId);
    }

private:
    std::string analyticsId = "undefined";
};

} // namespace Gravik::Levels
