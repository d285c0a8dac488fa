/*
 * Turns a reel of cloned items behind a window and reports the item it lands on. One number,
 * `movement`, drives the display: while turning, a per-frame update adds to it, and while
 * stopping, a tween carries it towards a whole number. ApplyMovement turns that number into passed
 * items, visibility hooks and the reel's offset. The state goes from Stopped to Turning to
 * Stopping, and Finish brings it back to Stopped before it runs the callbacks. Items have to be on
 * the reel before a start is accepted.
 */
#include "ui/SlotMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

namespace BrelkTools::Menus::Foundations {

using namespace Platform;

GRAVIK_REGISTER(SlotMachineItem, "BrelkTools.Menus.Foundations.SlotMachineItem")
GRAVIK_REGISTER(SlotMachine, "BrelkTools.Menus.Foundations.SlotMachine")

namespace {
void LogLanding(const SlotMachine& machine, SlotMachineItem* item) {
    if (item)
        Log::Message("Slot machine '{}' stopped on '{}'", machine.GetGameObject().Name(),
                     item->GetGameObject().Name());
    else
        Log::Message("Slot machine '{}' stopped on no item", machine.GetGameObject().Name());
}

// The lambda runs during static initialisation, which registers the scene calls without an
// explicit setup step; the bool exists only to trigger it.
const bool sceneMethods = [] {
    SceneMethods::Register<SlotMachine>("StartSlotMachine", [](SlotMachine& m) {
        m.StartSlotMachine([&m](SlotMachineItem* item) { LogLanding(m, item); });
    });
    SceneMethods::Register<SlotMachine>("StopSlotMachine", [](SlotMachine& m) { m.StopSlotMachine(); });
    SceneMethods::Register<SlotMachine>("SwitchSlotMachine", [](SlotMachine& m) {
        // While the machine is Stopping neither branch matches, so a switch during the landing
        // does nothing.
        if (m.State() == SlotMachine::States::Stopped)
            m.StartSlotMachine([&m](SlotMachineItem* item) { LogLanding(m, item); });
        else if (m.State() == SlotMachine::States::Turning)
            m.StopSlotMachine();
    });
    SceneMethods::Register<SlotMachine>("AddItem", [](SlotMachine& m) { m.AddItem(); });
    return true;
}();
} // namespace

Platform::RectTransform* SlotMachineItem::RectTransform() {
    if (!rectTransform.WasSet()) rectTransform = GetGameObject().GetComponent<Platform::RectTransform>();
    return rectTransform.Get();
}

void SlotMachineItem::SetSize(Vec2 size) {
    // Inside this class the plain name RectTransform means the method, hence the qualified type.
    if (Platform::RectTransform* rt = RectTransform()) rt->SetSizeDelta(size);
}

SlotMachineItem* SlotMachine::AddItem() {
    SlotMachineItem* templ = item.Get();
    if (!templ) {
        Log::Error("Slot machine '{}': no item template, nothing added", GetGameObject().Name());
        return nullptr;
    }
    SlotMachineItem* copy = templ->Clone();
    if (!copy) return nullptr;
    if (Platform::RectTransform* window = rectTransform.Get()) copy->SetSize(window->SizeDelta());
    // The size is set before this hook so that an override can rely on it. The index is the count
    // before the append: the third item gets 2.
    copy->AddedAtIndex(static_cast<int>(loadedItems.size()));
    copy->GetTransform().SetAsLastSibling();
    loadedItems.emplace_back(copy);
    bitem = copy;
    LayoutItems();
    return copy;
}

void SlotMachine::RemoveItem(SlotMachineItem* removed) {
    if (!removed) return;
    auto it = std::find_if(loadedItems.begin(), loadedItems.end(),
                           [removed](const Ref<SlotMachineItem>& r) { return r.Get() == removed; });
    if (it == loadedItems.end()) return;
    loadedItems.erase(it);
    removed->Unclone();
    LayoutItems();
}

void SlotMachine::RemoveAllItems() {
    for (Ref<SlotMachineItem>& r : loadedItems)
        if (SlotMachineItem* i = r.Get()) i->Unclone();
    loadedItems.clear();
}

SlotMachineItem* SlotMachine::CurrentItem() const {
    if (loadedItems.empty()) return nullptr;
    const auto n = static_cast<int>(loadedItems.size());
    // `itemIndex` keeps counting past the end of the list, so it is wrapped here: with 3 items,
    // index 7 gives item 1. Adding n before the second modulo keeps the result in 0..n-1 for a
    // negative index too.
    return loadedItems[static_cast<std::size_t>(((itemIndex % n) + n) % n)].Get();
}

bool SlotMachine::StartSlotMachine(ItemCallback onStop, float newSpeedMax, float autoStopAfter,
                                   float autoStopDuration, int forceStopOnItem,
                                   float forceStopOnItemMinPercent) {
    if (state != States::Stopped) {
        Log::Warning("Slot machine '{}': already {}, start refused", GetGameObject().Name(),
                     state == States::Turning ? "turning" : "stopping");
        return false;
    }
    if (loadedItems.empty()) {
        Log::Warning("Slot machine '{}': no items on the reel, start refused", GetGameObject().Name());
        return false;
    }
    // NaN compares false with 0, so the range test alone would let it through and `movement` would
    // become NaN.
    if (!std::isfinite(newSpeedMax) || newSpeedMax < 0) {
        Log::Warning("Slot machine '{}': speed {} is not a finite value of at least 0, start refused",
                     GetGameObject().Name(), newSpeedMax);
        return false;
    }
    KillTweens();
    // Keep the item in view where it is: counting starts again from it.
    const auto n = static_cast<int>(loadedItems.size());
    // With items A, B, C and `itemIndex` 7, B is in view and the list becomes B, C, A. Resetting
    // the index to 0 below then still points at B, so the items keep their places without a new
    // layout.
    std::rotate(loadedItems.begin(), loadedItems.begin() + ((itemIndex % n) + n) % n, loadedItems.end());
    state = States::Turning;
    callback = std::move(onStop);
    stopCallback = nullptr;
    speedMax = newSpeedMax;
    speed = 0;
    movement = 0;
    itemIndex = 0;
    // ApplyMovement announces only items that follow a passed one, so the item already in view
    // gets its hook here.
    if (SlotMachineItem* first = loadedItems.front().Get()) first->VisibilityStart();
    ApplyMovement();
    speedTween = Tweens::Value(0.0f, speedMax, speedUpDuration, [this](float v) { speed = v; }).SetLink(this);
    // An endless tween with an empty setter, used only for its update on each frame. At speed 10 a
    // frame of 0.02 s moves the reel by 0.2 items.
    loopTween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {})
                    .SetLoops(-1)
                    .OnUpdate([this] {
                        movement += speed * Time::DeltaTime();
                        ApplyMovement();
                    })
                    .SetLink(this);
    // The negative default leaves the machine turning until it is told to stop. A stop made
    // earlier kills this tween, so it cannot fire into a later turn.
    if (autoStopAfter >= 0)
        autoStopTween =
            Tweens::DelayedCall(
                autoStopAfter,
                [this, autoStopDuration, forceStopOnItem, forceStopOnItemMinPercent] {
                    StopSlotMachine(nullptr, autoStopDuration, forceStopOnItem, forceStopOnItemMinPercent);
                },
                true)
                .SetLink(this);
    return true;
}

