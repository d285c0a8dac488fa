#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Collect.h"
#include "ui/CollectableSimple.h"
#include "ui/SlotMachine.h"

namespace Menus {

/// Drives the building-block showcase scene: fills the slot machine's reel with its labels,
/// spins or stops it on a tap ("SpinOrStop"), sends a coin to the counter when the reel lands,
/// and sprays a reward fly-out to the counter ("PlayCollect"). Results go to the log.
class KitDemo final : public Platform::Behaviour {
    GRAVIK_OBJECT(KitDemo, Platform::Behaviour)

public:
    static constexpr int coinsPerCollect = 25;

    /// Puts one reel item per label (its name and the first text under it).
    void Start() override;
    /// Starts the reel when it is stopped, stops it when it turns; ignored while it stops.
    void SpinOrStop();
    /// Sprays coins from `collectFrom` to `collectTo`; the counter grows when they have arrived.
    void PlayCollect();
    int Coins() const { return coins; }

    Platform::Ref<BrelkTools::Menus::Foundations::SlotMachine> slotMachine;
    std::vector<std::string> labels{"7", "BAR", "BELL", "CHERRY", "STAR", "LEMON"};
    Platform::Ref<BrelkTools::Menus::Foundations::Collect> collect;
    Platform::Ref<BrelkTools::MenuFoundations::CollectableSimple> coin;
    Platform::Ref<Platform::RectTransform> collectFrom;
    Platform::Ref<Platform::RectTransform> collectTo;
    Platform::Ref<Platform::Text> coinsText;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("slotMachine", slotMachine);
        v("labels", labels);
        v("collect", collect);
        v("coin", coin);
        v("collectFrom", collectFrom);
        v("collectTo", collectTo);
        v("coinsText", coinsText);
    }

private:
    void AddCoins(int count);

    int coins = 0;
};

} // namespace Menus
