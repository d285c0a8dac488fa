#pragma once

// Reflection visitors: JSON writing and reading, field copying and reference
// remapping. Include this in the .cpp of every reflected type (GRAVIK_REGISTER
// needs it), not in headers.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"

namespace Platform {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Numbers

/// The whole number `j` holds when it fits T: an integer, or a number without a fraction ("3.0").
/// False, with `out` unchanged, for anything else: a fraction, a value outside T's range (no
/// wrapping, no clamping), a non-number. Every loader reads whole numbers through this.
template <std::integral T>
requires(!std::is_same_v<T, bool>) [[nodiscard]] bool JsonToInteger(const nlohmann::json& j, T& out) {
    if (j.is_number_unsigned()) {
        std::uint64_t v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    // Both bounds are exact in a double: the minimum is 0 or -2^n, the end is 2^n.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double end = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (d < lowest || d >= end) return false;
    if constexpr (std::is_signed_v<T>)
        out = static_cast<T>(static_cast<std::int64_t>(d));
    else
        out = static_cast<T>(static_cast<std::uint64_t>(d));
    return true;
}

/// The number `j` holds when it is finite and within T's range (float or double). False, with
/// `out` unchanged, otherwise.
template <std::floating_point T> [[nodiscard]] bool JsonToFloat(const nlohmann::json& j, T& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

/// The problem text of a failed JsonToInteger<T>: "expected an integer" for a non-number, else
/// "expected an integer from <min> to <max>, got <value>".
template <std::integral T> std::string IntegerProblem(const nlohmann::json& j) {
    if (!j.is_number()) return "expected an integer";
    return "expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump();
}

/// The problem text of a failed JsonToFloat: "expected a number" for a non-number, else
/// "expected a finite number within float range, got <value>".
std::string FloatProblem(const nlohmann::json& j);

/// A reflected struct that is not an engine Object.
template <class T>
concept PlainData = !std::is_base_of_v<Object, T>;

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

/// Layer names for masks written as lists of names (set by the collision layers
/// asset).
class LayerNames {
public:
    static const std::string& Name(int layer);
    static int Layer(std::string_view name); ///< -1 when unknown
    static void Set(int layer, std::string name);
};

// ---------------------------------------------------------------------------------------------
// Writing

/// Writes the visited fields into a JSON object in declared order. References
/// are written through `writeRef` (null when unset).
class JsonWriter {
public:
    using RefWriter = std::function<OrderedJson(const Object*)>;
    explicit JsonWriter(OrderedJson& target, RefWriter refWriter = {})
        : out(target), writeRef(std::move(refWriter)) {}

    template <class F> void operator()(const char* name, F& field) { out[name] = Value(field); }
    template <class F> void operator()(const char* name, F& field, CountLimit) { (*this)(name, field); }

    template <class F> OrderedJson Value(const F& f) {
        if constexpr (std::is_same_v<F, bool>) {
            return f;
        } else if constexpr (std::is_enum_v<F>) {
            if constexpr (HasEnumNames<F>) {
                std::string_view n = EnumToString(f);
                if (!n.empty()) return std::string(n);
            }
            return static_cast<long long>(f);
        } else if constexpr (std::is_arithmetic_v<F>) {
            return f;
        } else if constexpr (std::is_same_v<F, std::string>) {
            return f;
        } else if constexpr (std::is_same_v<F, Vec2>) {
            return OrderedJson::array({f.x, f.y});
        } else if constexpr (std::is_same_v<F, Vec3>) {
            return OrderedJson::array({f.x, f.y, f.z});
        } else if constexpr (std::is_same_v<F, Vec4>) {
            return OrderedJson::array({f.x, f.y, f.z, f.w});
        } else if constexpr (std::is_same_v<F, glm::ivec2>) {
            return OrderedJson::array({f.x, f.y});
        } else if constexpr (std::is_same_v<F, Quat>) {
            Vec3 e = Math::ToEuler(f);
            return OrderedJson::array({e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<F, Color>) {
            return OrderedJson::array({f.r, f.g, f.b, f.a});
        } else if constexpr (std::is_same_v<F, Rect>) {
            return OrderedJson::array({f.x, f.y, f.width, f.height});
        } else if constexpr (std::is_same_v<F, LayerMask>) {
            return f.value;
        } else if constexpr (IsRef<F>::value) {
            Object* o = Object::Resolve(f.Id());
            if (!o) return nullptr;
            return writeRef ? writeRef(o) : OrderedJson(nullptr);
        } else if constexpr (IsVector<F>::value) {
            OrderedJson a = OrderedJson::array();
            for (const auto& item : f) a.push_back(Value(item));
            return a;
        } else if constexpr (Reflectable<F>) {
            OrderedJson o = OrderedJson::object();
            JsonWriter nested(o, writeRef);
            const_cast<F&>(f).Reflect(nested);
            return o;
        } else {
            static_assert(sizeof(F) == 0, "field type cannot be written to JSON");
        }
    }

private:
    OrderedJson& out;
    RefWriter writeRef;
};

// ---------------------------------------------------------------------------------------------
// Reading

/// Reads the visited fields from a JSON object. Unknown members are ignored,
/// missing ones keep their values. The first type mismatch is recorded (with
/// its JSON location) and stops reading; in a dry run nothing is written, so a
/// caller can check before it changes anything.
class JsonReader {
public:
    /// Resolves a reference member (an id or an asset path) to an object; null
    /// for none. Sets `error` when it cannot.
    using RefResolver = std::function<Object*(const Json& value, std::string& error)>;

    JsonReader(const Json& source, std::string location, bool dryRun, RefResolver resolver = {})
        : in(source), where(std::move(location)), dry(dryRun), resolve(std::move(resolver)) {}

    template <class F> void operator()(const char* name, F& field) {
        if (!error.empty() || !in.is_object()) return;
        auto it = in.find(name);
        if (it == in.end()) return;
        Read(*it, field, where + "/" + name);
    }
    template <std::integral F> void operator()(const char* name, F& field, CountLimit limit) {
        if (!error.empty() || !in.is_object()) return;
        auto it = in.find(name);
        if (it == in.end()) return;
        const std::string at = where + "/" + name;
        long long v = 0;
        if (!JsonToInteger(*it, v) || v < limit.min || v > limit.max) {
            if (!it->is_number()) return Fail(at, "expected an integer");
            return Fail(at, std::string(name) + " " + it->dump() + " is outside its limits, " +
                                std::to_string(limit.min) + " to " + std::to_string(limit.max));
        }
        if (!dry) field = static_cast<F>(v);
    }

    bool Failed() const { return !error.empty(); }
    /// "<location>: <problem>" of the first failure.
    const std::string& Error() const { return error; }
    void Fail(const std::string& location, const std::string& problem) {
        if (error.empty()) error = (location.empty() ? std::string("/") : location) + ": " + problem;
    }

    template <class F> void Read(const Json& j, F& f, const std::string& at) {
        if constexpr (std::is_same_v<F, bool>) {
            if (!j.is_boolean()) return Fail(at, "expected a boolean");
            if (!dry) f = j.get<bool>();
        } else if constexpr (std::is_enum_v<F>) {
            if (j.is_string()) {
                auto v = EnumFromString<F>(j.get<std::string>());
                if (!v) return Fail(at, "unknown value \"" + j.get<std::string>() + "\"");
                if (!dry) f = *v;
            } else if (j.is_number()) {
                std::underlying_type_t<F> v{};
                if (!JsonToInteger(j, v)) return Fail(at, IntegerProblem<std::underlying_type_t<F>>(j));
                if (!dry) f = static_cast<F>(v);
            } else {
                return Fail(at, "expected an enumeration name or number");
            }
        } else if constexpr (std::is_integral_v<F>) {
            F v{};
            if (!JsonToInteger(j, v)) return Fail(at, IntegerProblem<F>(j));
            if (!dry) f = v;
        } else if constexpr (std::is_floating_point_v<F>) {
            F v{};
            if (!JsonToFloat(j, v)) return Fail(at, FloatProblem(j));
            if (!dry) f = v;
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (!j.is_string()) return Fail(at, "expected a string");
            if (!dry) f = j.get<std::string>();
        } else if constexpr (std::is_same_v<F, glm::ivec2>) {
            if (!j.is_array() || j.size() != 2) return Fail(at, "expected an array of 2 whole numbers");
            glm::ivec2 v{};
            for (int i = 0; i < 2; ++i) {
                const Json& e = j[static_cast<std::size_t>(i)];
                if (!JsonToInteger(e, v[i]))
                    return Fail(at + "/" + std::to_string(i), IntegerProblem<int>(e));
            }
            if (!dry) f = v;
        } else if constexpr (std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> || std::is_same_v<F, Vec4>) {
            constexpr int n = F::length();
            float v[4];
            if (!Numbers(j, n, v, at)) return;
            if (!dry)
                for (int i = 0; i < n; ++i) f[i] = static_cast<typename F::value_type>(v[i]);
        } else if constexpr (std::is_same_v<F, Quat>) {
            float v[4];
            if (j.is_array() && j.size() == 4) {
                if (!Numbers(j, 4, v, at)) return;
                if (!dry) f = Math::SafeNormalize(Quat(v[3], v[0], v[1], v[2]));
                return;
            }
            if (!Numbers(j, 3, v, at)) return;
            if (!dry) f = Math::Euler({v[0], v[1], v[2]});
        } else if constexpr (std::is_same_v<F, Color>) {
            Color c;
            if (!ParseColor(j, c, at)) return;
            if (!dry) f = c;
        } else if constexpr (std::is_same_v<F, Rect>) {
            float v[4];
            if (!Numbers(j, 4, v, at)) return;
            if (!dry) f = Rect{v[0], v[1], v[2], v[3]};
        } else if constexpr (std::is_same_v<F, LayerMask>) {
            LayerMask m;
            if (!ParseMask(j, m, at)) return;
            if (!dry) f = m;
        } else if constexpr (IsRef<F>::value) {
            using T = std::remove_pointer_t<decltype(f.Get())>;
            if (j.is_null()) {
                if (!dry) f.Reset();
                return;
            }
            if (!resolve) return Fail(at, "references cannot be resolved here");
            std::string problem;
            Object* o = resolve(j, problem);
            if (!problem.empty()) return Fail(at, problem);
            T* typed = Cast<T>(o);
            if (o && !typed)
                return Fail(at, "referenced object is a " + o->GetType().name + ", not the expected type");
            if (!dry) f = Ref<T>(typed);
        } else if constexpr (IsVector<F>::value) {
            if (!j.is_array()) return Fail(at, "expected an array");
            using Item = typename F::value_type;
            if (dry) {
                Item probe{};
                for (std::size_t i = 0; i < j.size() && error.empty(); ++i)
                    Read(j[i], probe, at + "/" + std::to_string(i));
                return;
            }
            F result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size() && error.empty(); ++i) {
                Item item{};
                if (i < f.size()) item = f[i]; // nested structs keep members the file leaves out
                Read(j[i], item, at + "/" + std::to_string(i));
                result.push_back(std::move(item));
            }
            if (error.empty()) f = std::move(result);
        } else if constexpr (Reflectable<F>) {
            if (!j.is_object()) return Fail(at, "expected an object");
            JsonReader nested(j, at, dry, resolve);
            f.Reflect(nested);
            if (nested.Failed() && error.empty()) error = nested.error;
        } else {
            static_assert(sizeof(F) == 0, "field type cannot be read from JSON");
        }
    }

private:
    template <class T> static T* Cast(Object* o) {
        if (!o) return nullptr;
        if (T* t = dynamic_cast<T*>(o)) return t;
        // A reference to an object fills a component field with its first such
        // component, and a reference to a component fills an object field with its
        // owner.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* c = dynamic_cast<Component*>(o)) return &c->GetGameObject();
        }
        return nullptr;
    }
    bool Numbers(const Json& j, int n, float* v, const std::string& at);
    bool ParseColor(const Json& j, Color& c, const std::string& at);
    bool ParseMask(const Json& j, LayerMask& m, const std::string& at);

    const Json& in;
    std::string where;
    bool dry;
    RefResolver resolve;
    std::string error;
};

// ---------------------------------------------------------------------------------------------
// Copying

/// First pass of a copy: remembers where each field of the source lives. With `named`, also each
/// field's name, type and assignment, for copies that match fields by name.
class FieldCollector {
public:
    struct Named {
        const char* name;
        const std::type_info* type;
        void (*assign)(void* to, const void* from);
    };
    FieldCollector() = default;
    explicit FieldCollector(bool withNames) : named(withNames) {}
    template <class F> void operator()(const char* name, F& field, CountLimit) { (*this)(name, field); }
    template <class F> void operator()(const char* name, F& field) {
        fields.push_back(&field);
        if (named)
            details.push_back(Named{name, &typeid(F), [](void* to, const void* from) {
                                        *static_cast<F*>(to) = *static_cast<const F*>(from);
                                    }});
    }
    std::vector<const void*> fields;
    std::vector<Named> details;

private:
    bool named = false;
};

/// Second pass: assigns each field of the destination from the collected source
/// field (same type and order, since both objects have the same type).
class FieldCopier {
public:
    explicit FieldCopier(const std::vector<const void*>& source) : from(source) {}
    template <class F> void operator()(const char*, F& field) {
        if (next < from.size()) field = *static_cast<const F*>(from[next++]);
    }
    template <class F> void operator()(const char* name, F& field, CountLimit) { (*this)(name, field); }

private:
    const std::vector<const void*>& from;
    std::size_t next = 0;
};

/// Visits every reference (including those in lists and nested structs) so that
/// a copy can point them into itself.
class RefVisitor {
public:
    explicit RefVisitor(std::function<Object*(Object*)> remapFn) : remap(std::move(remapFn)) {}
    template <class F> void operator()(const char*, F& field) { Visit(field); }
    template <class F> void operator()(const char*, F& field, CountLimit) { Visit(field); }

private:
    template <class F> void Visit(F& f) {
        if constexpr (IsRef<F>::value) {
            using T = std::remove_pointer_t<decltype(f.Get())>;
            if (Object* o = f.Get()) {
                Object* mapped = remap(o);
                if (mapped != o) f = Ref<T>(dynamic_cast<T*>(mapped));
            }
        } else if constexpr (IsVector<F>::value) {
            if constexpr (IsRef<typename F::value_type>::value || Reflectable<typename F::value_type>)
                for (auto& item : f) Visit(item);
        } else if constexpr (Reflectable<F>) {
            f.Reflect(*this);
        }
    }
    std::function<Object*(Object*)> remap;
};

// ---------------------------------------------------------------------------------------------
// Type information

namespace Detail {
template <class T> constexpr bool HasStaticType = requires {
    T::StaticType();
};

template <class T> TypeInfo MakeTypeInfo(const char* fullName) {
    TypeInfo info;
    std::string full = fullName;
    auto dot = full.rfind('.');
    info.fullName = full;
    info.name = dot == std::string::npos ? full : full.substr(dot + 1);
    if constexpr (!std::is_same_v<T, Object> && HasStaticType<typename T::Base>)
        info.base = &T::Base::StaticType();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.factory = []() -> Object* { return new T(); };
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        info.executionOrder = T::executionOrder;
        info.hooks.fixedUpdate =
            !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
        info.hooks.update = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
        info.hooks.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
        info.hooks.animatorIK =
            !std::is_same_v<decltype(&T::OnAnimatorIK), decltype(&Component::OnAnimatorIK)>;
        info.hooks.visibility =
            !std::is_same_v<decltype(&T::OnBecameVisible), decltype(&Component::OnBecameVisible)> ||
            !std::is_same_v<decltype(&T::OnBecameInvisible), decltype(&Component::OnBecameInvisible)>;
        info.hooks.visibility =
            !std::is_same_v<decltype(&T::OnBecameVisible), decltype(&Component::OnBecameVisible)> ||
            !std::is_same_v<decltype(&T::OnBecameInvisible), decltype(&Component::OnBecameInvisible)>;
    }
    return info;
}
} // namespace Detail

// ---------------------------------------------------------------------------------------------
// Whole objects and structs

/// One-line JSON (no spaces) of an object's or struct's fields in declared
/// order.
std::string ToJsonString(const Object& object, const JsonWriter::RefWriter& writeRef = {});
template <PlainData T> std::string ToJsonString(const T& value) {
    OrderedJson j = OrderedJson::object();
    JsonWriter w(j);
    const_cast<T&>(value).Reflect(w);
    return j.dump();
}

/// Parses `text` and reads it into `target`. On failure `target` is unchanged
/// and `error` reads
/// "<file>:<line>:<column>: <problem>" for syntax errors or "<file>: <JSON
/// location>: <problem>".
[[nodiscard]] bool FromJsonString(std::string_view text, Object& target, std::string& error,
                                  std::string_view file = "<string>",
                                  const JsonReader::RefResolver& resolve = {});
/// Deepest nesting of arrays and objects any file the game reads may hold. Real files stay under
/// 20; copying, comparing or printing a value recurses once per level, so far deeper values would
/// overflow the stack.
inline constexpr int maxJsonDepth = 256;
/// The one way into JSON text for every loader: parses `text` into `out` and never throws. False
/// when the text is not JSON, holds a number no double can hold ("1e400") or nests arrays and
/// objects deeper than `maxJsonDepth` (refused while parsing, before anything walks the value);
/// `error` then reads "<file>:<line>:<column>: malformed JSON (...)", "<file>: JSON nested deeper
/// than 256 levels" or "<file>: ..." and `out` is unchanged.
[[nodiscard]] bool ParseJson(std::string_view text, Json& out, std::string& error, std::string_view file);
/// Reads an already parsed object into `target`, all or nothing.
[[nodiscard]] bool ReadObject(const Json& j, Object& target, std::string& error, std::string_view location,
                              const JsonReader::RefResolver& resolve = {});

template <PlainData T>
[[nodiscard]] bool FromJsonString(std::string_view text, T& target, std::string& error,
                                  std::string_view file = "<string>") {
    Json j;
    if (!ParseJson(text, j, error, file)) return false;
    if (!j.is_object()) {
        error = std::string(file) + ": /: expected an object";
        return false;
    }
    JsonReader check(j, "", true);
    target.Reflect(check);
    if (check.Failed()) {
        error = std::string(file) + ": " + check.Error();
        return false;
    }
    JsonReader apply(j, "", false);
    target.Reflect(apply);
    return true;
}

} // namespace Platform
