#pragma once

#include <string>

#include "core/EventBus.h"
#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "run/combat/Bullet.h"
#include "run/combat/BulletDefault.h"
#include "run/combat/BulletManager.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/OpponentDefault.h"
#include "run/combat/OpponentGiant.h"
#include "run/combat/OpponentManager.h"
#include "run/flow/LevelSceneBase.h"
#include "support/EngineFixture.h"

namespace CombatTest {

inline constexpr int opponentLayer = 4; ///< "Opponent" in the shipped layers
inline constexpr int interactableLayer = 5;

/// A headless engine with the start-up services (the game clock among them), a bullet manager
/// with one "Default" kind, and helpers that build opponents as the templates do: a body
/// collider on the Opponent layer on the opponent's object and a contact volume child.
class CombatTest : public Testing::EngineTest {
protected:
    CombatTest() { Platform::StartupHooks::RunAll(GetEngine()); }

    Gravik::Bullets::BulletManager& Manager(int size = 4, float deathDistance = 1e9f) {
        Platform::GameObject& templ = Platform::GameObject::CreateInactive("BulletTemplate");
        auto& bullet = templ.AddComponent<Gravik::Bullets::BulletDefault>();
        bullet.SetDeathDistance(deathDistance);
        auto& manager = Make("BulletManager").AddComponent<Gravik::Bullets::BulletManager>();
        manager.AddBulletData("Default", bullet, size);
        return manager;
    }

    template <class T = Gravik::Opponents::OpponentDefault>
    T& MakeOpponent(const Platform::Vec3& position, const std::string& name = "Opponent") {
        Platform::GameObject& go = Make(name);
        go.GetTransform().SetPosition(position);
        Platform::GameObject& trigger = Make("Trigger", &go.GetTransform());
        trigger.SetLayer(opponentLayer);
        trigger.AddComponent<Platform::BoxCollider>().SetSize(Platform::Vec3(1));
        Platform::GameObject& contact = Make("Contact", &go.GetTransform());
        contact.SetLayer(interactableLayer);
        contact.AddComponent<Platform::SphereCollider>().SetRadius(0.6f);
        auto& interactable = contact.AddComponent<Gravik::Interactables::InteractableOpponent>();
        interactable.SetTriggerInteractableGameObject(&contact);
        T& opponent = go.AddComponent<T>();
        interactable.SetOpponent(&opponent);
        opponent.SetTriggerOpponentGameObject(&trigger);
        opponent.SetInteractableOpponent(&interactable);
        return opponent;
    }

    /// What the bus does in every physics step of the play phase.
    static void PlayFixedStep() {
        BrelkTools::Core::DesignPatterns::EventBus::Get<
            Gravik::Levels::LevelSceneBase::OnPlayFixedUpdateEventBusAction>()
            .Invoke();
    }
};

} // namespace CombatTest
