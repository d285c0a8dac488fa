#pragma once

namespace NimbGame::Games {

/// A marker type with no fields and no operations; nothing in the game uses it.
class GameSharedProperty {};

} // namespace NimbGame::Games
