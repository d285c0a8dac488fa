#pragma once

#include <memory>

#include "game/GameModule.h"

namespace NimbKit {
class TaskQueue;
}

namespace Gravik::Games {

/// The game's one module; it drives the loading curtain (the Background screen) around every
/// level load. On the game's first frame: touch input on, the curtain shown at once (opaque, icon
/// hidden), then a queue that loads the player's current level (unloading any other), hides the
/// curtain's icon over 0.5 s and hides the curtain.
///
/// LoadLevelBehindCurtain is the level's road to the next one: the curtain comes up with its icon,
/// the Win and Fail screens go while the player's current level is loaded in place of the running
/// one, once both are done the icon goes and the curtain is hidden. While a full-screen ad is up (the one
/// asked for as the level ended, or any other) the queue waits before loading: the game stays between levels,
/// the curtain up, until the ad is closed. The queue belongs to the module, so its steps go on after the
/// level that asked for them is unloaded. Without a Background screen the steps skip the curtain with one
/// warning and still load.
class GravikGameModule final : public NimbGame::Games::GameModuleOf<GravikGameModule> {
    GRAVIK_OBJECT(GravikGameModule, NimbGame::Games::GameModuleOf<GravikGameModule>)

public:
    static constexpr float hideIconSeconds = 0.5f;
    static constexpr float showIconSeconds = 0.5f;

    GravikGameModule();
    ~GravikGameModule() override;

    void GameStart() override;
    void GameDestroy() override;

    /// Loads the player's current level behind the curtain (see the class comment). A call while
    /// a curtain queue runs replaces it.
    void LoadLevelBehindCurtain();
    /// Whether a curtain queue is running.
    bool CurtainRunning() const;
    /// No full-screen ad is on screen (or there is no ad service).
    static bool NoFullScreenAd();

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    void StartQueue(bool curtainAlreadyShown);

    std::unique_ptr<NimbKit::TaskQueue> startQueue;
    bool warnedNoCurtain = false;
};

} // namespace Gravik::Games
