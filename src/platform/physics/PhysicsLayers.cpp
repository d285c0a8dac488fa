/*
 * Turns the layer names and ignored pairs of a loaded PhysicsLayers asset into the global layer
 * names and into a world's collision matrix. A start-up hook loads the asset and applies the
 * names. ApplyMatrix finds its layers by name through LayerNames, so ApplyNames has to run before
 * it. Without the asset nothing is changed.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

GRAVIK_REGISTER(PhysicsLayers)

namespace {
// Layer names must be known before the first scene is read, since masks in files may use them.
const bool layerNamesHook = (StartupHooks::Add(-5000, "PhysicsLayers",
                                               [](Engine&) {
                                                   if (const PhysicsLayers* l = PhysicsLayers::Load())
                                                       l->ApplyNames();
                                                   else if (PhysicsLayers::Present())
                                                       // The loader has named the file and the fault;
                                                       // every prefab using a layer name would fail.
                                                       StartupHooks::ReportContentError(
                                                           Resources::PathFor(PhysicsLayers::resourceName));
                                               }),
                             true);
} // namespace

void PhysicsLayers::ApplyNames() const {
    if (layers.size() > 32)
        Log::Error("PhysicsLayers: {} layer names given, only 32 layers exist; the rest are ignored",
                   layers.size());
    for (int i = 0; i < 32; ++i) {
        // Slots past the end of the list get an empty name, so Set below overwrites all 32 slots
        // and no name from an earlier call stays behind.
        std::string name =
            i < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(i)] : std::string();
        // Compares only with lower slots, which this pass has already set. With {"A", "B", "A"},
        // slot 2 matches slot 0 and is cleared, and the emptied name also ends the loop.
        for (int j = 0; j < i && !name.empty(); ++j)
            if (LayerNames::Name(j) == name) {
                Log::Error("PhysicsLayers: layer {} repeats the name \"{}\" of layer {}; left unnamed", i,
                           name, j);
                name.clear();
            }
        LayerNames::Set(i, name);
    }
}

void PhysicsLayers::ApplyMatrix(PhysicsWorld& world) const {
    for (const LayerPair& pair : ignoreCollisions) {
        int a = LayerNames::Layer(pair.a), b = LayerNames::Layer(pair.b);
        if (a < 0 || b < 0) {
            Log::Error(
                "PhysicsLayers: ignoreCollisions names an unknown layer (\"{}\", \"{}\"); pair skipped",
                pair.a, pair.b);
            continue;
        }
        // The order of the two names does not matter, since the world records the pair in both
        // rows. A pair that names one layer twice makes that layer ignore itself.
        world.IgnoreLayerCollision(a, b, true);
    }
}

bool PhysicsLayers::Present() {
    return Engine::Current().Assets().Exists(Resources::PathFor(resourceName));
}

const PhysicsLayers* PhysicsLayers::Load() {
    // The cast gives null both when nothing was loaded and when the object is of another type.
    return dynamic_cast<const PhysicsLayers*>(
        Resources::TryLoadObject(resourceName, &PhysicsLayers::StaticType()));
}

} // namespace Platform
