#include "physics/NimbEngine.h"

#include <algorithm>

#include "physics/Nimbbody.h"
#include "physics/Physics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "presentation/NimbTime.h"

namespace NimbEngines {

GRAVIK_REGISTER(NimbEngine)

NimbbodyRegistry::NimbbodyRegistry(Platform::Engine&) {}

NimbbodyRegistry& NimbEngine::Registry() {
    return Platform::Engine::Current().Get<NimbbodyRegistry>();
}

NimbKit::RangeInt NimbEngine::LayerRange(LayerRangeTypes type) {
    switch (type) {
    case LayerRangeTypes::Kinematicbody:
        return {0, 7};
    case LayerRangeTypes::Character:
        return {8, 8};
    }
    return {0, 7};
}

int NimbEngine::PhysicLayer() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    return engine ? engine->Get<NimbbodyRegistry>().physicLayer : -1;
}

const std::array<std::vector<Nimbbody*>, 10>& NimbEngine::NimbbodyLayers() {
    return Registry().layers;
}
const std::vector<Nimbbody*>& NimbEngine::Nimbbodys() {
    return Registry().bodies;
}
const std::vector<Nimbbody*>& NimbEngine::NimbbodyWaitToBeAdds() {
    return Registry().waitToBeAdds;
}

void NimbEngine::RemoveFrom(std::vector<Nimbbody*>& list, Nimbbody& body) {
    NimbbodyRegistry& r = Registry();
    auto it = std::find(list.begin(), list.end(), &body);
    if (it == list.end()) return;
    if (r.stepping) {
        // The step walks these lists by index: the slot stays, empty, until the step ends.
        *it = nullptr;
        r.holes = true;
    } else {
        list.erase(it);
    }
}

void NimbEngine::AddNimbbodyToBeAdd(Nimbbody& body) {
    auto& list = Registry().waitToBeAdds;
    if (std::find(list.begin(), list.end(), &body) == list.end()) list.push_back(&body);
}

void NimbEngine::RemoveNimbbodyToBeAdd(Nimbbody& body) {
    auto& list = Registry().waitToBeAdds;
    // The pending list is never walked in place (it is swapped out first), so erasing is safe.
    std::erase(list, &body);
}

void NimbEngine::AddNimbToBeDestroy(Nimbbody& body) {
    auto& list = Registry().waitToBeDestroys;
    for (const auto& r : list)
        if (r.Get() == &body) return;
    list.emplace_back(&body);
}

void NimbEngine::AddNimbbodyToOrderedLayer(Nimbbody& body, int layer) {
    if (layer < 0 || layer >= numberOfOrderLayer) {
        Platform::Log::Error(
            "NimbEngine.AddNimbbodyToOrderedLayer: '{}' asked for layer {} (0 to 9); not added",
            body.GetGameObject().Name(), layer);
        return;
    }
    auto& list = Registry().layers[static_cast<std::size_t>(layer)];
    if (std::find(list.begin(), list.end(), &body) == list.end()) list.push_back(&body);
}

void NimbEngine::RemoveNimbbodyFromOrderedLayer(Nimbbody& body, int layer) {
    if (layer < 0 || layer >= numberOfOrderLayer) return;
    RemoveFrom(Registry().layers[static_cast<std::size_t>(layer)], body);
}

void NimbEngine::MoveNimbbodyFromToOrderedLayer(Nimbbody& body, int from, int to) {
    RemoveNimbbodyFromOrderedLayer(body, from);
    AddNimbbodyToOrderedLayer(body, to);
}

void NimbEngine::AddNimbbody(Nimbbody& body) {
    auto& list = Registry().bodies;
    if (std::find(list.begin(), list.end(), &body) == list.end()) list.push_back(&body);
}

void NimbEngine::RemoveNimbbody(Nimbbody& body) {
    RemoveFrom(Registry().bodies, body);
}

void NimbEngine::Sweep(NimbbodyRegistry& r) {
    if (!r.holes) return;
    r.holes = false;
    for (auto& layer : r.layers) std::erase(layer, nullptr);
    std::erase(r.bodies, nullptr);
}

void NimbEngine::RegisterPending(NimbbodyRegistry& r) {
    // Initialising a body may enable others: those wait for the next round.
    r.addsInWork.clear();
    std::swap(r.addsInWork, r.waitToBeAdds);
    for (Nimbbody* body : r.addsInWork) {
        // Pending bodies that were disabled or destroyed meanwhile left this list; this is the
        // last guard for one switched off inside an earlier body's initialisation.
        if (!body->IsActiveAndEnabled()) continue;
        body->Initialize();
    }
    r.addsInWork.clear();
}

void NimbEngine::Awake() {
    Base::Awake();
    if (IsDestroying()) return;
    Registry().physicLayer = numberOfOrderLayer - 1;
    // Made in code, the engine may receive its setting only after waking: the clock is then taken
    // when it starts.
    if (const Setting* s = setting.Get()) clock = NimbTime::GetClock(s->clockName);
}

void NimbEngine::Start() {
    // A second engine is on its way out (the first one stays): it must not step the bodies too.
    if (IsDestroying()) return;
    // With no setting, the helpers' one error line and the design default name.
    if (!clock) clock = NimbTime::GetClock(Physics::CurrentSetting().clockName);
    RegisterPending(Registry());
}

void NimbEngine::Update() {
    if (clock && !IsDestroying()) UpdateNotSimulate.Invoke(clock->Delta());
}

void NimbEngine::FixedUpdate() {
    if (IsDestroying()) return;
    NimbbodyRegistry& r = Registry();
    const float f = clock ? clock->DeltaFixed() : 0.0f;
    UpdateBeforeSimulate.Invoke(f);
    r.stepping = true;
    // Indexes, not iterators: a body may join a list while the step runs (it is stepped too, at
    // the end of its layer) and leaving ones only empty their slot. A body whose object is being
    // destroyed (at the end of the frame) takes no more steps.
    for (auto& layer : r.layers)
        for (std::size_t i = 0; i < layer.size(); ++i)
            if (Nimbbody* body = layer[i]; body && !body->IsDestroying()) body->Simulate(f);
    for (std::size_t i = 0; i < r.bodies.size(); ++i)
        if (Nimbbody* body = r.bodies[i]; body && !body->IsDestroying()) body->AfterSimulate();
    r.stepping = false;
    Sweep(r);
    UpdateAfterSimulate.Invoke(f);
    RegisterPending(r);
    r.destroysInWork.clear();
    std::swap(r.destroysInWork, r.waitToBeDestroys);
    for (const auto& ref : r.destroysInWork)
        if (Nimbbody* body = ref.Get()) Platform::Destroy(body->GetGameObject());
    r.destroysInWork.clear();
}

} // namespace NimbEngines
