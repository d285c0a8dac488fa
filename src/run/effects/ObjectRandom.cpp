/*
 * Offsets an object's pose once in Awake and can tween it back. Awake stores the pose before
 * changing it, and both GoToDefault methods aim at the stored values; position and rotation return
 * separately, each by its own call.
 */
#include "run/effects/ObjectRandom.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace NimbKit::Helpers {

GRAVIK_REGISTER(ObjectRandom)

void ObjectRandom::Awake() {
    Platform::Transform& t = GetTransform();
    defaultPosition = t.Position();
    defaultRotation = t.Rotation();
    float x = randomPosX.Random();
    float z = randomPosZ.Random();
    float turn = randomRotY.Random();
    // The offset follows the object's own axes: with a default turned 90 degrees about Y, x = 2
    // shifts it by -2 along world z.
    t.SetPosition(defaultPosition + defaultRotation * Platform::Vec3(x, 0, z));
    // About its own up axis: the turn comes after the default rotation.
    t.SetRotation(defaultRotation * glm::angleAxis(glm::radians(turn), Platform::Vec3(0, 1, 0)));
}

void ObjectRandom::GoToDefaultPosition(float duration) {
    Platform::Tweens::Move(GetTransform(), defaultPosition, duration).SetEase(Platform::Ease::InOutSine);
}

void ObjectRandom::GoToDefaultRotation(float duration) {
    Platform::Tweens::RotateQuaternion(GetTransform(), defaultRotation, duration)
        .SetEase(Platform::Ease::InOutSine);
}

} // namespace NimbKit::Helpers
