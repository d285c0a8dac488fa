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
/// object (or are the
///   same function pointer); Remove takes out the last-added occurrence and
///   ignores absent ones.
/// - Invoke runs the list as it stood when the invoke began: additions and
/// removals made by a
///   running callback take effect from the next invoke.
/// - A method callback on an engine Object is skipped, and dropped, once that
/// object is destroyed.
/// - Lambdas are added with an owner and/or get a token back for removal.
///
/// Invoking allocates nothing; changing the list while an invoke is running
/// copies it once.
template <class... Args> class Event {
public:
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Method callback: `event.Add(this, &Player::OnHit)`.
    template <class T, class R, class... P> void Add(T* target, R (T::*method)(P...)) {
        Mutable().push_back(MakeMethod(target, method));
    }
    template <class T, class R, class... P> void Remove(T* target, R (T::*method)(P...)) {
        RemoveMatching(MakeMethod(target, method));
    }
    /// Plain function pointer.
    void Add(void (*function)(Args...)) { Mutable().push_back(MakeFunction(function)); }
    void Remove(void (*function)(Args...)) { RemoveMatching(MakeFunction(function)); }
    /// Any callable; returns a token for Remove. With an `owner`, the callback is
    /// skipped and dropped once the owner is destroyed.
    template <ListenerCallable<Args...> F> Token Add(F&& callable, const Object* owner = nullptr) {
        Entry e;
        e.token = ++nextToken;
        e.callable = std::function<void(Args...)>(std::forward<F>(callable));
        if (owner) {
            e.owner = owner->Id();
            e.hasOwner = true;
        }
        Mutable().push_back(std::move(e));
        return e.token;
    }
    void Remove(Token token) {
        if (token == 0) return;
        Entry probe;
        probe.token = token;
        RemoveMatching(probe);
    }
    /// Removes every callback whose target or owner is `object`.
    void RemoveAll(const Object* object) {
        if (!object || !list) return;
        ObjectId id = object->Id();
        auto& v = Mutable();
        std::erase_if(v, [&](const Entry& e) { return e.hasOwner && e.owner == id; });
    }
    void Clear() {
        if (list && !list->empty()) list = nullptr;
    }
    int Count() const { return list ? static_cast<int>(list->size()) : 0; }
    bool Empty() const { return Count() == 0; }

    /// Runs every callback of the list as it is now, in order.
    void Invoke(Args... args) {
        if (!list || list->empty()) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = list; // keeps it alive and unchanged
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && !Object::Resolve(e.owner)) {
                sawDead = true;
                continue;
            }
            if (e.thunk)
                e.thunk(e.target, e.method, args...);
            else if (e.function)
                e.function(args...);
            else if (e.callable)
                e.callable(args...);
        }
        if (sawDead) PurgeDead();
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
        ObjectId owner;
        bool hasOwner = false;

        bool Same(const Entry& o) const {
            if (token || o.token) return token == o.token;
            if (function || o.function) return function == o.function;
            return target == o.target && thunk == o.thunk &&
                   std::memcmp(method, o.method, sizeof method) == 0;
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

    std::vector<Entry>& Mutable() {
        if (!list)
            list = std::make_shared<std::vector<Entry>>();
        else if (list.use_count() > 1)
            list = std::make_shared<std::vector<Entry>>(*list); // an invoke holds the old one
        return const_cast<std::vector<Entry>&>(*list);
    }
    void RemoveMatching(const Entry& probe) {
        if (!list) return;
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->Same(probe)) {
                auto index = static_cast<std::size_t>(std::distance(list->begin(), it.base()) - 1);
                auto& v = Mutable();
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }
    void PurgeDead() {
        if (!list) return;
        auto& v = Mutable();
        std::erase_if(v, [](const Entry& e) { return e.hasOwner && !Object::Resolve(e.owner); });
    }

    std::shared_ptr<const std::vector<Entry>> list;
    Token nextToken = 0;
};

} // namespace Platform
