#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "core/TypeName.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

namespace BrelkTools::Core::DesignPatterns {

/// Common base of every event type of the bus.
class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;
};

/// An event of the bus carrying `A...` (nothing, or one argument). Declare an event as an empty
/// class: `class OnPlayStartEventBusAction : public EventBusAction<> {};`, reach its one instance
/// with EventBus::Get<OnPlayStartEventBusAction>().
///
/// Listeners follow Platform::Event: kept in order, duplicates run once per addition, removal
/// takes the last occurrence, an Invoke runs the list as it stood when it began (one removed
/// meanwhile is not called), and a method of an engine object stops being called once Destroy is
/// called on that object.
template <class... A> class EventBusAction : public BaseEventBusAction {
    static_assert(sizeof...(A) <= 1, "an event bus action carries at most one argument");

public:
    /// Same forms as Platform::Event::Add: (object, &Type::Method), a function pointer, or a
    /// callable (optionally with an owner object; returns a token for RemoveListener).
    template <class... H> decltype(auto) AddListener(H&&... handler) {
        return callback.Add(std::forward<H>(handler)...);
    }
    /// Takes out the last-added occurrence; does nothing when absent.
    template <class... H> void RemoveListener(H&&... handler) {
        callback.Remove(std::forward<H>(handler)...);
    }
    void RemoveAllListener() { callback.Clear(); }
    /// Runs every listener in order; nothing happens when there is none. Allocates nothing.
    void Invoke(A... args) { callback.Invoke(args...); }
    int ListenerCount() const { return callback.Count(); }

    Platform::Event<A...> callback;
};

/// Holds the one instance of each event type.
class EventBusHub {
public:
    /// The instance of T, created and registered on the first request.
    template <class T> T& Get() {
        auto it = eventBusActions.find(Key<T>());
        if (it != eventBusActions.end()) return static_cast<T&>(*it->second);
        return Bind<T>();
    }
    /// Creates and registers the instance of T. When T is already registered, logs
    /// "EventBusAction already registered for type <full name>" and returns the existing one.
    template <class T> T& Bind() {
        static_assert(std::is_base_of_v<BaseEventBusAction, T>, "events derive from EventBusAction");
        auto it = eventBusActions.find(Key<T>());
        if (it != eventBusActions.end()) {
            Platform::Log::Error("EventBusAction already registered for type {}", NimbKit::FullTypeName<T>());
            return static_cast<T&>(*it->second);
        }
        auto created = std::make_unique<T>();
        T& ref = *created;
        eventBusActions.emplace(Key<T>(), std::move(created));
        return ref;
    }
    bool Contains(const void* key) const { return eventBusActions.contains(key); }
    /// Per-type key: the address of a variable that exists once per type.
    template <class T> static const void* Key() { return &keyOf<T>; }

private:
    template <class T> static constexpr char keyOf = 0;
    std::unordered_map<const void*, std::unique_ptr<BaseEventBusAction>> eventBusActions;
};

/// The global event bus. Lives for the whole run; instances are never destroyed.
class EventBus {
public:
    /// The one instance of event type T, created on the first request (a hash lookup: cheap
    /// enough to call at every publish).
    template <class T> static T& Get() { return Hub().Get<T>(); }
    static EventBusHub& Hub();
};

} // namespace BrelkTools::Core::DesignPatterns
