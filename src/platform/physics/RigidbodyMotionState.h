#pragma once

#include <LinearMath/btMotionState.h>

namespace Platform {

/// The pose through which Bullet reads a kinematic body's motion at each step and reports a
/// dynamic body's simulated pose. Internal to the collision world.
class RigidbodyMotionState final : public btMotionState {
public:
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& value) override { pose = value; }
    void SetPose(const btTransform& value) { pose = value; }
    const btTransform& Pose() const { return pose; }

private:
    btTransform pose = btTransform::getIdentity();
};

} // namespace Platform
