/*
 * Runs the flight of one pooled bullet. Initialize ties it to a manager and a kind index; after
 * that each step sweeps a sphere over the stretch about to be covered, then ends the flight or
 * moves the object. Both endings go through Kill, which hands the bullet to the manager that keeps
 * the live list and the pools.
 */
#include "run/combat/Bullet.h"

#include "platform/engine/Serialization.h"
#include "run/combat/BulletManager.h"
#include "run/combat/Opponent.h"

namespace Gravik::Bullets {

GRAVIK_REGISTER(Bullet)

const BulletData* Bullet::GetBulletData() const {
    BulletManager* m = manager.Get();
    // The index is -1 until Initialize runs, so it is checked against both ends of the manager's
    // list.
    if (!m || bulletData < 0 || bulletData >= static_cast<int>(m->BulletDatas().size())) return nullptr;
    return &m->BulletDatas()[static_cast<std::size_t>(bulletData)];
}

BulletManager* Bullet::Manager() const {
    return manager.Get();
}

void Bullet::Initialize(BulletManager& owner, int kind) {
    distanceDone = 0;
    manager = &owner;
    bulletData = kind;
}

void Bullet::OnPlayFixedUpdate(float fixedDelta) {
    Platform::Transform& t = GetTransform();
    currentPosition = t.Position();
    const float s = speed * fixedDelta;
    // Counted as speed times time, whatever the length of `direction`, so that should be a unit
    // vector. At speed 25 and a 0.02 s step, s is 0.5.
    distanceDone += s;
    frameMovement = direction * s;
    frameMovementMagnitude = s;
    nextPosition = currentPosition + frameMovement;

    BulletManager* m = manager.Get();
    const Platform::LayerMask mask = m ? m->OpponentLayerMask() : Platform::LayerMask();
    collisionCount = Platform::PhysicsWorld::Current().SphereCastNonAlloc(currentPosition, radius, direction,
                                                                          collisions, s, mask);
    if (collisionCount > 0) {
        // Walk from the last hit and replace only on a strictly smaller distance: on a tie the hit
        // reported last wins.
        int nearest = collisionCount - 1;
        // With distances 2, 1, 1 the search starts at index 2 and stays there, since 1 is not
        // below 1.
        for (int i = collisionCount - 2; i >= 0; --i)
            if (collisions[static_cast<std::size_t>(i)].distance <
                collisions[static_cast<std::size_t>(nearest)].distance)
                nearest = i;
        closestCollisionRaycastHit = collisions[static_cast<std::size_t>(nearest)];
        closestCollisionDistance = closestCollisionRaycastHit.distance;
        Platform::GameObject* go = closestCollisionRaycastHit.GetGameObject();
        Opponents::Opponent* opponent = go ? go->GetComponentInParent<Opponents::Opponent>(true) : nullptr;
        bOpponent = opponent;
        if (opponent) {
            opponent->Shoot();
            Kill();
            return;
        }
    }
    // Tested before the move, so a bullet that expires is not placed at its last nextPosition.
    if (distanceDone >= deathDistance) {
        Kill();
        return;
    }
    t.SetPosition(nextPosition);
}

void Bullet::Kill() {
    if (!live) return;
    // With no manager left there is no list or pool to return to; clearing `live` is all that
    // remains.
    if (BulletManager* m = manager.Get())
        m->Destroy(*this);
    else
        live = false;
}

} // namespace Gravik::Bullets
