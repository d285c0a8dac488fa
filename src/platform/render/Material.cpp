/*
 * Resolves colour names through one lookup shared by reads, writes and existence tests: the three
 * built-in fields first, then the `colors` list.
 */
#include "platform/render/Material.h"

#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(Material)

const Color* Material::Find(std::string_view name) const {
    if (name == colorProperty) return &color;
    if (name == shadowColorProperty) return &shadowColor;
    if (name == rimColorProperty) return &rimColor;
    // With duplicate names the first entry wins, for reading and for writing.
    for (const MaterialColor& c : colors)
        if (c.name == name) return &c.value;
    return nullptr;
}

bool Material::HasColor(std::string_view name) const {
    return Find(name) != nullptr;
}

Color Material::GetColor(std::string_view name) const {
    if (const Color* c = Find(name)) return *c;
    // The flag covers the whole material, so a second missing name stays silent.
    if (!warned) {
        warned = true;
        Log::Warning("Material '{}' has no colour property '{}'", Name(), name);
    }
    return Color::White();
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (const Color* c = Find(name)) {
        *const_cast<Color*>(c) = value;
        return;
    }
    colors.push_back({std::string(name), value});
}

} // namespace Platform
