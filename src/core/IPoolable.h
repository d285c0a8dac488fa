#pragma once

namespace NimbPools {

/// Implemented by a pooled component that wants to hear about its trips in and out of a pool.
/// The generic pool calls OnDespawn when a copy enters the pool (made or returned) and OnSpawn
/// when it is handed out; it never calls OnCreate, which is there for owners that want it.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnCreate() = 0;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

} // namespace NimbPools
