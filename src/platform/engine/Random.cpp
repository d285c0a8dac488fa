/*
 * Turns raw 32-bit draws into ranged integers, floats and points in or on unit shapes. The float
 * ranges build on Value, and the shapes on the float ranges. The static Random functions forward
 * to the current engine's generator, so their callers draw from one shared sequence.
 */
#include "platform/engine/Random.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace Platform {

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span can reach 4294967295, which an int subtraction would
    // overflow. For a span of 10 the limit below is 4294967290, so the top six draws are thrown
    // away and redrawn.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::Value() {
    // 24 bits over [0, 2^24 - 1]: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value();
}

// Points in the square's corners are redrawn, so the number of draws used varies from call to
// call.
Vec2 RandomGenerator::InsideUnitCircle() {
    while (true) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 RandomGenerator::InsideUnitSphere() {
    while (true) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 RandomGenerator::OnUnitSphere() {
    while (true) {
        Vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // A point almost at the centre is redrawn, since dividing by its tiny length would give a
        // poor direction or NaN.
        if (len > 1e-4f) return p / len;
    }
}

int Random::Range(int min, int maxExclusive) {
    return Engine::Current().Rng().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Engine::Current().Rng().Range(min, max);
}
float Random::Value() {
    return Engine::Current().Rng().Value();
}
Vec2 Random::InsideUnitCircle() {
    return Engine::Current().Rng().InsideUnitCircle();
}
Vec3 Random::InsideUnitSphere() {
    return Engine::Current().Rng().InsideUnitSphere();
}
Vec3 Random::OnUnitSphere() {
    return Engine::Current().Rng().OnUnitSphere();
}
void Random::InitState(std::uint32_t seed) {
    Engine::Current().Rng().Seed(seed);
}

} // namespace Platform
