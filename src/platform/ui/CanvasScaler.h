#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Sets the scale factor of the canvas on its object. ScaleWithScreenSize fits the reference
/// resolution to the screen: MatchWidthOrHeight blends (in log space) between matching the width
/// (`matchWidthOrHeight` 0) and the height (1); Expand keeps the whole reference area visible;
/// Shrink fills the screen with it. ConstantPixelSize uses `scaleFactor`.
class CanvasScaler final : public Behaviour {
    GRAVIK_OBJECT(CanvasScaler, Behaviour)

public:
    ScaleMode UiScaleMode() const { return uiScaleMode; }
    Vec2 ReferenceResolution() const { return referenceResolution; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetUiScaleMode(ScaleMode value);
    void SetReferenceResolution(Vec2 value);
    void SetScreenMatchMode(ScreenMatchMode value);
    /// Clamped to 0..1.
    void SetMatchWidthOrHeight(float value);
    /// Values below 0.01 are raised to it.
    void SetScaleFactor(float value);

    /// The scale factor for a screen of `width` × `height` pixels (1 for a degenerate setting).
    float ScaleFor(int width, int height) const;
    /// Bumps whenever a setting changes.
    std::uint32_t Version() const { return version; }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

private:
    void Changed();

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    std::uint32_t version = 1;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::ScaleMode, {Platform::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {Platform::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
GRAVIK_ENUM_NAMES(Platform::ScreenMatchMode,
                  {Platform::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {Platform::ScreenMatchMode::Expand, "Expand"},
                  {Platform::ScreenMatchMode::Shrink, "Shrink"});
