#pragma once

#include <functional>
#include <vector>

#include "core/PrototypeOf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace BrelkTools::Menus::Foundations {

/// One symbol of a slot machine's reel, a copy of the reel's template. Derived items override
/// the hooks to react when they are placed or come into and out of view.
class SlotMachineItem : public BrelkTools::Core::DesignPatterns::Prototype<SlotMachineItem> {
    GRAVIK_OBJECT(SlotMachineItem, BrelkTools::Core::DesignPatterns::Prototype<SlotMachineItem>)

public:
    /// This item's rectangle; taken from its own object when not set.
    Platform::RectTransform* RectTransform();
    /// Sets the rectangle's size difference.
    void SetSize(Platform::Vec2 size);

    /// Called once when the reel adds it, with the number of items before it.
    virtual void AddedAtIndex(int index) { (void)index; }
    /// Called when it comes up next into the window.
    virtual void VisibilityStart() {}
    /// Called when it has gone past the window.
    virtual void VisibilityEnd() {}

    Platform::Ref<Platform::RectTransform> rectTransform;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("rectTransform", rectTransform);
    }
};

/// A vertical reel seen through a window: items scroll up through `rectTransform` as
/// `movement` (counted in items) grows, and the machine lands on a whole item when stopped.
///
/// The machine lays its items out itself, one window height apart downwards from the reel's
/// top, starting from the item in view, so the item reported at the stop is the one shown.
/// A start while it turns or stops is refused, as is a start with an empty reel (one line each);
/// a stop while it is not turning is refused too. The start callback runs exactly once per turn.
///
/// Scene calls: "StartSlotMachine", "StopSlotMachine" and "SwitchSlotMachine" (start when
/// stopped, stop when turning), all with the defaults and the log as result; "AddItem".
class SlotMachine final : public Platform::Behaviour {
    GRAVIK_OBJECT(SlotMachine, Platform::Behaviour)

public:
    enum class States { Turning = 0, Stopping = 1, Stopped = 2 };
    using ItemCallback = std::function<void(SlotMachineItem*)>;

    static constexpr float speedUpDuration = 0.25f;
    static constexpr float rewardDelay = 0.1f;

    /// Clones the template, sizes it to the window, calls its AddedAtIndex with the count so far,
    /// makes it its parent's last child and appends it. Null (one error line) without a template.
    SlotMachineItem* AddItem();
    /// Takes `item` off the reel and returns it to its template's pool. Unknown items are ignored.
    void RemoveItem(SlotMachineItem* item);
    /// Returns every item to the pool and empties the reel.
    void RemoveAllItems();

    /// See the class comment. `speedMax` in items per second (finite, at least 0); with
    /// `autoStopAfter` ≥ 0 it stops on its own after that many real seconds with only this call's
    /// callback. Returns false when refused.
    bool StartSlotMachine(ItemCallback callback = nullptr, float speedMax = 10, float autoStopAfter = -1,
                          float autoStopDuration = 0.25f, int forceStopOnItem = -1,
                          float forceStopOnItemMinPercent = 0.25f);
    /// Lands the reel on a whole item over `duration`, then 0.1 s of real time later calls the
    /// start's callback with the item shown, then `callback`. Returns false when refused.
    bool StopSlotMachine(std::function<void()> callback = nullptr, float duration = 0.25f,
                         int forceStopOnItem = -1, float forceStopOnItemMinPercent = 0.25f);
    /// Passes every item that `movement` went beyond and places the reel. Nothing without items.
    void ApplyMovement();

    /// The whole item a stop from reel position `m0` lands on (see StopSlotMachine).
    static int StopTarget(float m0, float speedMax, float duration, int itemCount, int forceStopOnItem,
                          float forceStopOnItemMinPercent);

    States State() const { return state; }
    float Movement() const { return movement; }
    int ItemIndex() const { return itemIndex; }
    float Speed() const { return speed; }
    /// The item in the window (at rest, the one a stop reports); null without items.
    SlotMachineItem* CurrentItem() const;
    const std::vector<Platform::Ref<SlotMachineItem>>& LoadedItems() const { return loadedItems; }

    void OnDestroy() override;

    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::RectTransform> movingRectTransform;
    Platform::Ref<SlotMachineItem> item;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("rectTransform", rectTransform);
        v("movingRectTransform", movingRectTransform);
        v("item", item);
    }

private:
    float WindowHeight() const;
    void LayoutItems();
    void Finish();
    void KillTweens();

    Platform::Ref<SlotMachineItem> bitem;
    std::vector<Platform::Ref<SlotMachineItem>> loadedItems;
    States state = States::Stopped;
    ItemCallback callback;
    std::function<void()> stopCallback;
    float speed = 0;
    float speedMax = 10;
    float movement = 0;
    int itemIndex = 0;
    Platform::Tween loopTween;
    Platform::Tween speedTween;
    Platform::Tween stopTween;
    Platform::Tween autoStopTween;
    Platform::Tween rewardTween;
};

} // namespace BrelkTools::Menus::Foundations

GRAVIK_ENUM_NAMES(BrelkTools::Menus::Foundations::SlotMachine::States,
                  {BrelkTools::Menus::Foundations::SlotMachine::States::Turning, "Turning"},
                  {BrelkTools::Menus::Foundations::SlotMachine::States::Stopping, "Stopping"},
                  {BrelkTools::Menus::Foundations::SlotMachine::States::Stopped, "Stopped"});
