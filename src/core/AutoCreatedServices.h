#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace NimbKit {

/// Makes the services that exist before the first scene: one persistent object per concrete
/// type, named after the type's full name, holding one component of that type.
class AutoCreatedServices {
public:
    /// For every registered concrete type deriving from `base` (ordered by execution order, then
    /// full name), creates its service unless one already exists. Returns how many were created.
    static int Scan(const Platform::TypeInfo& base);
    /// The live component of exactly `type` on a persistent service object, creating it when
    /// missing. Null (with one error line) for types that cannot be created or when no engine runs.
    static Platform::Component* Ensure(const Platform::TypeInfo& type);
    template <class T> static T* Ensure() { return static_cast<T*>(Ensure(T::StaticType())); }
    /// The existing service of exactly `type`, or null.
    static Platform::Component* Find(const Platform::TypeInfo& type);
};

/// The instance side of an auto-created service of type T, shared by both families:
/// `FamilyBase` is the family's common base (what its start-up scan looks for). Instance() is the
/// last T that woke, never created on demand (the start-up scan made it).
template <class FamilyBase, class T> class AutoCreatedSingleton : public FamilyBase {
public:
    /// The registered service, or null before it woke and after it was destroyed.
    static T* Instance() { return instance.Get(); }
    /// Registers this component as the instance. A subclass overriding Awake calls the base first.
    void Awake() override { instance = static_cast<T*>(this); }

protected:
    AutoCreatedSingleton() = default;

private:
    static inline Platform::Ref<T> instance;
};

} // namespace NimbKit
