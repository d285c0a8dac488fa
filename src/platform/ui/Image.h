#pragma once

#include <string>

#include "platform/engine/Reflect.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A sprite (by name; empty draws a plain rectangle of the colour) stretched over the element's
/// rectangle. Filled images draw `fillAmount` of it by `fillMethod` from `fillOrigin`; pointers
/// hit the whole rectangle whatever the fill and the alpha.
///
/// Sliced images keep the sprite's `border` (left, bottom, right, top, in sprite pixels) at its
/// size, `pixelsPerUnit` sprite pixels to a canvas unit, and stretch the middle (left out without
/// `fillCenter`); borders wider than the rectangle share it. Tiled images repeat the sprite at that
/// size from the bottom-left corner, cutting the last row and column. Without a sprite both draw
/// as a plain rectangle.
class Image final : public Graphic {
    GRAVIK_OBJECT(Image, Graphic)

public:
    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string value) { sprite = std::move(value); }
    ImageType Type() const { return type; }
    void SetType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float value);
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    const Vec4& Border() const { return border; }
    void SetBorder(const Vec4& value) { border = value; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// Values of 0 or less (or not finite) count as 1.
    void SetPixelsPerUnit(float value) { pixelsPerUnit = value; }
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value) { fillCenter = value; }

    template <class V> void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite);
        // Not "type": in a file that key names the component's class.
        v("imageType", type);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
        v("border", border);
        v("pixelsPerUnit", pixelsPerUnit);
        v("fillCenter", fillCenter);
    }

private:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vec4 border{0};
    float pixelsPerUnit = 1;
    bool fillCenter = true;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::ImageType, {Platform::ImageType::Simple, "Simple"},
                  {Platform::ImageType::Sliced, "Sliced"}, {Platform::ImageType::Tiled, "Tiled"},
                  {Platform::ImageType::Filled, "Filled"});
GRAVIK_ENUM_NAMES(Platform::FillMethod, {Platform::FillMethod::Horizontal, "Horizontal"},
                  {Platform::FillMethod::Vertical, "Vertical"}, {Platform::FillMethod::Radial90, "Radial90"},
                  {Platform::FillMethod::Radial180, "Radial180"},
                  {Platform::FillMethod::Radial360, "Radial360"});
