#pragma once

#include "run/combat/Bullet.h"

namespace Gravik::Bullets {

/// The bullet kind of the shipped bullet templates; it adds nothing to Bullet.
class BulletDefault : public Bullet {
    GRAVIK_OBJECT(BulletDefault, Bullet)

public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};

} // namespace Gravik::Bullets
