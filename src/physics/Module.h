#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace NimbEngines::NimbCharacters {

/// Something a character runs after its abilities every physics step (a look, a sound, a probe).
class Module : public Platform::Behaviour {
    GRAVIK_OBJECT(Module, Platform::Behaviour)

public:
    bool moduleEnabled = true;

    /// Once, when the character is registered, after its abilities.
    virtual void InitializeModule() {}
    virtual void UpdateModule(float) {}

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("moduleEnabled", moduleEnabled);
    }
};

/// A module of a character of type T (found on the module's object or above it when it wakes).
/// Inside a derived class `NimbCharacter` names the accessor: spell the base's argument with its
/// namespace (`ModuleOf<NimbEngines::NimbCharacters::NimbCharacter>`).
template <class T> class ModuleOf : public Module {
public:
    T* NimbCharacter() const { return nimbCharacter.Get(); }

    void Awake() override {
        Module::Awake();
        nimbCharacter = GetGameObject().template GetComponentInParent<T>(true);
    }

    template <class V> void Reflect(V& v) { Module::Reflect(v); }

protected:
    ModuleOf() = default;
    Platform::Ref<T> nimbCharacter;
};

} // namespace NimbEngines::NimbCharacters
