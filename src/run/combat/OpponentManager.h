#pragma once

#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Object.h"
#include "run/combat/Opponent.h"

namespace Gravik::Opponents {

/// Scene singleton: the registry of enabled opponents (dead ones stay until disabled), and the
/// play phase's physics step that moves the ones some camera sees, in registration order.
class OpponentManager : public BrelkTools::Core::DesignPatterns::Singleton<OpponentManager> {
    GRAVIK_OBJECT(OpponentManager, BrelkTools::Core::DesignPatterns::Singleton<OpponentManager>)

public:
    /// The manager while one is alive, never made on demand (null otherwise).
    static OpponentManager* LiveInstance() { return live.Get(); }
    /// The registered opponents, in registration order (entries may read null once destroyed).
    const std::vector<Platform::Ref<Opponent>>& Opponents() const { return opponents; }
    /// Appends `opponent`; an opponent already registered is not added twice.
    void AddOpponent(Opponent& opponent);
    /// Removes `opponent`; nothing when absent.
    void RemoveOpponent(Opponent& opponent);
    /// Registered opponents that are dead, and all registered ones.
    int CountDead() const;
    int Count() const { return static_cast<int>(opponents.size()); }

    /// Bus handler of the play phase's physics step.
    void OnPlayFixedUpdate();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    std::vector<Platform::Ref<Opponent>> opponents;
    bool subscribed = false;
    static inline Platform::Ref<OpponentManager> live;
};

} // namespace Gravik::Opponents
