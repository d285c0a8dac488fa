#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/Pool.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "run/combat/Bullet.h"

namespace NimbGame::Games {
class Setting;
}

namespace Gravik::Bullets {

/// One bullet kind: its name, its template, the initial size of its pool, and the pool (made
/// when the manager wakes).
struct BulletData {
    std::string id;
    Platform::Ref<Bullet> bullet;
    int size = 100;
    std::shared_ptr<NimbPools::Pool<Bullet>> pool;

    const std::string& Id() const { return id; }
    NimbPools::Pool<Bullet>* Pool() const { return pool.get(); }

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("bullet", bullet);
        v("size", size, Platform::CountLimit{0, 5000});
    }
};

/// Scene singleton that owns one pool of bullets per kind, spawns bullets on request, steps every
/// live bullet in the play phase's physics step (newest first) and takes them all back when play
/// ends. Its object is expected at the world origin with no rotation and unit scale: bullets are
/// placed under it with world values.
class BulletManager : public BrelkTools::Core::DesignPatterns::Singleton<BulletManager> {
    GRAVIK_OBJECT(BulletManager, BrelkTools::Core::DesignPatterns::Singleton<BulletManager>)

public:
    using BulletData = Bullets::BulletData;
    static constexpr int executionOrder = NimbKit::ExecutionOrders::bulletManager;

    /// Live bullets, oldest first.
    const std::vector<Platform::Ref<Bullet>>& Bullets() const { return bullets; }
    const std::vector<BulletData>& BulletDatas() const { return bulletDatas; }
    /// Adds a kind (before or after waking; its pool is made at once when awake). A kind without
    /// a template is reported once and never shoots.
    void AddBulletData(std::string id, Bullet& templ, int size = 100);

    /// Spawns one bullet of the kind named `bulletType` (exact match) at the given world position
    /// and rotation, and runs its first flight step at once. Nothing for an unknown kind.
    /// Returns the bullet, or null.
    Bullet* Shoot(std::string_view bulletType, const Platform::Vec3& position,
                  const Platform::Quat& rotation = Platform::Quat(1, 0, 0, 0));
    /// Returns a live bullet to its pool; nothing for a bullet that is not live (a second
    /// Destroy of the same bullet changes nothing).
    void Destroy(Bullet& bullet);
    /// Returns every live bullet, newest first.
    void DestroyAllBullets();
    /// Bus handler of the play phase's physics step.
    void OnPlayFixedUpdate();
    /// Steps every live bullet by `fixedDelta` (what the bus handler does with the game clock's
    /// fixed delta).
    void StepBullets(float fixedDelta);
    /// The layers bullets look for opponents on: the game setting's opponentLayerMask (the
    /// running Game's, else the shipped "GameSetting" resource), read once per step.
    Platform::LayerMask OpponentLayerMask() const { return opponentLayerMask; }
    /// Reads the mask again (Shoot and every step do it).
    void RefreshOpponentLayerMask();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("bulletDatas", bulletDatas);
    }

private:
    void CreatePool(BulletData& data);

    std::vector<BulletData> bulletDatas;
    std::vector<Platform::Ref<Bullet>> bullets;
    int bBulletData = -1;
    Platform::Ref<Bullet> bBullet;
    bool subscribed = false;
    Platform::LayerMask opponentLayerMask;
    Platform::Ref<NimbGame::Games::Setting> fallbackSetting;
    bool fallbackTried = false;
    // Index of the bullet being stepped, so that its own Kill finds it at once.
    std::ptrdiff_t stepping = -1;
};

} // namespace Gravik::Bullets
