#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TypeName.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

namespace NimbKit {

/// A signal, known by its hash.
class ISignal {
public:
    virtual ~ISignal() = default;
    virtual const std::string& Hash() = 0;
};

/// Gives a signal its hash: the full name of its concrete type ("NimbKit.FrameLoop.OnUpdate"),
/// computed on first request and kept.
class ABaseSignal : public ISignal {
public:
    const std::string& Hash() override {
        if (hash.empty()) hash = FullTypeName(typeid(*this));
        return hash;
    }

protected:
    std::string hash;
};

/// A signal carrying `A...` (zero to three arguments). Declare one as an empty class:
/// `class OnLevelLoadEnd : public ASignal<> {};`, reach it with Signals::Get<OnLevelLoadEnd>().
/// Listener rules are those of Platform::Event (order kept, duplicates allowed, removal takes the
/// last occurrence, a dispatch runs the list as it stood when it began).
template <class... A> class ASignal : public ABaseSignal {
    static_assert(sizeof...(A) <= 3, "a signal carries at most three arguments");

public:
    /// Same forms as Platform::Event::Add; a callable returns a token for RemoveListener.
    template <class... H> decltype(auto) AddListener(H&&... handler) {
        return callback.Add(std::forward<H>(handler)...);
    }
    template <class... H> void RemoveListener(H&&... handler) {
        callback.Remove(std::forward<H>(handler)...);
    }
    /// Runs every listener in order with the arguments; nothing when there is none.
    void Dispatch(A... args) { callback.Invoke(args...); }
    int ListenerCount() const { return callback.Count(); }

    Platform::Event<A...> callback;
};

/// Holds the one instance of each signal type, in creation order.
class SignalHub {
public:
    template <class T> T& Get() {
        auto it = signals.find(Key<T>());
        if (it != signals.end()) return static_cast<T&>(*it->second);
        return Bind<T>();
    }
    /// Creates and registers the instance of T. When T is already registered, logs
    /// "Signal already registered for type <full name>" and returns the existing one.
    template <class T> T& Bind() {
        static_assert(std::is_base_of_v<ISignal, T>, "signals derive from ASignal");
        auto it = signals.find(Key<T>());
        if (it != signals.end()) {
            Platform::Log::Error("Signal already registered for type {}", FullTypeName<T>());
            return static_cast<T&>(*it->second);
        }
        auto created = std::make_unique<T>();
        T& ref = *created;
        order.push_back(&ref);
        signals.emplace(Key<T>(), std::move(created));
        return ref;
    }

    /// Adds `handler` to the first created signal whose Hash() is `signalHash` when that signal
    /// takes no argument; otherwise does nothing. Never creates a signal.
    template <class... H> void AddListenerToHash(std::string_view signalHash, H&&... handler) {
        if (ASignal<>* s = FindParameterless(signalHash)) s->AddListener(std::forward<H>(handler)...);
    }
    template <class... H> void RemoveListenerFromHash(std::string_view signalHash, H&&... handler) {
        if (ASignal<>* s = FindParameterless(signalHash)) s->RemoveListener(std::forward<H>(handler)...);
    }
    /// The first created signal with that hash (exact match), or null.
    ISignal* FindByHash(std::string_view signalHash) const;

    template <class T> static const void* Key() { return &keyOf<T>; }

private:
    ASignal<>* FindParameterless(std::string_view signalHash) const {
        return dynamic_cast<ASignal<>*>(FindByHash(signalHash));
    }
    template <class T> static constexpr char keyOf = 0;
    std::unordered_map<const void*, std::unique_ptr<ISignal>> signals;
    std::vector<ISignal*> order;
};

/// The global signals. Live for the whole run; instances are never destroyed.
class Signals {
public:
    /// The one instance of signal type T, created on the first request.
    template <class T> static T& Get() { return Hub().Get<T>(); }
    template <class... H> static void AddListenerToHash(std::string_view signalHash, H&&... handler) {
        Hub().AddListenerToHash(signalHash, std::forward<H>(handler)...);
    }
    template <class... H> static void RemoveListenerFromHash(std::string_view signalHash, H&&... handler) {
        Hub().RemoveListenerFromHash(signalHash, std::forward<H>(handler)...);
    }
    static SignalHub& Hub();
};

} // namespace NimbKit
