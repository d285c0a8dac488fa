#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "run/combat/OpponentLifeBase.h"

namespace Gravik::Opponents {

/// A giant with several lives and a counter, like OpponentLifeDefault: its last life also
/// releases the opponents it hides. Touched by a crowd member it dies at once, gives no score and
/// releases nothing.
class OpponentLifeGiant : public OpponentLifeBase {
    GRAVIK_OBJECT(OpponentLifeGiant, OpponentLifeBase)

public:
    const std::vector<Platform::Ref<Opponent>>& Opponents() const { return opponents; }
    /// Scene data, for levels built in code (tests, tools).
    void SetOpponents(std::vector<Platform::Ref<Opponent>> value) { opponents = std::move(value); }

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("opponents", opponents);
    }

protected:
    void OnLastLife() override;

private:
    std::vector<Platform::Ref<Opponent>> opponents;
};

} // namespace Gravik::Opponents
