#pragma once

#include <cstdint>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace BrelkTools::CameraManager {

/// A procedural camera shake: noise-driven offset and rotation of the rendered view whose
/// amplitude follows a smoothing over its duration. Play hands a private copy to the camera
/// manager, which composes every running shake into the real camera's view matrix each frame.
class Shake : public Platform::Asset {
    GRAVIK_OBJECT(Shake, Platform::Asset)

public:
    static constexpr float TRANSITION_DURATION = 1;
    static constexpr float SEED_RANGE = 1000;

    enum class SmoothTypes : std::int32_t { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    enum class NoiseTypes : std::int32_t { Perlin = 0, Sin = 1 };

    SmoothTypes smooth = SmoothTypes::EaseOut;
    NoiseTypes noise = NoiseTypes::Perlin;
    Platform::Vec3 moveExtent{0};   ///< positional amplitude
    Platform::Vec3 rotateExtent{0}; ///< Euler amplitude, degrees
    float speed = 1;
    bool loop = false;
    float duration = 1;
    Platform::Vec3 seed{0};
    float startTime = 0;

    /// An endless shake (loop on, duration 0).
    static std::unique_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, Platform::Vec3 moveExtent,
                                         Platform::Vec3 rotateExtent, float speed);
    /// A finite shake of `duration` seconds.
    static std::unique_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, Platform::Vec3 moveExtent,
                                         Platform::Vec3 rotateExtent, float speed, float duration);
    static std::unique_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, Platform::Vec3 moveExtent,
                                         Platform::Vec3 rotateExtent, float speed, bool loop, float duration);

    /// Starts now (game time) with fresh random seeds; an endless shake gets a 1 s ease-in and
    /// no fade-out (EaseInOut becomes EaseIn, EaseOut becomes Constant).
    void Initialize();
    /// Fades an endless shake, or a finite one longer than 1 s, out over 1 s from now (or ends it
    /// at once with `immediate`). A finite shake of at most 1 s is left to run out.
    void Stop(bool immediate = false);
    /// Hands a copy of this shake to the camera manager; returns a handle to the running copy
    /// (empty once it has ended, or when there is no camera manager).
    Platform::Ref<Shake> Play();
    /// The view offset and rotation of this frame as a matrix.
    Platform::Mat4 ComputeMatrix() const;
    bool IsDone() const;
    /// sin(clamp((now - startTime) / duration, 0, 1) × π/2): 0 to 1, easing out.
    float Progress() const;
    /// The amplitude for `extent` under the smoothing at this moment.
    Platform::Vec3 Amplitude(const Platform::Vec3& extent) const;
    static float ApplyEaseOutSin(float start, float end, float value);

    template <class V> void Reflect(V& v) {
        Platform::Asset::Reflect(v);
        v("smooth", smooth);
        v("noise", noise);
        v("moveExtent", moveExtent);
        v("rotateExtent", rotateExtent);
        v("speed", speed);
        v("loop", loop);
        v("duration", duration);
        v("seed", seed);
        v("startTime", startTime);
    }

private:
    Platform::Vec3 Noise(const Platform::Vec3& amplitude) const;
};

/// 2D gradient noise in 0..1, smooth and repeatable for the same input.
float PerlinNoise(float x, float y);

} // namespace BrelkTools::CameraManager

GRAVIK_ENUM_NAMES(BrelkTools::CameraManager::Shake::SmoothTypes,
                  {BrelkTools::CameraManager::Shake::SmoothTypes::Constant, "Constant"},
                  {BrelkTools::CameraManager::Shake::SmoothTypes::EaseIn, "EaseIn"},
                  {BrelkTools::CameraManager::Shake::SmoothTypes::EaseOut, "EaseOut"},
                  {BrelkTools::CameraManager::Shake::SmoothTypes::EaseInOut, "EaseInOut"});
GRAVIK_ENUM_NAMES(BrelkTools::CameraManager::Shake::NoiseTypes,
                  {BrelkTools::CameraManager::Shake::NoiseTypes::Perlin, "Perlin"},
                  {BrelkTools::CameraManager::Shake::NoiseTypes::Sin, "Sin"});
