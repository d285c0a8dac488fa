/*
 * Walks a target over the ground from a virtual stick's input and lets a scene event switch the
 * stick's type. Each frame, Update reads the stick, moves and turns the target, and compares the
 * touch with the one it saw before to log a lift. NextMode changes the type on the stick itself,
 * so ShowMode reads it back from there and no copy is kept here.
 */
#include "demos/JoystickDemo.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"

namespace Gravik {

using namespace Platform;
using BrelkTools::VirtualJoysticks::JoystickTypes;
using BrelkTools::VirtualJoysticks::VirtualJoystick;

GRAVIK_REGISTER(JoystickDemo, "Gravik.JoystickDemo")

namespace {
const bool sceneMethods = [] {
    SceneMethods::Register<JoystickDemo>("NextMode", [](JoystickDemo& d) { d.NextMode(); });
    return true;
}();

const char* ModeName(JoystickTypes type) {
    switch (type) {
    case JoystickTypes::Fixed:
        return "FIXED";
    case JoystickTypes::Follow:
        return "FLOATING";
    case JoystickTypes::Default:
        return "DYNAMIC";
    case JoystickTypes::Reset:
        return "DYNAMIC, BACK AT REST";
    }
    return "?";
}
} // namespace

void JoystickDemo::Start() {
    Behaviour::Start();
    ShowMode();
}

void JoystickDemo::Update() {
    VirtualJoystick* stick = joystick.Get();
    Transform* walker = target.Get();
    if (!stick || !walker) return;
    const Vec2 in = stick->Input();
    Vec3 p = walker->Position();
    // Without this, a stick at rest would give LookRotation a zero direction; the walker keeps its
    // last facing instead.
    if (glm::length(in) > 1e-4f) {
        const float step = speed * Time::DeltaTime();
        // Each axis is clamped alone, so the arena is a square, and `arenaHalfSize` must not be
        // negative. At speed 4, input 0.5 for 0.02 s moves 0.04.
        p.x = std::clamp(p.x + in.x * step, -arenaHalfSize, arenaHalfSize);
        p.z = std::clamp(p.z + in.y * step, -arenaHalfSize, arenaHalfSize);
        walker->SetPositionAndRotation(p, Math::LookRotation(Vec3(in.x, 0, in.y)));
    }
    const bool touched = stick->IsFingerOnScreen();
    if (wasTouched && !touched)
        Log::Message("Joystick demo: the runner stands at ({:.2f}, {:.2f})", p.x, p.z);
    wasTouched = touched;
}

void JoystickDemo::NextMode() {
    VirtualJoystick* stick = joystick.Get();
    if (!stick) return;
    JoystickTypes next = JoystickTypes::Fixed;
    switch (stick->JoystickType()) {
    case JoystickTypes::Fixed:
        next = JoystickTypes::Follow;
        break;
    case JoystickTypes::Follow:
        next = JoystickTypes::Default;
        break;
    case JoystickTypes::Default:
    // Reset goes on to Fixed as Default does, so the cycle can leave it but never selects it.
    case JoystickTypes::Reset:
        next = JoystickTypes::Fixed;
        break;
    }
    stick->Deactivate();
    stick->SetJoystickType(next);
    stick->Activate();
    ShowMode();
    Log::Message("Joystick demo: mode {}", ModeName(next));
}

void JoystickDemo::ShowMode() {
    const VirtualJoystick* stick = joystick.Get();
    if (Text* text = modeText.Get()) text->SetText(stick ? ModeName(stick->JoystickType()) : "NO STICK");
}

} // namespace Gravik
