#include "game/PlayerProgress.h"

namespace NimbGame::Saves {

void PlayerProgress::IncrementLevel(std::int32_t value) {
    // Wraps like the 32-bit integer it is rather than overflowing into undefined behaviour.
    level = static_cast<std::int32_t>(static_cast<std::uint32_t>(level) + static_cast<std::uint32_t>(value));
}

} // namespace NimbGame::Saves
