/*
 * Stateless helpers for integer arithmetic, rotations, timers, rectangles and float comparison.
 * The timer functions read the engine clock and the random draws use the engine's generator, so
 * those results vary with engine state; the others depend on their arguments alone.
 */
#include "core/MathX.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/RandomX.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace BrelkTools::Core::Extensions {

int MathX::EuclidianDivision(int p, int d, int& remainder) {
    if (d == 0) {
        Platform::Log::Error("MathX.EuclidianDivision: division by zero, returning 0");
        remainder = 0;
        return 0;
    }
    // The quotient 2147483648 does not fit an int, so both / and % would be undefined here.
    if (p == INT_MIN && d == -1) {
        remainder = 0;
        return INT_MIN;
    }
    remainder = p % d;
    return p / d;
}

int MathX::PGCD(int a, int b) {
    // Widened first because |INT_MIN| does not fit an int. PGCD(12, 18) goes (18, 12), (12, 6),
    // (6, 0) and gives 6.
    long long x = std::llabs(static_cast<long long>(a));
    long long y = std::llabs(static_cast<long long>(b));
    if (x < y) std::swap(x, y);
    while (y != 0) {
        const long long r = x % y;
        x = y;
        y = r;
    }
    // Only a divisor of 2^31 exceeds the range, as in PGCD(INT_MIN, 0); it is returned as INT_MAX.
    return static_cast<int>(x > INT_MAX ? INT_MAX : x);
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
    return Platform::Math::Lerp(fMin, fMax, Platform::Math::InverseLerp(iMin, iMax, value));
}

bool QuaternionX::IsEqualTo(const Platform::Quat& q, const Platform::Quat& other, float tolerance) {
    const float dot = glm::dot(q, other);
    // For unit quaternions the dot is the cosine of half the angle, hence the doubling. fabs makes
    // q and −q match, and fmin keeps rounding errors inside the domain of acos.
    const float angle =
        dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::fmin(std::fabs(dot), 1.0f)) * 57.29578f;
    return angle * angle <= tolerance * tolerance;
}

Platform::Quat QuaternionX::RandomQuaternion() {
    return RandomX::RandomQuaternion();
}

bool TimeX::IsTimeUp(double start, double duration) {
    return Platform::Time::Now() - start >= duration;
}

float TimeX::TimeProgression(double start, double duration) {
    // Written as a negation so that a NaN duration also counts as finished.
    if (!(duration > 0)) return 1;
    return Platform::Math::Clamp01(static_cast<float>((Platform::Time::Now() - start) / duration));
}

Platform::Vec2 RectX::GetRandomPosition(const Platform::Rect& rect) {
    const float x = Platform::Random::Range(-rect.width * 0.5f, rect.width * 0.5f);
    const float y = Platform::Random::Range(-rect.height * 0.5f, rect.height * 0.5f);
    return {rect.x + x, rect.y + y};
}

} // namespace BrelkTools::Core::Extensions

namespace Utils {

bool MathFast::Approximately(float a, float b) {
    return std::fabs(a - b) <= std::numeric_limits<float>::denorm_min();
}

} // namespace Utils
