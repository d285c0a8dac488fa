#pragma once

#include <memory>

#include "game/GameModule.h"

namespace NimbKit {
class TaskQueue;
}

namespace Gravik::Games {

/// The game's one module. On the game's first frame it starts the player's current level: touch
/// input on, the loading curtain shown, then a queue that loads the level (unloading any other),
/// hides the curtain's icon and hides the curtain. Steps whose systems are not in the build yet
/// (touch input, the curtain) are skipped with a debug line.
class GravikGameModule final : public NimbGame::Games::GameModuleOf<GravikGameModule> {
    GRAVIK_OBJECT(GravikGameModule, NimbGame::Games::GameModuleOf<GravikGameModule>)

public:
    static constexpr float hideIconSeconds = 0.5f;

    GravikGameModule();
    ~GravikGameModule() override;

    void GameStart() override;
    void GameDestroy() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    std::unique_ptr<NimbKit::TaskQueue> startQueue;
};

} // namespace Gravik::Games
