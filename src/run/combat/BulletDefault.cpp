/*
 * Registers BulletDefault with the object system; its behaviour is all Bullet's.
 */
#include "run/combat/BulletDefault.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Bullets {

GRAVIK_REGISTER(BulletDefault)

} // namespace Gravik::Bullets
