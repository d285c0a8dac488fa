/*
 * Fills a slot reel with labels and turns its landings and reward sprays into a coin count. The
 * count grows in the callbacks handed to the animations, not at the tap, and AddCoins is the one
 * place that changes it and its text. Those callbacks may run after this object is gone, so they
 * hold a Ref and look the object up again before use.
 */
#include "demos/KitDemo.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"

namespace Menus {

using namespace Platform;
using BrelkTools::Menus::Foundations::Collect;
using BrelkTools::Menus::Foundations::SlotMachine;
using BrelkTools::Menus::Foundations::SlotMachineItem;

GRAVIK_REGISTER(KitDemo, "Menus.KitDemo")

namespace {
const bool sceneMethods = [] {
    SceneMethods::Register<KitDemo>("SpinOrStop", [](KitDemo& d) { d.SpinOrStop(); });
    SceneMethods::Register<KitDemo>("PlayCollect", [](KitDemo& d) { d.PlayCollect(); });
    return true;
}();

// Corners 0 and 2 are opposite each other, so their midpoint is the centre even of a rotated rect:
// (100, 200) and (300, 260) give (200, 230). Without a rect the result is (0, 0).
Vec2 Centre(const Ref<RectTransform>& rect) {
    RectTransform* rt = rect.Get();
    if (!rt) return Vec2(0);
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    return Vec2((corners[0] + corners[2]) * 0.5f);
}
} // namespace

void KitDemo::Start() {
    Behaviour::Start();
    // Adds nothing but writes the counter, before the check below that may return early.
    AddCoins(0);
    SlotMachine* machine = slotMachine.Get();
    if (!machine) {
        Log::Warning("Kit demo '{}': no slot machine to fill", GetGameObject().Name());
        return;
    }
    for (const std::string& label : labels) {
        SlotMachineItem* item = machine->AddItem();
        if (!item) return;
        item->GetGameObject().SetName(label);
        if (Text* text = item->GetGameObject().GetComponentInChildren<Text>(true)) text->SetText(label);
    }
}

void KitDemo::SpinOrStop() {
    SlotMachine* machine = slotMachine.Get();
    if (!machine) return;
    if (machine->State() == SlotMachine::States::Turning) {
        machine->StopSlotMachine();
        return;
    }
    if (machine->State() != SlotMachine::States::Stopped) return;
    Ref<KitDemo> self = this;
    machine->StartSlotMachine([self](SlotMachineItem* item) {
        Log::Message("Slot machine stopped on {}",
                     item ? item->GetGameObject().Name() : std::string("nothing"));
        KitDemo* demo = self.Get();
        if (!demo) return;
        // Looked up at landing, not at the tap, since either may have gone while the reel turned.
        auto* flying = demo->coin.Get();
        SlotMachine* reel = demo->slotMachine.Get();
        if (!flying || !reel) return;
        flying->PlayAnimation(Centre(reel->rectTransform), Centre(demo->collectTo), 0.6f, [self] {
            if (KitDemo* d = self.Get()) d->AddCoins(1);
        });
    });
}

void KitDemo::PlayCollect() {
    Collect* spray = collect.Get();
    if (!spray) return;
    // The same constant goes to the spray and to the counter, so 3 coins become 28 when the
    // callback runs.
    spray->PlayAnimation(Centre(collectFrom), Centre(collectTo), 160, 0, 90, 0, 30, 1, 0.4f, 0.5f, 0, 0.1f,
                         0.5f, 0.1f, 0.75f, 0.1f, coinsPerCollect, [self = Ref<KitDemo>(this)] {
                             KitDemo* demo = self.Get();
                             if (!demo) return;
                             demo->AddCoins(coinsPerCollect);
                             Log::Message("Collected {} coins, {} in all", coinsPerCollect, demo->coins);
                         });
}

void KitDemo::AddCoins(int count) {
    coins += count;
    // The total has already grown by here, even with no text to show it.
    if (Text* text = coinsText.Get()) text->SetText(std::to_string(coins));
}

} // namespace Menus
