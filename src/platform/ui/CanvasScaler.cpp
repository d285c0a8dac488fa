/*
 * Computes how many pixels make one canvas unit. The canvas on the same object holds a pointer to
 * the scaler, set in Awake, and asks ScaleFor when it refreshes; each setter bumps the version and
 * marks the layout dirty so that the new value is picked up.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Serialization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"

namespace Platform {

GRAVIK_REGISTER(CanvasScaler)

void CanvasScaler::Awake() {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) canvas->scaler = this;
    Changed();
}

void CanvasScaler::OnDestroy() {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>(); canvas && canvas->scaler == this)
        canvas->scaler = nullptr;
    CanvasSystem::MarkLayoutDirty();
}

void CanvasScaler::Changed() {
    ++version;
    CanvasSystem::MarkLayoutDirty();
}

void CanvasScaler::SetUiScaleMode(ScaleMode value) {
    uiScaleMode = value;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vec2 value) {
    referenceResolution = value;
    Changed();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode value) {
    screenMatchMode = value;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight = std::clamp(value, 0.0f, 1.0f);
    Changed();
}

void CanvasScaler::SetScaleFactor(float value) {
    // The canvas divides the screen size by the scale, so it must stay above zero.
    scaleFactor = std::max(value, 0.01f);
    Changed();
}

float CanvasScaler::ScaleFor(int width, int height) const {
    // Limited again because Reflect reads and writes the field without the setter.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 0.01f);
    // Keeps zero out of the divisions and the logarithms below.
    if (width <= 0 || height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float sx = static_cast<float>(width) / referenceResolution.x;
    float sy = static_cast<float>(height) / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Widths twice and heights half the reference give logs 1 and -1; at m = 0.5 they cancel
        // to scale 1, where a plain average would give 1.25.
        return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
    }
}

} // namespace Platform
