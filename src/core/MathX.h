#pragma once

#include "platform/engine/Math.h"

namespace BrelkTools::Core::Extensions {

/// Small arithmetic helpers.
class MathX {
public:
    /// min ≤ value ≤ max.
    static bool Inside(float value, float min, float max) { return min <= value && value <= max; }
    /// p / d truncated, with `remainder` = p mod d (sign of p). A zero divisor gives 0 and a
    /// remainder of 0 (and logs an error); INT_MIN / −1 gives INT_MIN and 0.
    static int EuclidianDivision(int p, int d, int& remainder);
    /// Greatest common divisor of |a| and |b| by repeated remainders; PGCD(a, 0) = |a|.
    static int PGCD(int a, int b);
    /// `value` moved from [iMin, iMax] to [fMin, fMax], clamped to the target interval.
    static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

/// Rotation comparisons and draws.
class QuaternionX {
public:
    /// The angle between the two rotations (degrees) is within `tolerance`. q and −q are equal.
    static bool IsEqualTo(const Platform::Quat& q, const Platform::Quat& other, float tolerance);
    /// Euler angles each in [−180, 180] degrees, from the engine's generator.
    static Platform::Quat RandomQuaternion();
};

/// Timers read against the engine's scaled time.
class TimeX {
public:
    /// time − start ≥ duration.
    static bool IsTimeUp(double start, double duration);
    /// clamp01((time − start) / duration); 1 for a duration of 0 or less.
    static float TimeProgression(double start, double duration);
};

class LayerMaskX {
public:
    /// Bit `layer` mod 32 of the mask is set (a negative layer wraps as a 5-bit shift count).
    static bool Contains(Platform::LayerMask mask, int layer) {
        return (mask.value >> (static_cast<unsigned>(layer) & 31u)) & 1u;
    }
};

class RectX {
public:
    /// The rectangle's position plus a random offset within ±half its width and height.
    static Platform::Vec2 GetRandomPosition(const Platform::Rect& rect);
};

} // namespace BrelkTools::Core::Extensions

namespace Utils {

class MathFast {
public:
    /// |a − b| is at most the smallest positive float.
    static bool Approximately(float a, float b);
};

} // namespace Utils
