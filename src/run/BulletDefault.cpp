/*
 * Registers the bullet type for serialization under an explicit, namespace-qualified name.
 */
#include "run/BulletDefault.h"

#include "platform/engine/Serialization.h"

namespace Gravik::Bullets {

GRAVIK_REGISTER(BulletDefault, "Gravik.Bullets.BulletDefault")

} // namespace Gravik::Bullets
