/*
 * Runs a character's physics step and keeps its set of active abilities. SimulateCharacter copies
 * the transform into a transient pose, lets the abilities start, stop and change it, writes it
 * back and then updates the modules. Starts and stops go through TryStartAbility and
 * TryStopAbility, which keep the `activated` flags, activeAbilities and activeAbilityCount in
 * agreement. HasRoom serves the size checks of derived characters and relies on IsOwnCollider to
 * pass over the character's own shapes.
 */
#include "physics/NimbCharacter.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace NimbEngines::NimbCharacters {

using namespace Platform;

GRAVIK_REGISTER(NimbCharacter)

int NimbCharacter::IndexOf(const Ability& ability) const {
    for (std::size_t i = 0; i < abilities.size(); ++i)
        if (abilities[i].Get() == &ability) return static_cast<int>(i);
    return -1;
}

bool NimbCharacter::TryStartAbility(Ability& a, bool force) {
    if (a.activated) return false;
    const int index = IndexOf(a);
    if (index < 0) {
        Log::Warning("NimbCharacter.TryStartAbility: {} is not an ability of '{}'; not started", a.name(),
                     GetGameObject().Name());
        return false;
    }
    // Force skips only this question; an active ability can still block the start below.
    if (!force && !a.CanStartAbility()) return false;
    for (const auto& r : activeAbilities)
        if (Ability* other = r.Get(); other && other->ShouldBlockAbilityStart(a)) return false;
    // A lower list index wins within a process: with the starter at index 1, an active ability at
    // 3 is stopped, while one at 0 refuses the start. Process -1 skips this.
    if (a.process >= 0) {
        // Goes backwards because stopping erases an entry, which shifts only those already
        // visited.
        for (int i = static_cast<int>(activeAbilities.size()) - 1; i >= 0; --i) {
            Ability* other = activeAbilities[static_cast<std::size_t>(i)].Get();
            if (!other || other->process != a.process) continue;
            if (IndexOf(*other) < index) return false;
            TryStopAbility(*other, true);
        }
    }
    for (int i = static_cast<int>(activeAbilities.size()) - 1; i >= 0; --i) {
        // A stop above may have shortened the list.
        if (i >= static_cast<int>(activeAbilities.size())) continue;
        Ability* other = activeAbilities[static_cast<std::size_t>(i)].Get();
        if (other && a.ShouldStopAbilityActivated(*other)) TryStopAbility(*other, true);
    }
    // Set before the callback, so a nested start of the same ability from OnStartAbility returns
    // false.
    a.activated = true;
    a.OnStartAbility();
    activeAbilities.emplace_back(&a);
    activeAbilityCount += 1;
    return true;
}

bool NimbCharacter::TryStopAbility(Ability& a, bool force) {
    if (!a.activated) return false;
    if (!force && !a.CanStopAbility()) return false;
    Stop(a);
    return true;
}

void NimbCharacter::Stop(Ability& a) {
    // Cleared first, so a stop requested again inside OnStopAbility returns false instead of
    // recursing.
    a.activated = false;
    a.OnStopAbility();
    auto it = std::find_if(activeAbilities.begin(), activeAbilities.end(),
                           [&](const Ref<Ability>& r) { return r.Get() == &a; });
    if (it != activeAbilities.end()) {
        activeAbilities.erase(it);
        activeAbilityCount -= 1;
    }
}

Ability* NimbCharacter::GetActiveAbilityInProcess(int process) const {
    // Starts append to the list, so the first match is the one started earliest.
    for (const auto& r : activeAbilities)
        if (Ability* a = r.Get(); a && a->process == process) return a;
    return nullptr;
}

void NimbCharacter::AddExtraCollider(Collider& c) {
    for (const auto& r : extraColliders)
        if (r.Get() == &c) return; // its former layer is the one remembered the first time
    // The layer is read before SetLayer replaces it. Both vectors grow together because
    // RemoveExtraCollider finds the layer by the collider's index.
    GameObject& go = c.GetGameObject();
    extraColliders.emplace_back(&c);
    extraCollidersFormerLayers.push_back(go.Layer());
    go.SetLayer(characterLayer);
}