// The run-out is the square root of the top speed times the duration, rounded to a whole item.
// From 3.2 with speed 10 over 0.25 s it is about 0.79, so 3.99 gives target 4. The top speed
// counts even if the reel is still speeding up.
int SlotMachine::StopTarget(float m0, float maxSpeed, float duration, int n, int forceStopOnItem,
                            float forceStopOnItemMinPercent) {
    // Halves go to the even neighbour (the default rounding mode).
    double target = std::nearbyint(static_cast<double>(m0) + std::sqrt(std::max(0.0f, maxSpeed)) * duration);
    // n is 0 when the reel was emptied during the turn; the test then keeps the division by n from
    // running.
    if (forceStopOnItem >= 0 && n > 0) {
        // Puts the wanted item into the same round as the free target: for item 2 of 5 and a free
        // target of 4, this gives 2.
        target = forceStopOnItem + n * std::trunc(target / n);
        // A target not beyond `m0` plus the given share of a round moves one round on. With `m0`
        // 3.2 and a share of 0.25 the limit is 4.45, so 2 becomes 7, which is item 2 again.
        if (static_cast<double>(m0) + n * static_cast<double>(forceStopOnItemMinPercent) >= target)
            target += n;
    }
    return static_cast<int>(target);
}

bool SlotMachine::StopSlotMachine(std::function<void()> onStopped, float duration, int forceStopOnItem,
                                  float forceStopOnItemMinPercent) {
    if (state != States::Turning) {
        Log::Warning("Slot machine '{}': not turning, stop refused", GetGameObject().Name());
        return false;
    }
    state = States::Stopping;
    loopTween.Kill();
    speedTween.Kill();
    autoStopTween.Kill();
    stopCallback = std::move(onStopped);
    // A NaN or infinite duration would spoil the target computed from it, so it counts as an
    // immediate landing.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    const float m0 = movement;
    const int target = StopTarget(m0, speedMax, duration, static_cast<int>(loadedItems.size()),
                                  forceStopOnItem, forceStopOnItemMinPercent);
    stopTween = Tweens::Value(0.0f, static_cast<float>(target) - m0, duration,
                              [this, m0](float v) {
                                  movement = m0 + v;
                                  ApplyMovement();
                              })
                    .OnComplete([this] {
                        // The state stays Stopping during this delay, so a start is refused until
                        // Finish has run.
                        rewardTween = Tweens::DelayedCall(
                                          rewardDelay, [this] { Finish(); }, true)
                                          .SetLink(this);
                    })
                    .SetLink(this);
    return true;
}

