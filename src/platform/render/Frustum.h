#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Math.h"

namespace Platform {

/// The six planes of a view-projection matrix, each (normal, distance) with the inside positive.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vec4& p : planes) {
            float len = glm::length(Vec3(p));
            if (len > 0) p /= len;
        }
    }
    /// Whether any part of the sphere may lie inside.
    bool Sees(const Vec3& center, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

} // namespace Platform
