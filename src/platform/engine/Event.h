#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

/// A callable (not a plain function pointer) that an Event<A...> can hold.
template <class F, class... A>
concept ListenerCallable = std::is_invocable_v<F&, A...> && !std::is_pointer_v<std::decay_t<F>>;

/// Ordered multicast list of callbacks.
///
/// - Callbacks run in the order they were added; one added twice runs twice.
/// - Two callbacks are the same when they name the same method on the same
///   object (or are the same function pointer); Remove takes out the last-added
///   occurrence and ignores absent ones.
/// - Invoke runs the list as it stood when the invoke began: a callback added by
///   a running callback runs from the next invoke. A callback removed while an
///   invoke runs (by Remove, RemoveAll, Clear or the event's destruction) is not
///   called by that invoke either, so whatever it captured may be freed as soon
///   as it is removed.
/// - A callback bound to an engine Object (a method of it, or a callable added
///   with it as owner) is skipped from the moment Destroy is called on that
///   object (it stays reachable until the end-of-frame sweep) and dropped once it
///   is gone. Added with OwnerRule::InPlay it is also skipped while the object is
///   otherwise out of play (inactive, disabled: see Platform::InPlay), which is
///   what pooled gameplay objects stepping inside a publish want. By default an
///   inactive owner is still called: menus, for one, hear their own show and hide
///   events while their object is switched off.
/// - Lambdas are added with an owner and/or get a token back for removal.
/// - The event may be destroyed by one of its own callbacks; the invoke then
///   stops after that callback.
///
/// Invoking allocates nothing once warmed up; changing the list while an invoke
/// is running copies it once.
template <class... Args> class Event {
public:
    using Token = std::uint64_t;

    /// How an owner object gates its callback.
    enum class OwnerRule : std::uint8_t {
        /// Called while the owner exists and is not being destroyed, active or not (the default).
        Alive,
        /// Called only while the owner is in play (Platform::InPlay).
        InPlay,
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // A running invoke keeps the state alive; it stops calling from here on.
        if (state) state->gone = true;
    }

    /// Method callback: `event.Add(this, &Player::OnHit)`.
    template <class T, class R, class... P> void Add(T* target, R (T::*method)(P...)) {
        Push(MakeMethod(target, method));
    }
    /// Method callback gated by `rule`: `event.Add(this, &Bullet::OnStep, OwnerRule::InPlay)`.
    /// Removed like any method callback.
    template <class T, class R, class... P> void Add(T* target, R (T::*method)(P...), OwnerRule rule) {
        Entry e = MakeMethod(target, method);
        e.rule = rule;
        Push(std::move(e));
    }
    template <class T, class R, class... P> void Remove(T* target, R (T::*method)(P...)) {
        RemoveMatching(MakeMethod(target, method));
    }
    /// Plain function pointer.
    void Add(void (*function)(Args...)) { Push(MakeFunction(function)); }
    void Remove(void (*function)(Args...)) { RemoveMatching(MakeFunction(function)); }
    /// Any callable; returns a token for Remove. With an `owner`, the callback is
    /// skipped while the owner is being destroyed (with OwnerRule::InPlay, while
    /// it is out of play) and dropped once the owner is gone.
    template <ListenerCallable<Args...> F>
    Token Add(F&& callable, const Object* owner = nullptr, OwnerRule rule = OwnerRule::Alive) {
        Entry e;
        e.token = ++nextToken;
        e.callable = std::function<void(Args...)>(std::forward<F>(callable));
        if (owner) {
            e.owner = owner->Id();
            e.hasOwner = true;
            e.rule = rule;
        }
        Token token = e.token;
        Push(std::move(e));
        return token;
    }
    void Remove(Token token) {
        if (token == 0) return;
        Entry probe;
        probe.token = token;
        RemoveMatching(probe);
    }
    /// Removes every callback whose target or owner is `object`.
    void RemoveAll(const Object* object) {
        if (!object || !HasList()) return;
        ObjectId id = object->Id();
        auto& v = Mutable();
        std::erase_if(v, [&](const Entry& e) {
            bool match = e.hasOwner && e.owner == id;
            if (match) NoteRemoved(e);
            return match;
        });
    }
    void Clear() {
        if (!HasList()) return;
        if (state->publishing > 0) state->clearedBelow = nextSerial + 1;
        state->list = nullptr;
    }
    int Count() const { return HasList() ? static_cast<int>(state->list->size()) : 0; }
    bool Empty() const { return Count() == 0; }

    /// Runs every callback of the list as it is now, in order (see the class
    /// comment for callbacks removed or added meanwhile).
    void Invoke(Args... args) {
        if (!HasList()) return;
        // Both held here: the list must not change under the loop, and the event
        // itself may be destroyed by a callback.
        std::shared_ptr<State> hold = state;
        std::shared_ptr<const std::vector<Entry>> snapshot = hold->list;
        ++hold->publishing;
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (hold->gone) break;
            if (hold->WasRemoved(e.serial)) continue;
            if (e.hasOwner) {
                const Object* o = Object::Resolve(e.owner);
                if (!o) {
                    sawDead = true;
                    continue;
                }
                if (e.rule == OwnerRule::InPlay ? !o->InPlay() : o->IsDestroying()) continue;
            }
            if (e.thunk)
                e.thunk(e.target, e.method, args...);
            else if (e.function)
                e.function(args...);
            else if (e.callable)
                e.callable(args...);
        }
        if (--hold->publishing == 0) {
            hold->removed.clear();
            hold->clearedBelow = 0;
        }
        if (sawDead && !hold->gone) PurgeDead();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);
    struct Entry {
        void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        Thunk thunk = nullptr;
        void (*function)(Args...) = nullptr;
        std::function<void(Args...)> callable;
        Token token = 0;
        // Tells this addition apart from every other one, duplicates included.
        std::uint64_t serial = 0;
        ObjectId owner;
        bool hasOwner = false;
        OwnerRule rule = OwnerRule::Alive;

        bool Same(const Entry& o) const {
            if (token || o.token) return token == o.token;
            if (function || o.function) return function == o.function;
            return target == o.target && thunk == o.thunk &&
                   std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct State {
        std::shared_ptr<const std::vector<Entry>> list;
        // While invokes run: the additions removed meanwhile, and (after a Clear)
        // the first serial still allowed to run.
        std::vector<std::uint64_t> removed;
        std::uint64_t clearedBelow = 0;
        int publishing = 0;
        bool gone = false;

        bool WasRemoved(std::uint64_t serial) const {
            if (publishing == 0) return false;
            if (serial < clearedBelow) return true;
            for (std::uint64_t r : removed)
                if (r == serial) return true;
            return false;
        }
    };

    template <class T, class R, class... P> static Entry MakeMethod(T* target, R (T::*method)(P...)) {
        static_assert(sizeof(method) <= sizeof(Entry::method), "member pointer too large");
        using M = R (T::*)(P...);
        Entry e;
        e.target = target;
        std::memcpy(e.method, &method, sizeof(method));
        e.thunk = [](void* obj, const unsigned char* bytes, Args... args) {
            M m;
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<T*>(obj)->*m)(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                e.owner = static_cast<const Object*>(target)->Id();
                e.hasOwner = true;
            }
        }
        return e;
    }
    static Entry MakeFunction(void (*function)(Args...)) {
        Entry e;
        e.function = function;
        return e;
    }

    bool HasList() const { return state && state->list && !state->list->empty(); }
    void Push(Entry e) {
        e.serial = ++nextSerial;
        Mutable().push_back(std::move(e));
    }
    std::vector<Entry>& Mutable() {
        if (!state) state = std::make_shared<State>();
        auto& list = state->list;
        if (!list)
            list = std::make_shared<std::vector<Entry>>();
        else if (list.use_count() > 1)
            list = std::make_shared<std::vector<Entry>>(*list); // an invoke holds the old one
        return const_cast<std::vector<Entry>&>(*list);
    }
    void NoteRemoved(const Entry& e) {
        if (state->publishing > 0) state->removed.push_back(e.serial);
    }
    void RemoveMatching(const Entry& probe) {
        if (!HasList()) return;
        const auto& list = *state->list;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->Same(probe)) {
                auto index = static_cast<std::size_t>(std::distance(list.begin(), it.base()) - 1);
                NoteRemoved(*it);
                auto& v = Mutable();
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }
    void PurgeDead() {
        if (!HasList()) return;
        auto& v = Mutable();
        std::erase_if(v, [](const Entry& e) { return e.hasOwner && !Object::Resolve(e.owner); });
    }

    std::shared_ptr<State> state;
    Token nextToken = 0;
    std::uint64_t nextSerial = 0;
};

} // namespace Platform
