#pragma once

#include <string_view>

#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"

namespace BrelkTools::Core::DesignPatterns {

/// The resource name under which a scriptable singleton's asset is found
/// (content/resources/<filename>.json). Declared for a type with
/// GRAVIK_SINGLETON_SCRIPTABLE_OBJECT in its .cpp; derived types without their own declaration
/// use their base's.
struct SingletonScriptableObjectAttribute {
    std::string_view filename;
};

/// Common base of the data assets that are loaded once at start-up and then reached through
/// their type's Instance().
class SingletonScriptableObjectBase : public Platform::Asset {
    GRAVIK_OBJECT(SingletonScriptableObjectBase, Platform::Asset)

public:
    /// Records `attribute` for `type` (static registration, before main).
    static void Declare(const Platform::TypeInfo& type, SingletonScriptableObjectAttribute attribute);
    /// The attribute of `type` or of its nearest base that has one; null when none has.
    static const SingletonScriptableObjectAttribute* AttributeOf(const Platform::TypeInfo& type);
    /// The start-up scan: for every concrete derived type with an attribute, loads the asset of
    /// that resource name and calls its Initialize(). A missing resource is skipped silently.
    /// Returns how many assets were initialised.
    static int RunStartupScan();

    /// Called once the asset was loaded by the scan; the generic base registers the instance.
    virtual void Initialize() {}

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

protected:
    SingletonScriptableObjectBase() = default;
};

/// A scriptable singleton of type T. T declares GRAVIK_OBJECT(T, SingletonScriptableObject<T>).
template <class T> class SingletonScriptableObject : public SingletonScriptableObjectBase {
public:
    /// The asset registered by Initialize(), or null when its resource was never found.
    static T* Instance() { return instance.Get(); }

    /// Registers this asset as the instance. An override calls the base first.
    void Initialize() override { instance = dynamic_cast<T*>(this); }

protected:
    SingletonScriptableObject() = default;

private:
    static inline Platform::Ref<T> instance;
};

} // namespace BrelkTools::Core::DesignPatterns

/// In a scriptable singleton's .cpp, inside its namespace, after GRAVIK_REGISTER:
/// `GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(BuildSetting, "BuildHelpersSetting")`.
#define GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(Type, Filename)                                                   \
    namespace {                                                                                              \
    const bool gravikScriptable_##Type =                                                                     \
        (::BrelkTools::Core::DesignPatterns::SingletonScriptableObjectBase::Declare(                         \
             Type::StaticType(),                                                                             \
             ::BrelkTools::Core::DesignPatterns::SingletonScriptableObjectAttribute{Filename}),              \
         true);                                                                                              \
    }
