#pragma once

#include <string_view>

#include "platform/engine/Object.h"

namespace Platform {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;

/// Something attached to a GameObject. The engine calls the hooks below;
/// override them as public members (the engine only walks the types that
/// override FixedUpdate, Update or LateUpdate).
///
/// Order: Awake then OnEnable when the component is added to (or its object is
/// created) active in the hierarchy, parent objects first; otherwise both wait
/// for the first activation. Start runs once before the component's first
/// FixedUpdate or Update. Per frame: FixedUpdate (zero or more times), Update,
/// LateUpdate, each in execution order then creation order. OnDisable when it
/// stops being active and enabled (children first); OnDestroy when destroyed,
/// if it was awake.
class Component : public Object {
    GRAVIK_OBJECT(Component, Object)

public:
    /// Lower runs earlier within a frame; derived types inherit it unless they
    /// declare their own.
    static constexpr int executionOrder = 0;

    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    /// Enabled flag of this component (always true for components that cannot be
    /// switched off).
    bool IsEnabled() const { return enabled; }
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    /// Same as IsActiveAndEnabled: enabled, on an object in play, not being destroyed.
    bool InPlay() const override { return IsActiveAndEnabled(); }
    bool IsAwake() const { return awake; }
    bool IsStarted() const { return started; }
    /// Creation order for tie-breaking; increases over the run.
    std::uint64_t Serial() const { return serial; }

    /// Starts a routine owned by this component; it stops when the component is
    /// destroyed or its object is deactivated. Its first step runs before this
    /// call returns.
    RoutineHandle StartRoutine(Routine routine, std::string_view tag = {});
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this component started with `tag`.
    void StopRoutines(std::string_view tag);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    /// After the frame's animation pass, for each animator layer on this object.
    virtual void OnAnimatorIK(int) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    template <class V> void Reflect(V& v) { Object::Reflect(v); }

protected:
    Component() = default;
    /// Changes the enabled flag and runs OnEnable / OnDisable as needed.
    void SetEnabledInternal(bool value);

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectBuilder;
    GameObject* owner = nullptr;
    std::uint64_t serial = 0;
    bool enabled = true;
    bool awake = false;
    bool started = false;
    bool enabledCalled = false; ///< OnEnable ran and OnDisable has not yet
    bool startQueued = false;
};

/// A component that can be switched on and off. Switching keeps its state.
class Behaviour : public Component {
    GRAVIK_OBJECT(Behaviour, Component)

public:
    void SetEnabled(bool value) { SetEnabledInternal(value); }
    bool Enabled() const { return IsEnabled(); }

    template <class V> void Reflect(V& v) { Component::Reflect(v); }

protected:
    Behaviour() = default;
};

} // namespace Platform
