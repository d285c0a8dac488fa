#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class RectTransform;

/// Something drawn on a canvas: the base of images, texts and shapes. It owns nothing to draw
/// itself; the renderer reads it through CanvasSystem::BuildDrawList. A graphic is a pointer
/// target when `raycastTarget` is on, whatever its alpha.
class Graphic : public Behaviour {
    GRAVIK_OBJECT(Graphic, Behaviour)

public:
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// A multiplier on the colour that buttons use for their state tint (white: none).
    const Color& Tint() const { return tint; }
    void SetTint(const Color& value) { tint = value; }

    /// Colour × tint × the alpha of the canvas groups above.
    Color FinalColor() const;
    RectTransform& GetRectTransform() const;

    /// Whether a point in the element's own space (pivot origin) hits it, once inside its rectangle.
    virtual bool HitsLocalPoint(Vec2 localPoint) const;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

protected:
    Graphic() = default;

private:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();
    RectTransform* rectTransform = nullptr;
};

} // namespace Platform
