/*
 * Stores the outcome before entering End, so that End's hooks and listeners read it.
 */
#include "run/flow/LevelSceneSimple.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Levels {

GRAVIK_REGISTER(LevelSceneSimple)

void LevelSceneSimple::GoToEnd(EndTypes value) {
    SetEndType(value);
    SetState(States::End);
}

} // namespace Gravik::Levels
