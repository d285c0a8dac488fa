#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace Platform {

/// A named colour of a material beyond the built-in ones.
struct MaterialColor {
    std::string name;
    Color value = Color::White();
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

/// How a surface is lit: the look of every mesh renderer. Colours are reached by property name
/// (the names of the toon shader): "_Color" the lit base colour, "_ShadowColor" the colour of the
/// side turned away from the light, "_RimColor" the edge glow (alpha is its strength); any other
/// name lives in `colors`. A sky material uses "_Color" at the top and "_HorizonColor" low down.
///
/// Loaded materials are shared and never changed: a renderer changes its own instance
/// (Renderer::GetMaterial).
class Material : public Asset {
    GRAVIK_OBJECT(Material, Asset)

public:
    static constexpr std::string_view colorProperty = "_Color";
    static constexpr std::string_view shadowColorProperty = "_ShadowColor";
    static constexpr std::string_view rimColorProperty = "_RimColor";

    Material() = default;

    Color color = Color::White();
    Color shadowColor{0.55f, 0.55f, 0.65f, 1};
    Color rimColor{1, 1, 1, 0};
    /// Drawn in its base colour, without light or fog (sky, markers).
    bool unlit = false;
    std::vector<MaterialColor> colors;

    /// True when the material has a colour property of that name.
    bool HasColor(std::string_view name) const;
    /// The colour property `name`; white, with one warning per material, when it has none.
    Color GetColor(std::string_view name) const;
    /// Sets the colour property `name`, adding it to `colors` when it is not a built-in one.
    void SetColor(std::string_view name, const Color& value);

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("color", color);
        v("shadowColor", shadowColor);
        v("rimColor", rimColor);
        v("unlit", unlit);
        v("colors", colors);
    }

private:
    const Color* Find(std::string_view name) const;
    mutable bool warned = false;
};

} // namespace Platform
