#pragma once

#include "platform/engine/Object.h"
#include "run/combat/OpponentLifeBase.h"

namespace Gravik::Opponents {

/// An opponent that takes several hits: each bullet takes one life and pops the counter over
/// it; the last one kills it (death steps, its score, its model hidden). Touched by a crowd
/// member it dies at once without a score. Its counter shows `lifeInitial` from its start.
class OpponentLifeDefault : public OpponentLifeBase {
    GRAVIK_OBJECT(OpponentLifeDefault, OpponentLifeBase)

public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Gravik::Opponents
