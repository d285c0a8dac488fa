#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "run/combat/Opponent.h"

namespace Gravik::Opponents {

/// Scatters `number` copies of an opponent template on a disc around itself when it starts
/// (sunflower spiral, about the same area per copy), as its children, with its rotation.
class OpponentGroup : public Platform::Behaviour {
    GRAVIK_OBJECT(OpponentGroup, Platform::Behaviour)

public:
    /// The most copies a group makes; a level file asking for more is refused at load.
    static constexpr int maxNumber = 500;

    const std::vector<Platform::Ref<Opponent>>& Opponents() const { return opponents; }
    bool Generated() const { return generated; }
    /// Scene data, for levels built in code (tests, tools).
    void SetNumber(int value) { number = value; }
    void SetOpponentRadius(float value) { opponentRadius = value; }
    void SetOpponent(Opponent* value) { opponent = value; }

    /// Removes the copies made before (if any), then makes `value` copies. Logs one error and makes
    /// nothing when the template is unset; a value below 1 makes none, one above `maxNumber` makes
    /// `maxNumber` with one error.
    void Generate(int value);
    /// Destroys the copies, last first, and forgets them; nothing when none were made.
    void Ungenerate();

    void Start() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("number", number, Platform::CountLimit{0, maxNumber});
        v("opponentRadius", opponentRadius);
        v("opponent", opponent);
    }

private:
    int number = 10;
    float opponentRadius = 1;
    Platform::Ref<Opponent> opponent;
    Platform::Ref<Opponent> bOpponent;
    std::vector<Platform::Ref<Opponent>> opponents;
    bool generated = false;
};

} // namespace Gravik::Opponents
