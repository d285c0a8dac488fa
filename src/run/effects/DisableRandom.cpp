/*
 * A single draw in Awake decides: at 0.25, a draw of 0.2 deactivates the object and 0.3 keeps it.
 */
#include "run/effects/DisableRandom.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"

namespace NimbGame::Utils {

GRAVIK_REGISTER(DisableRandom)

void DisableRandom::Awake() {
    if (Platform::Random::Range(0.0f, 1.0f) <= disableProbability) GetGameObject().SetActive(false);
}

} // namespace NimbGame::Utils