void SlotMachine::Finish() {
    // The state changes first so that a start made from a callback is accepted, and the landed
    // item is read before a callback can alter the reel.
    state = States::Stopped;
    SlotMachineItem* landed = CurrentItem();
    // Either callback may start the machine again: take them first.
    ItemCallback onItem = std::move(callback);
    std::function<void()> onStopped = std::move(stopCallback);
    // A moved-from std::function has an unspecified content, so both fields are emptied
    // explicitly. This must happen before the calls, or it would erase the callbacks of a new
    // turn.
    callback = nullptr;
    stopCallback = nullptr;
    if (onItem) onItem(landed);
    if (onStopped) onStopped();
}

void SlotMachine::ApplyMovement() {
    const auto n = static_cast<int>(loadedItems.size());
    if (n == 0) return;
    const double whole = std::floor(static_cast<double>(movement));
    // A long frame may pass several items: all of them are passed, so the one in view is the one
    // counted. Whole turns beyond one leave the order as it is and are skipped at once.
    if (whole - itemIndex > 2.0 * n) itemIndex += static_cast<int>((whole - itemIndex - n) / n) * n;
    bool passed = false;
    // After the skip at least one full round is still walked, so the order comes out right. With 3
    // items, index 0 and `whole` 10, the index jumps to 6 and the last four items are passed one
    // by one.
    while (whole > itemIndex) {
        if (SlotMachineItem* gone = loadedItems[static_cast<std::size_t>(itemIndex % n)].Get()) {
            gone->GetTransform().SetAsLastSibling();
            gone->VisibilityEnd();
        }
        ++itemIndex;
        if (SlotMachineItem* next = loadedItems[static_cast<std::size_t>(itemIndex % n)].Get())
            next->VisibilityStart();
        passed = true;
    }
    if (passed) LayoutItems();
    if (Platform::RectTransform* reel = movingRectTransform.Get()) {
        Vec2 p = reel->AnchoredPosition();
        // Only the fraction moves the reel: at 4.25 with a window height of 200, y is 50. When an
        // item passes, y drops from almost 200 to 0 while LayoutItems moves the others up one
        // slot, so the picture does not jump.
        p.y = static_cast<float>(movement - whole) * WindowHeight();
        reel->SetAnchoredPosition(p);
    }
}

float SlotMachine::WindowHeight() const {
    const Platform::RectTransform* window = rectTransform.Get();
    return window ? window->SizeDelta().y : 0.0f;
}

void SlotMachine::LayoutItems() {
    const auto n = static_cast<int>(loadedItems.size());
    if (n == 0) return;
    const float h = WindowHeight();
    // With 3 items, index 4 and height 200, item 1 sits at 0, item 2 at -200 and item 0 at -400.
    const int first = ((itemIndex % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        SlotMachineItem* i = loadedItems[static_cast<std::size_t>((first + k) % n)].Get();
        if (!i) continue;
        if (Platform::RectTransform* rt = i->RectTransform()) {
            Vec2 p = rt->AnchoredPosition();
            p.y = -static_cast<float>(k) * h;
            rt->SetAnchoredPosition(p);
        }
    }
}

void SlotMachine::KillTweens() {
    loopTween.Kill();
    speedTween.Kill();
    stopTween.Kill();
    autoStopTween.Kill();
    rewardTween.Kill();
}

void SlotMachine::OnDestroy() {
    KillTweens();
    Behaviour::OnDestroy();
}

} // namespace BrelkTools::Menus::Foundations
