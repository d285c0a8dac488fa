/*
 * Builds tweens by claiming a slot in the current manager's pool, writing the goal into it and
 * returning a handle to that slot. The transform factories share TransformTween, which packs the
 * end value into a Vec4; those that need an axis or a rotate mode then write it into the same slot
 * through the builder's index. None of them reads the transform's present value, so the slot's
 * startSet stays as Create left it.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace Platform {

float Tweens::Length(float seconds) {
    // The finiteness test is needed because NaN compares false with 0 and would pass the second
    // test. So -0.5, NaN and infinity all become 0, while 0 itself passes without a warning.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Tweens: duration {} is not a length of time; using 0", seconds);
        return 0;
    }
    return seconds;
}

Sequence Tweens::NewSequence() {
    TweenManager& m = TweenManager::Current();
    // The sequence handle reuses the new tween's index and generation, so both name one slot.
    return m.AsSequence(m.Create(TweenData::Kind::Sequence));
}

TweenBuilder Tweens::TransformTween(Transform& t, TweenTarget target, Vec4 end, float duration) {
    TweenManager& m = TweenManager::Current();
    Tween tween = m.Create(TweenData::Kind::Value);
    TweenData& e = m.Slot(tween.Index());
    e.target = target;
    e.transform = Ref<Transform>(&t);
    e.end = end;
    e.duration = Length(duration);
    // Tells four quaternion components apart from a plain vector; Euler targets leave it false.
    e.quaternion = target == TweenTarget::Rotation || target == TweenTarget::LocalRotation;
    return m.Built(tween);
}

TweenBuilder Tweens::Move(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, TweenTarget::Position, Vec4(end, 0), duration);
}
TweenBuilder Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, TweenTarget::LocalPosition, Vec4(end, 0), duration);
}
TweenBuilder Tweens::MoveAxis(Transform& t, int axis, float end, float duration) {
    TweenBuilder b = TransformTween(t, TweenTarget::PositionAxis, Vec4(end, 0, 0, 0), duration);
    // The end value sits in x whichever axis is chosen. Clamping comes before the cast, as -1
    // would otherwise wrap to 255; it becomes 0, and 5 becomes 2.
    TweenManager::Current().Slot(b.Index()).axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    return b;
}
TweenBuilder Tweens::LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    TweenBuilder b = TransformTween(t, TweenTarget::LocalPositionAxis, Vec4(end, 0, 0, 0), duration);
    TweenManager::Current().Slot(b.Index()).axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    return b;
}
TweenBuilder Tweens::Scale(Transform& t, Vec3 end, float duration) {
    return TransformTween(t, TweenTarget::LocalScale, Vec4(end, 0), duration);
}
TweenBuilder Tweens::Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    TweenBuilder b = TransformTween(t, TweenTarget::EulerAngles, Vec4(endEuler, 0), duration);
    TweenManager::Current().Slot(b.Index()).rotateMode = mode;
    return b;
}
TweenBuilder Tweens::LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    TweenBuilder b = TransformTween(t, TweenTarget::LocalEulerAngles, Vec4(endEuler, 0), duration);
    TweenManager::Current().Slot(b.Index()).rotateMode = mode;
    return b;
}
TweenBuilder Tweens::RotateQuaternion(Transform& t, Quat end, float duration) {
    // Here the fourth component carries w, where the vector targets store 0.
    return TransformTween(t, TweenTarget::Rotation, Vec4(end.x, end.y, end.z, end.w), duration);
}
TweenBuilder Tweens::LocalRotateQuaternion(Transform& t, Quat end, float duration) {
    return TransformTween(t, TweenTarget::LocalRotation, Vec4(end.x, end.y, end.z, end.w), duration);
}

void Tweens::SetCapacity(int tweens, int sequences) {
    TweenManager::Current().SetCapacity(tweens, sequences);
}
int Tweens::Kill(const Object* target, bool complete) {
    return TweenManager::Current().KillLinked(target, complete);
}
void Tweens::KillAll(bool complete) {
    TweenManager::Current().KillAll(complete);
}

} // namespace Platform
