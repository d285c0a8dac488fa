#pragma once

#include "game/LevelDataBase.h"

namespace Gravik::Levels {

/// The level asset type designers create: a LevelDataBase with nothing added.
class LevelDataDefault : public LevelDataBase {
    GRAVIK_OBJECT(LevelDataDefault, LevelDataBase)

public:
    template <class V> void Reflect(V& v) { LevelDataBase::Reflect(v); }
};

} // namespace Gravik::Levels
