/*
 * Scatters an object once, on waking, by a random sideways offset and turn around the local pose
 * it started with.
 */
#include "run/effects/TransformRandom.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace NimbGame::Utils {

GRAVIK_REGISTER(TransformRandom)

void TransformRandom::Awake() {
    Platform::Transform& t = GetTransform();
    // Both defaults are read before anything moves, since the offset and the turn below build on
    // them.
    defaultLocalPosition = t.LocalPosition();
    defaultLocalRotation = t.LocalRotation();
    float x = randomPosX.Random();
    float z = randomPosZ.Random();
    float turn = randomRotY.Random();
    // The offset follows the object's own axes: at a default turn of 90 degrees about y, x = 1
    // moves it along the parent's -z.
    t.SetLocalPosition(defaultLocalPosition + defaultLocalRotation * Platform::Vec3(x, 0, z));
    // About the parent's up axis: the turn comes before the default rotation.
    t.SetLocalRotation(glm::angleAxis(glm::radians(turn), Platform::Vec3(0, 1, 0)) * defaultLocalRotation);
}

} // namespace NimbGame::Utils
