#pragma once

#include <vector>

#include "physics/Ability.h"
#include "physics/Module.h"
#include "physics/Nimbbody.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

namespace NimbEngines::NimbCharacters {

/// A character body: every physics step it works on a transient pose, lets its abilities (in
/// list order, earlier = higher priority) start, stop and move it, writes the pose back to its
/// transform, then runs its modules. Abilities and modules are components listed by the scene.
class NimbCharacter : public Nimbbody {
    GRAVIK_OBJECT(NimbCharacter, Nimbbody)

public:
    /// What the character collides with (its size checks test against these layers).
    Platform::LayerMask collideLayerMask = Platform::LayerMask::Everything();
    /// The layer extra colliders are moved to while they belong to the character.
    int characterLayer = 0;
    float stepHeightMax = 0.5f;
    std::vector<Platform::Ref<Platform::Collider>> extraColliders;
    /// The layer each extra collider had before it was added, in the same order.
    std::vector<int> extraCollidersFormerLayers;
    std::vector<Platform::Ref<Ability>> abilities;
    std::vector<Platform::Ref<Ability>> activeAbilities;
    int activeAbilityCount = 0;
    std::vector<Platform::Ref<Module>> modules;
    Platform::Vec3 transientPosition{0};
    Platform::Quat transientRotation{1, 0, 0, 0};

    Platform::LayerMask CollideLayerMask() const { return collideLayerMask; }
    int CharacterLayer() const { return characterLayer; }
    const Platform::Vec3& TransientPosition() const { return transientPosition; }
    void SetTransientPosition(const Platform::Vec3& value) { transientPosition = value; }
    const Platform::Quat& TransientRotation() const { return transientRotation; }
    void SetTransientRotation(const Platform::Quat& value) { transientRotation = value; }

    /// Starts `ability`: refused (false) when it is active already, when it cannot start (unless
    /// `force`), when an active ability blocks it, or when an earlier-listed ability of its process
    /// is active; later-listed ones of its process, and the active ones it asks to stop, are
    /// stopped with force first. An ability that is not in `abilities` is refused with a warning.
    bool TryStartAbility(Ability& ability, bool force = false);
    /// Stops `ability`: false when it is not active or cannot stop (unless `force`).
    bool TryStopAbility(Ability& ability, bool force = false);
    /// The first active ability of `process`, or null.
    Ability* GetActiveAbilityInProcess(int process) const;
    /// The first ability whose exact type is T, or null.
    template <class T> T* GetAbility() const {
        for (const auto& a : abilities)
            if (Ability* ability = a.Get(); ability && &ability->GetType() == &T::StaticType())
                return static_cast<T*>(ability);
        return nullptr;
    }
    template <class T> bool AbilityIsActive() const {
        const T* a = GetAbility<T>();
        return a && a->activated;
    }
    /// The first module of type T (or derived from it), or null.
    template <class T> T* GetModule() const {
        for (const auto& m : modules)
            if (T* module = dynamic_cast<T*>(m.Get())) return module;
        return nullptr;
    }
    /// Moves the collider's object to `characterLayer`, remembering its layer. A collider added
    /// already is left as it is (its true former layer is kept).
    void AddExtraCollider(Platform::Collider& collider);
    /// Gives a known collider its former layer back and forgets it.
    void RemoveExtraCollider(Platform::Collider& collider);
    /// True when `collider` is part of this character: on its object or an extra collider.
    bool IsOwnCollider(const Platform::Collider* collider) const;

    void Simulate(float deltaFixed) override;
    void Initialization() override;

    template <class V> void Reflect(V& v) {
        Nimbbody::Reflect(v);
        v("collideLayerMask", collideLayerMask);
        v("characterLayer", characterLayer);
        v("stepHeightMax", stepHeightMax);
        v("abilities", abilities);
        v("modules", modules);
    }

protected:
    /// The step of the abilities and modules, after the kinds' own work.
    void SimulateCharacter(float deltaFixed);
    /// True when the capsule between `a` and `b` (a sphere when they meet) with `radius` overlaps
    /// no collider on `collideLayerMask` but the character's own (triggers ignored). It looks at
    /// up to 4 colliders besides the character's own.
    bool HasRoom(const Platform::Vec3& a, const Platform::Vec3& b, float radius) const;

private:
    int IndexOf(const Ability& ability) const;
    void Stop(Ability& ability);
};

template <class T> bool AbilityOf<T>::TryStartAbility(bool force) {
    T* c = nimbCharacter.Get();
    return c && c->TryStartAbility(*this, force);
}
template <class T> bool AbilityOf<T>::TryStopAbility(bool force) {
    T* c = nimbCharacter.Get();
    return c && c->TryStopAbility(*this, force);
}

} // namespace NimbEngines::NimbCharacters
