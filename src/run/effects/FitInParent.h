#pragma once

#include <limits>

#include "core/Range.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace Utils {

/// Scales an interface element uniformly so that it fits its parent's rectangle: by the smaller
/// of the width and height ratios with both flags, by one of them with one flag, not at all with
/// none. The scale stays within `scaleRange` (0.25 and up by default). Runs when it starts and
/// whenever its own rectangle changes size; a rectangle (its own or the parent's) of zero or
/// negative size leaves the scale alone.
class FitInParent : public Platform::Behaviour {
    GRAVIK_OBJECT(FitInParent, Platform::Behaviour)

public:
    bool FitInWidth() const { return fitInWidth; }
    void SetFitInWidth(bool value) { fitInWidth = value; }
    bool FitInHeight() const { return fitInHeight; }
    void SetFitInHeight(bool value) { fitInHeight = value; }

    /// Finds its own rectangle and its parent's again, then scales.
    void UpdateChildScale();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("parent", parent);
        v("child", child);
        v("fitInWidth", fitInWidth);
        v("fitInHeight", fitInHeight);
        v("scaleRange", scaleRange);
    }

    Platform::Ref<Platform::RectTransform> parent;
    Platform::Ref<Platform::RectTransform> child;
    bool fitInWidth = true;
    bool fitInHeight = true;
    NimbKit::Range scaleRange{0.25f, std::numeric_limits<float>::infinity()};

private:
    void FindRectangles();
    Platform::Event<>::Token resized = 0;
    Platform::Ref<Platform::RectTransform> watched;
};

} // namespace Utils
