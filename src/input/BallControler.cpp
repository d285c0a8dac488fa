/*
 * Turns a joystick's direction into ground movement by writing the object's position directly; a
 * frame without a joystick leaves it in place.
 */
#include "input/BallControler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"

namespace BrelkTools::VirtualJoysticks {

using namespace Platform;

GRAVIK_REGISTER(BallControler, "BrelkTools.VirtualJoysticks.BallControler")

void BallControler::Update() {
    // The search repeats every frame while the reference is empty, so a late joystick is picked
    // up.
    if (!virtualJoystick.Get()) virtualJoystick = FindObjectOfType<VirtualJoystick>();
    const VirtualJoystick* stick = virtualJoystick.Get();
    if (!stick) return;
    const Vec2 direction = stick->InputNormalized();
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vec3(direction.x, 0, direction.y) * Time::DeltaTime() * movementFactor);
}

} // namespace BrelkTools::VirtualJoysticks