void NimbCharacter::RemoveExtraCollider(Collider& c) {
    for (std::size_t i = 0; i < extraColliders.size(); ++i) {
        if (extraColliders[i].Get() != &c) continue;
        c.GetGameObject().SetLayer(extraCollidersFormerLayers[i]);
        extraColliders.erase(extraColliders.begin() + static_cast<std::ptrdiff_t>(i));
        extraCollidersFormerLayers.erase(extraCollidersFormerLayers.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool NimbCharacter::IsOwnCollider(const Collider* c) const {
    if (!c) return false;
    if (&c->GetGameObject() == &GetGameObject()) return true;
    if (const Rigidbody* body = rigidbody.Get(); body && c->AttachedRigidbody() == body) return true;
    for (const auto& r : extraColliders)
        if (r.Get() == c) return true;
    return false;
}

bool NimbCharacter::HasRoom(const Vec3& a, const Vec3& b, float radius) const {
    // Room for 4 strangers besides the character's own colliders, which never count against it.
    static std::array<Collider*, 16> found;
    // The 1 allows for a collider on the character's own object. With two body colliders and no
    // extras, `own` is 3 and the query gets 7 slots; from 12 own colliders on, the buffer's 16 is
    // the limit.
    const std::size_t own = 1 + extraColliders.size() + (rigidbody ? rigidbody->Colliders().size() : 0);
    const std::size_t size = std::min(found.size(), 4 + own);
    std::span<Collider*> results(found.data(), size);
    PhysicsWorld& world = PhysicsWorld::Current();
    const int count =
        a == b ? world.OverlapSphereNonAlloc(a, radius, results, collideLayerMask, TriggerPolicy::Ignore)
               : world.OverlapCapsuleNonAlloc(a, b, radius, results, collideLayerMask, TriggerPolicy::Ignore);
    for (int i = 0; i < count; ++i)
        if (!IsOwnCollider(results[static_cast<std::size_t>(i)])) return false;
    return true;
}

void NimbCharacter::Initialization() {
    // Room for every ability at once: starting and stopping never allocates.
    activeAbilities.reserve(abilities.size());
    // Each ability is initialised, and perhaps started, before the next one is initialised, so
    // OnStartAbility cannot count on later abilities being ready.
    for (const auto& r : abilities) {
        Ability* a = r.Get();
        if (!a) continue;
        a->InitializeAbility();
        if (a->abilityActiveAtStart) TryStartAbility(*a, false);
    }
    for (const auto& r : modules)
        if (Module* m = r.Get()) m->InitializeModule();
}

void NimbCharacter::Simulate(float f) {
    SimulateCharacter(f);
}

void NimbCharacter::SimulateCharacter(float f) {
    // An ability destroyed while active is no longer active.
    const auto gone = std::erase_if(activeAbilities, [](const Ref<Ability>& r) { return !r; });
    activeAbilityCount -= static_cast<int>(gone);
    Transform& t = GetTransform();
    transientPosition = t.Position();
    transientRotation = t.Rotation();
    for (const auto& r : abilities) {
        Ability* a = r.Get();
        if (!a) continue;
        // At most one branch runs, so an ability stopped here is not restarted in the same visit.
        // The flag is then read again, which gives a fresh start its first active update in this
        // step.
        if (a->activated && a->stopType == AbilityManagementTypes::Automatic)
            TryStopAbility(*a, false);
        else if (!a->activated && a->startType == AbilityManagementTypes::Automatic)
            TryStartAbility(*a, false);
        if (a->activated)
            a->UpdateActiveAbility(f);
        else
            a->UpdateInactiveAbility(f);
    }
    // Written once, after the last ability: a pose an ability set directly on the transform is
    // overwritten, and modules see the final one.
    t.SetPositionAndRotation(transientPosition, transientRotation);
    for (const auto& r : modules)
        if (Module* m = r.Get()) m->UpdateModule(f);
}

} // namespace NimbEngines::NimbCharacters
