#pragma once

#include <array>
#include <limits>

#include "core/IPoolable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace Gravik::Opponents {
class Opponent;
}

namespace Gravik::Bullets {

class BulletManager;
struct BulletData;

/// A bullet: flies in a straight line along `direction` at `speed`, sweeping a sphere of
/// `radius` ahead of it every physics step against the game's opponent layers (it is a query,
/// not a body). The nearest hit that carries an Opponent (on the collider's object or above) is
/// shot and the bullet goes back to its pool; after `deathDistance` of flight it goes back too.
/// Live bullets come from BulletManager::Shoot and are stepped by the manager.
class Bullet : public Platform::Behaviour, public NimbPools::IPoolable {
    GRAVIK_OBJECT(Bullet, Platform::Behaviour)

public:
    static constexpr int maxCollisions = 8;

    /// The kind (and pool) this bullet came from; null before Initialize or once the manager is
    /// gone.
    const BulletData* GetBulletData() const;
    BulletManager* Manager() const;
    const Platform::Vec3& Direction() const { return direction; }
    float Radius() const { return radius; }
    float Speed() const { return speed; }
    float DistanceDone() const { return distanceDone; }
    float DeathDistance() const { return deathDistance; }
    void SetDirection(const Platform::Vec3& value) { direction = value; }
    void SetRadius(float value) { radius = value; }
    void SetSpeed(float value) { speed = value; }
    void SetDeathDistance(float value) { deathDistance = value; }
    int CollisionCount() const { return collisionCount; }
    /// True from Shoot until the bullet is back in its pool.
    bool IsLive() const { return live; }

    /// Starts a flight for `manager`'s kind number `kind`: distanceDone = 0.
    void Initialize(BulletManager& owner, int kind);

    void OnCreate() override {}
    void OnSpawn() override {}
    void OnDespawn() override {}
    /// One flight step of `fixedDelta` seconds.
    virtual void OnPlayFixedUpdate(float fixedDelta);
    /// Asks the manager to take this bullet back; nothing when it is not live.
    virtual void Kill();

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("direction", direction);
        v("radius", radius);
        v("speed", speed);
        v("deathDistance", deathDistance);
    }

private:
    friend class BulletManager;

    Platform::Ref<BulletManager> manager;
    int bulletData = -1; ///< index of the kind in the manager's bulletDatas
    Platform::Vec3 direction{0, 0, 1};
    float radius = 0.5f;
    float speed = 25;
    Platform::Vec3 currentPosition{0};
    Platform::Vec3 frameMovement{0};
    float frameMovementMagnitude = 0;
    Platform::Vec3 nextPosition{0};
    int collisionCount = 0;
    std::array<Platform::RaycastHit, maxCollisions> collisions{};
    float closestCollisionDistance = 0;
    Platform::RaycastHit closestCollisionRaycastHit;
    Platform::Ref<Opponents::Opponent> bOpponent;
    float distanceDone = 0;
    float deathDistance = std::numeric_limits<float>::infinity();
    bool live = false;
};

} // namespace Gravik::Bullets
