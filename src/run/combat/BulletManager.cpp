/*
 * Spawns, steps and takes back bullets, with one pool per kind. Awake subscribes to the play
 * phase's physics event and builds the pools; from then on Shoot draws from a pool and appends to
 * the live list, and StepBullets walks that list from the back. A bullet that ends its flight
 * calls back into Destroy, often in the middle of that walk, so the list can shrink under the
 * loop. The `live` flag and the `stepping` index keep the two in agreement.
 */
#include "run/combat/BulletManager.h"

#include "core/EventBus.h"
#include "game/Game.h"
#include "game/Setting.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"
#include "run/flow/LevelSceneBase.h"

namespace Gravik::Bullets {

GRAVIK_REGISTER(BulletManager)

using BrelkTools::Core::DesignPatterns::EventBus;
using Platform::Log;
using PlayFixedUpdate = Gravik::Levels::LevelSceneBase::OnPlayFixedUpdateEventBusAction;

void BulletManager::Awake() {
    Base::Awake();
    // The base may have marked this object for destruction. It then stays unsubscribed and without
    // pools, and OnDestroy has no listener to remove.
    if (IsDestroying()) return;
    EventBus::Get<PlayFixedUpdate>().AddListener(this, &BulletManager::OnPlayFixedUpdate);
    subscribed = true;
    for (BulletData& data : bulletDatas) CreatePool(data);
    RefreshOpponentLayerMask();
}

void BulletManager::OnDestroy() {
    Base::OnDestroy();
    if (subscribed) EventBus::Get<PlayFixedUpdate>().RemoveListener(this, &BulletManager::OnPlayFixedUpdate);
    subscribed = false;
}

void BulletManager::CreatePool(BulletData& data) {
    // A kind that already has its pool keeps it, so calling this twice is harmless.
    if (data.pool) return;
    Bullet* templ = data.bullet.Get();
    if (!templ) {
        Log::Error("BulletManager: bullet kind \"{}\" has no template; it will not shoot", data.id);
        return;
    }
    data.pool = std::make_shared<NimbPools::Pool<Bullet>>(*templ, data.size, true);
    data.pool->SetId(data.id);
}

void BulletManager::AddBulletData(std::string id, Bullet& templ, int size) {
    BulletData data;
    data.id = std::move(id);
    data.bullet = &templ;
    data.size = size;
    bulletDatas.push_back(std::move(data));
    // Works on the stored element, not the local one, which has been moved from. Before waking,
    // the pool is left to Awake.
    if (IsAwake()) CreatePool(bulletDatas.back());
}

void BulletManager::RefreshOpponentLayerMask() {
    const NimbGame::Games::Setting* setting = nullptr;
    if (NimbGame::Games::Game* game = NimbGame::Games::Game::Instance()) setting = game->GetSetting();
    if (!setting) {
        // Outside a game (tests, benchmarks) the shipped settings stand in; looked up once.
        if (!fallbackTried) {
            // Set before the load, so a missing resource is not searched for again on every step.
            fallbackTried = true;
            fallbackSetting = static_cast<NimbGame::Games::Setting*>(
                Platform::Resources::TryLoadObject("GameSetting", &NimbGame::Games::Setting::StaticType()));
        }
        setting = fallbackSetting.Get();
    }
    // Without any setting the mask falls back to a default-constructed one.
    opponentLayerMask = setting ? setting->OpponentLayerMask() : Platform::LayerMask();
}

Bullet* BulletManager::Shoot(std::string_view bulletType, const Platform::Vec3& position,
                             const Platform::Quat& rotation) {
    int kind = -1;
    for (std::size_t i = 0; i < bulletDatas.size(); ++i)
        if (bulletDatas[i].id == bulletType) {
            kind = static_cast<int>(i);
            break;
        }
    if (kind < 0) return nullptr;
    BulletData& data = bulletDatas[static_cast<std::size_t>(kind)];
    // The kind exists but had no template when its pool was due.
    if (!data.pool) return nullptr;
    Bullet* bullet = data.pool->Spawn(position, rotation, &GetTransform());
    if (!bullet) return nullptr;
    bBulletData = kind;
    bBullet = bullet;
    bullet->Initialize(*this, kind);
    // Must be set before the first step: Kill returns at once for a bullet that is not live, so a
    // hit in that step could not return it.
    bullet->live = true;
    bullets.push_back(bullet);
    RefreshOpponentLayerMask();
    bullet->OnPlayFixedUpdate(NimbTime::DeltaFixed());
    // The first step may already have hit something or used up the distance. The bullet is then
    // back in its pool, and the caller gets null instead of a pooled object.
    return bullet->live ? bullet : nullptr;
}

void BulletManager::Destroy(Bullet& bullet) {
    if (!bullet.live) return;
    // Cleared before the pool is called, so a repeated Destroy stops at the check above.
    bullet.live = false;
    const Platform::ObjectId id = bullet.Id();
    std::ptrdiff_t at = -1;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(bullets.size());
    // Tries the cheap places first: the bullet being stepped, then the newest one, which is where
    // a bullet killed in its first step inside Shoot sits. Only other cases need the full search.
    // Entries are compared by id.
    if (stepping >= 0 && stepping < n && bullets[static_cast<std::size_t>(stepping)].Id() == id) {
        at = stepping;
    } else if (n > 0 && bullets.back().Id() == id) {
        at = n - 1;
    } else {
        for (std::ptrdiff_t i = 0; i < n; ++i)
            if (bullets[static_cast<std::size_t>(i)].Id() == id) {
                at = i;
                break;
            }
    }
    if (at >= 0) bullets.erase(bullets.begin() + at);
    if (const BulletData* data = bullet.GetBulletData(); data && data->pool) data->pool->Despawn(bullet);
}

void BulletManager::DestroyAllBullets() {
    while (!bullets.empty()) {
        Bullet* last = bullets.back().Get();
        // Stale or dead entries are dropped here, because Destroy would return without erasing
        // them and the loop would never end.
        if (!last || !last->live) {
            bullets.pop_back();
            continue;
        }
        Destroy(*last);
    }
}

void BulletManager::OnPlayFixedUpdate() {
    StepBullets(NimbTime::DeltaFixed());
}

void BulletManager::StepBullets(float fixedDelta) {
    RefreshOpponentLayerMask();
    // Newest first: a bullet that leaves during its step only moves the ones already stepped.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(bullets.size()) - 1; i >= 0; --i) {
        // One step may remove several bullets, for example if a hit leads to DestroyAllBullets.
        // With five bullets and the list emptied at i = 4, the indices 3 to 0 are skipped here.
        if (i >= static_cast<std::ptrdiff_t>(bullets.size())) continue;
        Bullet* b = bullets[static_cast<std::size_t>(i)].Get();
        // The bullet object was destroyed without passing through Destroy, so only its entry is
        // left to remove.
        if (!b) {
            bullets.erase(bullets.begin() + i);
            continue;
        }
        stepping = i;
        b->OnPlayFixedUpdate(fixedDelta);
    }
    // Outside the walk no index is current; Destroy checks for a negative value before using it.
    stepping = -1;
}

} // namespace Gravik::Bullets
