#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

/// The sane range of a count in content (how many copies, particles, pooled objects, buffer
/// entries): a reflected field declared as `v("number", number, CountLimit{0, 500})` is refused at
/// load outside it, with one line naming the field and the limit, and is visited as a plain field
/// everywhere else.
struct CountLimit {
    long long min = 0;
    long long max = 0;
};

class Object;
class Component;
class JsonWriter;
class JsonReader;
class FieldCollector;
class FieldCopier;
class RefVisitor;

/// Which per-frame hooks a component type overrides; the engine only walks
/// types that do.
struct HookMask {
    bool fixedUpdate = false;
    bool update = false;
    bool lateUpdate = false;
    bool animatorIK = false;
    bool visibility = false; ///< OnBecameVisible or OnBecameInvisible
};

/// Run-time description of a reflected type: its names, base, factory and, for
/// components, the execution order and the hooks it overrides.
struct TypeInfo {
    std::string name;     ///< class name, e.g. "PlayerController"
    std::string fullName; ///< namespace-qualified with dots, e.g.
                          ///< "Gravik.PlayerController"
    const TypeInfo* base = nullptr;
    Object* (*factory)() = nullptr; ///< null for abstract types
    int executionOrder = 0;
    bool isComponent = false;
    HookMask hooks;

    /// True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
};

/// Maps the type names used in files to their types. A name is looked up first
/// as a full name, then as a short name when that short name is unambiguous.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    /// Null when unknown or when a short name is shared by several types.
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
    /// Every registered concrete type deriving from `base` (base itself included
    /// when concrete).
    static std::vector<const TypeInfo*> Derived(const TypeInfo& base);
};

namespace Detail {
template <class T> Object* Create() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return new T();
}
/// "A.B.C" from the compiler's signature of DottedTypeName<A::B::C>.
std::string DottedFromSignature(std::string_view signature);
/// The namespace-qualified name of T with dots: `Gravik::Games::PlayerController` gives
/// "Gravik.Games.PlayerController". Computed once per type.
template <class T> const char* DottedTypeName() {
    static const std::string name = DottedFromSignature(__PRETTY_FUNCTION__);
    return name.c_str();
}
template <class T> constexpr bool HasExecutionOrder = requires {
    T::executionOrder;
};
} // namespace Detail

} // namespace Platform

/// Declares a reflected object type inside its class body:
/// `GRAVIK_OBJECT(PlayerController, Behaviour)`. Pair it with GRAVIK_REGISTER
/// in the type's .cpp. The type lists its fields in `template <class V> void
/// Reflect(V& v) { Base::Reflect(v); v("speed", speed); }`.
#define GRAVIK_OBJECT(Type, BaseType)                                                                        \
public:                                                                                                      \
    using Base = BaseType;                                                                                   \
    using ReflectedSelf = Type;                                                                              \
    static const ::Platform::TypeInfo& StaticType();                                                         \
    const ::Platform::TypeInfo& GetType() const override {                                                   \
        return StaticType();                                                                                 \
    }                                                                                                        \
    void Accept(::Platform::JsonWriter& v) const override;                                                   \
    void Accept(::Platform::JsonReader& v) override;                                                         \
    void Accept(::Platform::FieldCollector& v) const override;                                               \
    void Accept(::Platform::FieldCopier& v) override;                                                        \
    void Accept(::Platform::RefVisitor& v) override;                                                         \
                                                                                                             \
private:

/// Defines what GRAVIK_OBJECT declared and registers the type, inside the type's namespace.
/// `GRAVIK_REGISTER(Type)` registers it under its namespace-qualified name with dots
/// (`Gravik::Games::PlayerController` as "Gravik.Games.PlayerController");
/// `GRAVIK_REGISTER(Type, "Full.Name")` under another name, where files know it by one.
/// Include "platform/engine/Serialization.h" before using it.
#define GRAVIK_REGISTER(...)                                                                                 \
    GRAVIK_REGISTER_PICK(__VA_ARGS__, GRAVIK_REGISTER_NAMED, GRAVIK_REGISTER_DERIVED)(__VA_ARGS__)
#define GRAVIK_REGISTER_PICK(_1, _2, chosen, ...) chosen
#define GRAVIK_REGISTER_DERIVED(Type) GRAVIK_REGISTER_NAMED(Type, ::Platform::Detail::DottedTypeName<Type>())
#define GRAVIK_REGISTER_NAMED(Type, FullName)                                                                \
    const ::Platform::TypeInfo& Type::StaticType() {                                                         \
        static const ::Platform::TypeInfo info = ::Platform::Detail::MakeTypeInfo<Type>(FullName);           \
        return info;                                                                                         \
    }                                                                                                        \
    void Type::Accept(::Platform::JsonWriter& v) const {                                                     \
        const_cast<Type*>(this)->Reflect(v);                                                                 \
    }                                                                                                        \
    void Type::Accept(::Platform::JsonReader& v) {                                                           \
        Reflect(v);                                                                                          \
    }                                                                                                        \
    void Type::Accept(::Platform::FieldCollector& v) const {                                                 \
        const_cast<Type*>(this)->Reflect(v);                                                                 \
    }                                                                                                        \
    void Type::Accept(::Platform::FieldCopier& v) {                                                          \
        Reflect(v);                                                                                          \
    }                                                                                                        \
    void Type::Accept(::Platform::RefVisitor& v) {                                                           \
        Reflect(v);                                                                                          \
    }                                                                                                        \
    namespace {                                                                                              \
    const bool gravikRegistered_##Type = (::Platform::TypeRegistry::Register(Type::StaticType()), true);     \
    }
