#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/TypeInfo.h"

namespace Platform {

/// Generation-checked handle to a live Object. A handle whose object was
/// destroyed never resolves again, even if its slot is reused.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 is never a live generation
    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace Detail {
/// One entry of the handle table: the object in the slot and the generation handles must carry.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
/// Where the handle table's entries are, kept in step by Object's constructor whenever the table
/// grows; read by Object::Resolve, which is inline because handles are resolved all the time.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    std::size_t size = 0;
};
extern ObjectSlots objectSlots;
} // namespace Detail

/// Base of everything the engine tracks by handle: game objects, components and
/// assets. Objects are neither copyable nor movable; Instantiate copies them
/// through reflection.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    /// Unique for the whole run, never reused.
    std::uint64_t InstanceId() const { return instanceId; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// True once Destroy was called; the object still exists until the end of the
    /// frame.
    bool IsDestroying() const { return destroying; }
    /// Is this object still in play: Destroy was not called on it and, for a game
    /// object, it is active in the hierarchy; for a component, its object is and
    /// the component is enabled. A destroyed object is never in play (ask through
    /// Platform::InPlay or Ref::InPlay, which also check that it still exists).
    /// Destruction is deferred to the end of the frame, so gameplay code that may
    /// run after an object left play (a listener, a pooled object's step) asks
    /// this rather than whether a handle still resolves.
    virtual bool InPlay() const { return !destroying; }

    virtual const TypeInfo& GetType() const = 0;
    virtual void Accept(JsonWriter& v) const = 0;
    virtual void Accept(JsonReader& v) = 0;
    virtual void Accept(FieldCollector& v) const = 0;
    virtual void Accept(FieldCopier& v) = 0;
    virtual void Accept(RefVisitor& v) = 0;
    /// Fields of the base: none. Derived types call Base::Reflect(v) first.
    template <class V> void Reflect(V&) {}

    /// The live object behind a handle, or null.
    static Object* Resolve(ObjectId id) {
        if (id.generation == 0 || id.index >= Detail::objectSlots.size) return nullptr;
        const Detail::ObjectSlot& slot = Detail::objectSlots.data[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroying() { destroying = true; }

private:
    ObjectId id;
    std::uint64_t instanceId;
    std::string name;
    bool destroying = false;
};

/// Weak reference to an Object of type T: reads as empty once the target is
/// destroyed, through every copy. Use it for anything kept across frames
/// instead of a raw pointer.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null once it is destroyed (or when never set).
    T* Get() const {
        Object* o = Object::Resolve(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    /// The target exists and is in play (see Object::InPlay).
    bool InPlay() const {
        const T* t = Get();
        return t && static_cast<const Object*>(t)->InPlay();
    }
    /// True when the reference was set to an object, alive or not.
    bool WasSet() const { return !id.IsNull(); }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id;
};

/// The one question for "is this object still in play": it exists, Destroy was
/// not called on it, and it is active (a game object active in the hierarchy; a
/// component enabled on such an object). Null and stale handles answer false.
inline bool InPlay(const Object* object) {
    return object && object->InPlay();
}
inline bool InPlay(ObjectId id) {
    return InPlay(Object::Resolve(id));
}

/// dynamic_cast for engine objects; null-safe.
template <class T> T* As(Object* o) {
    return dynamic_cast<T*>(o);
}

} // namespace Platform
