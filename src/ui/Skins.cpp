/*
 * Applies a shared colour to images, shapes and texts. The base binding subscribes on enable and
 * calls these overrides at once with the current value, then on each change, so they must cope
 * with repeated equal values. A missing target is skipped.
 */
#include "ui/Skins.h"

#include "platform/engine/Serialization.h"

namespace BrelkTools::Menus::Skins {

GRAVIK_REGISTER(SkinnableColor, "BrelkTools.Menus.Skins.SkinnableColor")
GRAVIK_REGISTER(SkinnableSprite, "BrelkTools.Menus.Skins.SkinnableSprite")
GRAVIK_REGISTER(SkinnableColorToImageColor, "BrelkTools.Menus.Skins.SkinnableColorToImageColor")
GRAVIK_REGISTER(SkinnableColorToRectangleFillColor,
                "BrelkTools.Menus.Skins.SkinnableColorToRectangleFillColor")
GRAVIK_REGISTER(SkinnableColorToRectangleOutlineColor,
                "BrelkTools.Menus.Skins.SkinnableColorToRectangleOutlineColor")
GRAVIK_REGISTER(SkinnableColorToTextColor, "BrelkTools.Menus.Skins.SkinnableColorToTextColor")

void SkinnableColorToImageColor::OnSkinnableObjectChanged(Platform::Color value) {
    if (Platform::Image* image = toObject.Get()) image->SetColor(value);
}

// The shape takes 8-bit colours, so the value is converted first. Rebuild comes after the setter
// so that it works from the new fill.
void SkinnableColorToRectangleFillColor::OnSkinnableObjectChanged(Platform::Color value) {
    if (Platform::Shape* shape = toObject.Get()) {
        shape->SetFillColor(Platform::Shape::To8Bit(value));
        shape->Rebuild();
    }
}

void SkinnableColorToRectangleOutlineColor::OnSkinnableObjectChanged(Platform::Color value) {
    if (Platform::Shape* shape = toObject.Get()) {
        shape->SetOutlineColor(Platform::Shape::To8Bit(value));
        shape->Rebuild();
    }
}

void SkinnableColorToTextColor::OnSkinnableObjectChanged(Platform::Color value) {
    if (Platform::Text* text = toObject.Get()) text->SetColor(value);
}

} // namespace BrelkTools::Menus::Skins
