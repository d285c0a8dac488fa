/*
 * Computes a camera shake as a matrix from the clock, random seeds and extents, with no state
 * stepped from frame to frame. ComputeMatrix scales each extent through Amplitude, which reads
 * Progress, and Noise then turns the result into a signed wobble per axis. Initialize sets the
 * start time and seeds that these read, so it has to run before the matrix is used. Stop ends a
 * shake by rewriting the same fields, and IsDone reports when the fade has run out.
 */
#include "cameras/Shake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "cameras/CameraManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"

namespace BrelkTools::CameraManager {

GRAVIK_REGISTER(Shake)

using namespace Platform;

namespace {
constexpr float halfPi = std::numbers::pi_v<float> / 2;

// A fixed permutation, so that the same input gives the same noise on every run.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The index comes from above the lowest eight bits, because the low bits of a
            // generator like this repeat in short cycles.
            std::swap(p[static_cast<std::size_t>(i)], p[(state >> 8) % static_cast<std::uint32_t>(i + 1)]);
        }
        // Doubling spares PerlinNoise a second wrap: a table value is at most 255 and the cell
        // index added to it at most 256, so the largest index is 511.
        std::array<std::uint8_t, 512> doubled{};
        for (int i = 0; i < 512; ++i)
            doubled[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i & 255)];
        return doubled;
    }();
    return table;
}

// Rises from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a kink;
// 0.5 stays 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dots the offset from a cell corner with one of eight directions, picked by the low three bits of
// the hash. At the corner itself the result is 0.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
} // namespace

float PerlinNoise(float x, float y) {
    // The middle of the range, which Noise turns into no displacement.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    // Rounding down keeps negative input continuous: -0.25 lies in cell -1, masked to 255, at
    // offset 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(static_cast<long long>(fx) & 255),
        yi = static_cast<int>(static_cast<long long>(fy) & 255);
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    auto at = [&](int i, int j) { return p[static_cast<std::size_t>(p[static_cast<std::size_t>(i)] + j)]; };
    float n00 = Gradient(at(xi, yi), xf, yf);
    float n10 = Gradient(at(xi + 1, yi), xf - 1, yf);
    float n01 = Gradient(at(xi, yi + 1), xf, yf - 1);
    float n11 = Gradient(at(xi + 1, yi + 1), xf - 1, yf - 1);
    float nx0 = n00 + (n10 - n00) * u;
    float nx1 = n01 + (n11 - n01) * u;
    float n = nx0 + (nx1 - nx0) * v; // about -1..1
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes s, NoiseTypes n, Vec3 move, Vec3 rotate, float spd) {
    return Create(s, n, move, rotate, spd, true, 0);
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes s, NoiseTypes n, Vec3 move, Vec3 rotate, float spd,
                                     float d) {
    return Create(s, n, move, rotate, spd, false, d);
}

std::unique_ptr<Shake> Shake::Create(SmoothTypes s, NoiseTypes n, Vec3 move, Vec3 rotate, float spd,
                                     bool loops, float d) {
    auto shake = std::make_unique<Shake>();
    shake->smooth = s;
    shake->noise = n;
    shake->moveExtent = move;
    shake->rotateExtent = rotate;
    shake->speed = spd;
    shake->loop = loops;
    shake->duration = d;
    return shake;
}

void Shake::Initialize() {
    startTime = static_cast<float>(Time::Now());
    seed = {Random::Range(0.0f, SEED_RANGE), Random::Range(0.0f, SEED_RANGE),
            Random::Range(0.0f, SEED_RANGE)};
    // An endless shake must not ease back out, or it would run on at zero amplitude. The duration
    // set here is just the length of its ease-in.
    if (loop) {
        duration = TRANSITION_DURATION;
        if (smooth == SmoothTypes::EaseInOut)
            smooth = SmoothTypes::EaseIn;
        else if (smooth == SmoothTypes::EaseOut)
            smooth = SmoothTypes::Constant;
    }
}

void Shake::Stop(bool immediate) {
    // A repeated call during the fade also returns here, as loop is then off and the duration is
    // exactly 1, so the fade does not restart.
    if (!loop && !(duration > TRANSITION_DURATION)) return;
    loop = false;
    smooth = SmoothTypes::EaseOut;
    duration = TRANSITION_DURATION;
    float now = static_cast<float>(Time::Now());
    // Backdating the start by the whole fade brings Progress to its end at once.
    startTime = immediate ? now - TRANSITION_DURATION : now;
}

Platform::Ref<Shake> Shake::Play() {
    CameraManager* manager = CameraManager::Instance();
    return manager ? manager->ShakePlay(*this) : nullptr;
}

float Shake::Progress() const {
    // A shake without a length is over at once (and never divides by zero).
    if (!(duration > 0)) return 1;
    float t = (static_cast<float>(Time::Now()) - startTime) / duration;
    return std::sin(std::clamp(std::isfinite(t) ? t : 1.0f, 0.0f, 1.0f) * halfPi);
}

bool Shake::IsDone() const {
    return !loop && Progress() >= 1;
}

Vec3 Shake::Amplitude(const Vec3& extent) const {
    float p = Progress();
    switch (smooth) {
    case SmoothTypes::Constant:
        return extent;
    case SmoothTypes::EaseIn:
        return extent * p;
    case SmoothTypes::EaseOut:
        return extent * (1 - p);
    case SmoothTypes::EaseInOut:
        // Peaks at half the extent: p reaches 0.5 a third of the way through, where both branches
        // give the same value.
        return p < 0.5f ? extent * p : extent * (1 - p);
    }
    return extent;
}

Vec3 Shake::Noise(const Vec3& amplitude) const {
    float now = static_cast<float>(Time::Now());
    Vec3 out(0);
    for (int i = 0; i < 3; ++i) {
        float n = (now + seed[i]) * speed;
        // Perlin noise is recentred from 0..1 to plus or minus the amplitude: 0.75 with amplitude
        // 2 gives 2 * 2 * 0.25 = 1.
        out[i] = noise == NoiseTypes::Sin ? amplitude[i] * std::sin(n)
                                          : 2 * amplitude[i] * (PerlinNoise(n, n) - 0.5f);
    }
    return out;
}

Mat4 Shake::ComputeMatrix() const {
    Vec3 offset = moveExtent != Vec3(0) ? Noise(Amplitude(moveExtent)) : Vec3(0);
    Quat rotation = rotateExtent != Vec3(0) ? Math::Euler(Noise(Amplitude(rotateExtent))) : Quat(1, 0, 0, 0);
    return Math::TRS(offset, rotation, Vec3(1));
}

// The value is not clamped, so callers keep it in 0..1; from 0 to 10, a value of 0.5 gives about
// 7.07.
float Shake::ApplyEaseOutSin(float start, float end, float value) {
    return start + (end - start) * std::sin(value * halfPi);
}

} // namespace BrelkTools::CameraManager
