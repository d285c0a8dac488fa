#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// Methods that scene data may call by name (see SceneEvent). A type registers a method once, at
/// static-initialisation time, taking no argument or exactly the arguments of the events that
/// will call it:
///   const bool registered = (SceneMethods::Register<Menu>("Show", [](Menu& m) { m.Show(); }), true);
/// Derived types find the methods of their bases. One name may be registered with several
/// argument lists (an overload each; registering the same list again replaces it). GameObject has
/// "SetActive" (bool).
class SceneMethods {
public:
    template <class T, class... A, class F> static void Register(const char* name, F&& fn) {
        using Args = std::tuple<std::decay_t<A>...>;
        std::function<void(T&, A...)> call(std::forward<F>(fn));
        Entry entry{std::type_index(typeid(Args)), [call](Object& target, const void* args) {
                        std::apply([&](const auto&... a) { call(static_cast<T&>(target), a...); },
                                   *static_cast<const Args*>(args));
                    }};
        std::vector<Entry>& overloads = Table()[Key{&T::StaticType(), name}];
        for (Entry& e : overloads)
            if (e.signature == entry.signature) {
                e = std::move(entry);
                return;
            }
        overloads.push_back(std::move(entry));
    }

    /// Calls `name` on `target` with `args` (the overload taking exactly them), or else the one
    /// taking none. False when the target's type (and its bases) has no such method for these
    /// arguments.
    template <class... A> static bool Call(Object& target, std::string_view name, const A&... args) {
        using Args = std::tuple<std::decay_t<A>...>;
        Args packed(args...);
        static const std::tuple<> none;
        for (const TypeInfo* type = &target.GetType(); type; type = type->base) {
            auto it = Table().find(Key{type, std::string(name)});
            if (it == Table().end()) continue;
            const Entry* withNone = nullptr;
            for (const Entry& e : it->second) {
                if (e.signature == std::type_index(typeid(Args))) {
                    e.call(target, &packed);
                    return true;
                }
                if (e.signature == std::type_index(typeid(std::tuple<>))) withNone = &e;
            }
            if (!withNone) return false;
            withNone->call(target, &none);
            return true;
        }
        return false;
    }

private:
    using Key = std::pair<const TypeInfo*, std::string>;
    struct Entry {
        std::type_index signature = std::type_index(typeid(void));
        std::function<void(Object&, const void*)> call;
    };
    static std::map<Key, std::vector<Entry>>& Table();
};

enum class SceneArgument { None, Bool, Int, Float, String };

/// One call bound in scene data: a method by name on an object or component of the same file.
/// On an event without arguments a call may pass one fixed value ("argument": "Bool", "bool":
/// true), e.g. a button's click calling SetActive(true).
struct SceneCall {
    Ref<Object> target;
    std::string method;
    SceneArgument argument = SceneArgument::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    template <class V> void Reflect(V& v) {
        v("target", target);
        v("method", method);
        v("argument", argument);
        v("bool", boolValue);
        v("int", intValue);
        v("float", floatValue);
        v("string", stringValue);
    }
};

/// An event a scene can bind: the calls listed in the file ("calls": [{"target": 12, "method":
/// "Show"}]) run first, in order, then the listeners added in code. A call whose target is gone
/// is skipped; one whose method is unknown logs an error. Copies (Instantiate) keep the calls,
/// not the code listeners.
template <class... Args> class SceneEvent {
public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : calls(other.calls) {}
    SceneEvent& operator=(const SceneEvent& other) {
        calls = other.calls;
        return *this;
    }

    template <class... P> decltype(auto) Add(P&&... p) { return listeners.Add(std::forward<P>(p)...); }
    template <class... P> void Remove(P&&... p) { listeners.Remove(std::forward<P>(p)...); }
    void RemoveAll(const Object* object) { listeners.RemoveAll(object); }
    /// Listeners added in code (the scene's calls not included).
    Event<Args...>& Listeners() { return listeners; }

    void Invoke(Args... args) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            Object* target = calls[i].target.Get();
            if (!target) continue;
            if (!CallOne(*target, calls[i], args...))
                Log::Error("Scene event: {} '{}' has no method '{}' for this event",
                           target->GetType().fullName, target->Name(), calls[i].method);
        }
        listeners.Invoke(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

    template <class V> void Reflect(V& v) { v("calls", calls); }

    std::vector<SceneCall> calls;

private:
    static bool CallOne(Object& target, const SceneCall& c, Args... args) {
        if constexpr (sizeof...(Args) == 0) {
            switch (c.argument) {
            case SceneArgument::Bool:
                return SceneMethods::Call(target, c.method, c.boolValue);
            case SceneArgument::Int:
                return SceneMethods::Call(target, c.method, c.intValue);
            case SceneArgument::Float:
                return SceneMethods::Call(target, c.method, c.floatValue);
            case SceneArgument::String:
                return SceneMethods::Call(target, c.method, c.stringValue);
            case SceneArgument::None:
                break;
            }
        }
        return SceneMethods::Call(target, c.method, args...);
    }

    Event<Args...> listeners;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::SceneArgument, {Platform::SceneArgument::None, "None"},
                  {Platform::SceneArgument::Bool, "Bool"}, {Platform::SceneArgument::Int, "Int"},
                  {Platform::SceneArgument::Float, "Float"}, {Platform::SceneArgument::String, "String"});
