#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

/// Names of an enumeration's values, for files and for look-ups by name.
/// Specialise at global scope with GRAVIK_ENUM_NAMES; enumerations without
/// names are written as integers.
template <class E> struct EnumNames;

template <class E> constexpr bool HasEnumNames = requires {
    EnumNames<E>::values;
};

/// Name of an enumeration value, or empty when it has no name.
template <class E> std::string_view EnumToString(E value) {
    if constexpr (HasEnumNames<E>) {
        for (auto& [v, name] : EnumNames<E>::values)
            if (v == value) return name;
    }
    return {};
}

/// The value named `name`, or nullopt.
template <class E> std::optional<E> EnumFromString(std::string_view name) {
    if constexpr (HasEnumNames<E>) {
        for (auto& [v, n] : EnumNames<E>::values)
            if (n == name) return v;
    }
    return std::nullopt;
}

/// A plain struct whose fields are listed by `template <class V> void
/// Reflect(V& v)`.
template <class T>
concept Reflectable = requires(T& t, int& v) {
    t.Reflect(v);
};

} // namespace Platform

/// `GRAVIK_ENUM_NAMES(Gravik::EndTypes, {Gravik::EndTypes::Undefined,
/// "Undefined"}, ...)` at global scope.
#define GRAVIK_ENUM_NAMES(E, ...)                                                                            \
    template <> struct Platform::EnumNames<E> {                                                              \
        static constexpr std::pair<E, std::string_view> values[] = {__VA_ARGS__};                            \
    }
