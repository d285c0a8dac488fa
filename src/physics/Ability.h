#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"

namespace NimbEngines::NimbCharacters {

class NimbCharacter;

/// Whether the character starts (or stops) an ability by itself on every step, or only when
/// asked.
enum class AbilityManagementTypes { Automatic = 0, Manual = 1 };

/// Markers describing an ability class; the run-time code does not read them.
struct AbilityProcessAttribute {
    int Value = -1;
};
struct AbilityStartTypeAttribute {
    int Value = 0;
};
struct AbilityStopTypeAttribute {
    int Value = 0;
};

/// One thing a character can do (walk, jump, fall...). The character runs its abilities in list
/// order every physics step: an inactive one gets UpdateInactiveAbility, an active one
/// UpdateActiveAbility, and abilities move the character by changing its transient pose.
/// Abilities of the same `process` (0 or more) exclude each other, the one earlier in the list
/// winning.
class Ability : public Platform::Behaviour {
    GRAVIK_OBJECT(Ability, Platform::Behaviour)

public:
    bool abilityEnabled = true;
    bool abilityActiveAtStart = false;
    bool activated = false;
    /// -1: in no process.
    int process = -1;
    AbilityManagementTypes startType = AbilityManagementTypes::Automatic;
    AbilityManagementTypes stopType = AbilityManagementTypes::Automatic;

    /// The class name without its namespace.
    std::string_view name() const { return GetType().name; }

    /// Once, when the character is registered, before a start at start.
    virtual void InitializeAbility() {}
    virtual void UpdateActiveAbility(float) {}
    virtual void UpdateInactiveAbility(float) {}
    virtual bool CanStartAbility() { return true; }
    virtual void OnStartAbility() {}
    virtual bool CanStopAbility() { return true; }
    virtual void OnStopAbility() {}
    /// Asked of every active ability before `other` starts: true refuses the start.
    virtual bool ShouldBlockAbilityStart(Ability&) { return false; }
    /// Asked of the ability starting, about each active one: true stops that one first.
    virtual bool ShouldStopAbilityActivated(Ability&) { return false; }

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("abilityEnabled", abilityEnabled);
        v("abilityActiveAtStart", abilityActiveAtStart);
        v("process", process);
        v("startType", startType);
        v("stopType", stopType);
    }
};

/// An ability of a character of type T (found on the ability's object or above it when the
/// ability wakes). TryStartAbility / TryStopAbility forward to that character; without one they
/// refuse.
template <class T> class AbilityOf : public Ability {
public:
    /// Its character, or null.
    T* Character() const { return nimbCharacter.Get(); }

    bool TryStartAbility(bool force = false);
    bool TryStopAbility(bool force = false);

    void Awake() override {
        Ability::Awake();
        nimbCharacter = GetGameObject().template GetComponentInParent<T>(true);
        if (!nimbCharacter)
            Platform::Log::Warning("{} on '{}': no character of its kind on it or above it; it never runs",
                                   name(), GetGameObject().Name());
    }

    template <class V> void Reflect(V& v) { Ability::Reflect(v); }

protected:
    AbilityOf() = default;
    Platform::Ref<T> nimbCharacter;
};

} // namespace NimbEngines::NimbCharacters

GRAVIK_ENUM_NAMES(NimbEngines::NimbCharacters::AbilityManagementTypes,
                  {NimbEngines::NimbCharacters::AbilityManagementTypes::Automatic, "Automatic"},
                  {NimbEngines::NimbCharacters::AbilityManagementTypes::Manual, "Manual"});
