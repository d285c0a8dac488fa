#pragma once

#include "run/flow/LevelSceneBase.h"

namespace Gravik::Levels {

/// A level scene that runs the phases and nothing else: the root of a level without gameplay of
/// its own. It reaches Intro by itself and moves on only when asked.
class LevelSceneSimple final : public LevelSceneBaseOf<LevelSceneSimple> {
    GRAVIK_OBJECT(LevelSceneSimple, LevelSceneBaseOf<LevelSceneSimple>)

public:
    /// To Play (the end of the intro).
    void GoToPlay() { SetState(States::Play); }
    /// To Outro (the crowd reached the goal).
    void GoToOutro() { SetState(States::Outro); }
    /// Records the outcome, then to End.
    void GoToEnd(EndTypes value);
    /// To Unload (after the end screens).
    void GoToUnload() { SetState(States::Unload); }

    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Gravik::Levels
