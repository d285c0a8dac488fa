#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"

namespace Platform {

class PhysicsWorld;

/// A pair of layer names whose rigid bodies pass through each other.
struct LayerPair {
    std::string a;
    std::string b;
    template <class V> void Reflect(V& v) {
        v("a", a);
        v("b", b);
    }
};

/// The collision layers of the game (resource "PhysicsLayers"): `layers` names layers 0..31 in
/// order (an empty name leaves a layer unnamed), `ignoreCollisions` lists the layer pairs whose
/// rigid bodies do not collide. Applied at start-up, so that layer masks in scene and asset files
/// can be written as lists of names, and by every new collision world for its matrix.
class PhysicsLayers final : public Asset {
    GRAVIK_OBJECT(PhysicsLayers, Asset)

public:
    static constexpr const char* resourceName = "PhysicsLayers";

    std::vector<std::string> layers;
    std::vector<LayerPair> ignoreCollisions;

    /// Names the layers (LayerNames). More than 32 names: the extra ones are ignored with one
    /// error line; two layers with the same name: the later one keeps it unnamed, with one error.
    void ApplyNames() const;
    /// Switches off the listed pairs in `world`; an unknown name gets one error line and is skipped.
    void ApplyMatrix(PhysicsWorld& world) const;
    /// Loads the resource of the current engine (null, silently, when there is none).
    static const PhysicsLayers* Load();
    /// True when the content holds the resource's file (loadable or not).
    static bool Present();

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("layers", layers);
        v("ignoreCollisions", ignoreCollisions);
    }
};

} // namespace Platform
