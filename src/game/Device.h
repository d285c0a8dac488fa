#pragma once

#include "core/SingletonAutoInitialize.h"
#include "platform/engine/Event.h"

namespace BrelkTools::Core::Helpers {

/// Watches the screen's shape: `Ratio()` is width / height as last seen, and OnRatioChanged() is
/// raised once on the frame after it changes (a rotation, a resized window). Also answers a few
/// questions about the display's density and size.
class Device final : public DesignPatterns::SingletonAutoInitialize<Device> {
    GRAVIK_OBJECT(Device, DesignPatterns::SingletonAutoInitialize<Device>)

public:
    static constexpr float minTabletDiagonal = 6.5f; ///< inches
    static constexpr float inchToCm = 2.54f;
    static constexpr float fallbackDpi = 160.0f;

    /// Screen width / height as last seen (0 before the service woke).
    static float Ratio() { return ratio; }
    /// Raised with no argument when the ratio changed.
    static Platform::Event<>& OnRatioChanged() { return onRatioChanged; }

    /// Screen width / the display's native width (1: the engine renders at the native size).
    static float ResolutionDownScale();
    /// Reported dots per inch (fallbackDpi when it reports 0 or less) x ResolutionDownScale().
    static float ResolutionDpi();
    static float PxPerCm() { return ResolutionDpi() / inchToCm; }
    /// ResolutionDpi() / the fixed-DPI scaling factor (1: no such scaling here).
    static float FixedTargetDpi() { return ResolutionDpi(); }
    /// Diagonal in pixels.
    static float DeviceDiagonal();
    /// A phone when the diagonal is under minTabletDiagonal inches.
    static bool IsPhone();
    static bool IsTablet() { return !IsPhone(); }

    void Awake() override;
    void Update() override;

    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    static float MeasureRatio();
    static inline float ratio = 0;
    static inline float b_ratio = 0;
    static inline Platform::Event<> onRatioChanged;
};

} // namespace BrelkTools::Core::Helpers
