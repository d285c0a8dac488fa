#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/Range.h"
#include "core/Singleton.h"
#include "physics/Setting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Reflect.h"

namespace NimbTimes {
class Clock;
}

namespace NimbEngines {

class Nimbbody;

/// Which ordered layers a kinematic body may use.
enum class LayerRangeTypes { Kinematicbody = 0, Character = 1 };

/// The bodies of one engine run: the ordered layers, the registered bodies and the two pending
/// lists. Kept per engine (a fresh engine starts with none), reached through NimbEngine's static
/// operations. Not for game code.
class NimbbodyRegistry final : public Platform::EngineSubsystem {
public:
    explicit NimbbodyRegistry(Platform::Engine&);

    std::array<std::vector<Nimbbody*>, 10> layers;
    std::vector<Nimbbody*> bodies;
    std::vector<Nimbbody*> waitToBeAdds;
    std::vector<Platform::Ref<Nimbbody>> waitToBeDestroys;
    /// Scratch copies of the pending lists while they are worked through (kept for their capacity).
    std::vector<Nimbbody*> addsInWork;
    std::vector<Platform::Ref<Nimbbody>> destroysInWork;
    int physicLayer = -1;
    /// While the engine steps its bodies, removals leave an empty slot, swept when the step ends.
    bool stepping = false;
    bool holes = false;
};

/// The character-physics engine, a scene singleton of the tool kit's family. A loaded scene holds
/// one with its `setting` assigned; the movement helpers read their buffer sizes and offsets from
/// it. It steps every registered body on each physics step, layer by layer (0 to 9, in each
/// layer's list order), on the clock the setting names.
///
/// Bodies enabled are pending until the engine starts or the current physics step ends; only
/// then are they registered. Bodies removed while the engine steps (disabled, destroyed, moved)
/// leave their slot empty until the step ends, so no body is skipped or stepped twice.
class NimbEngine final : public BrelkTools::Core::DesignPatterns::Singleton<NimbEngine> {
    GRAVIK_OBJECT(NimbEngine, BrelkTools::Core::DesignPatterns::Singleton<NimbEngine>)

public:
    static constexpr int executionOrder = NimbKit::ExecutionOrderAttribute{-1000}.ExecutionOrder;
    static constexpr int numberOfOrderLayer = 10;

    /// The physics setting (an asset; never changed at run time).
    Platform::Ref<Setting> setting;
    /// The clock the bodies step on, taken when the engine wakes.
    std::shared_ptr<NimbTimes::Clock> clock;

    /// Raised every frame with the clock's frame step.
    static inline Platform::Event<float> UpdateNotSimulate;
    /// Raised every physics step with the clock's physics step, before and after the bodies step.
    static inline Platform::Event<float> UpdateBeforeSimulate;
    static inline Platform::Event<float> UpdateAfterSimulate;

    /// The ordered layers of a kind: kinematic bodies 0..7, characters 8..8.
    static NimbKit::RangeInt LayerRange(LayerRangeTypes type);
    /// The layer of physical bodies: 9 once an engine woke in this run, -1 before.
    static int PhysicLayer();

    /// The ordered layers of the current run (10 lists) and the registered bodies.
    static const std::array<std::vector<Nimbbody*>, 10>& NimbbodyLayers();
    static const std::vector<Nimbbody*>& Nimbbodys();
    static const std::vector<Nimbbody*>& NimbbodyWaitToBeAdds();

    /// Queues a body to be registered (once) when the engine starts or the physics step ends.
    static void AddNimbbodyToBeAdd(Nimbbody& body);
    /// Drops a body from the queue above (a body disabled while pending is never registered).
    static void RemoveNimbbodyToBeAdd(Nimbbody& body);
    /// Queues a body whose object is destroyed at the end of the next physics step.
    static void AddNimbToBeDestroy(Nimbbody& body);
    /// Adds to ordered layer `layer` (0..9) unless already there; a layer out of range is
    /// refused with one error line.
    static void AddNimbbodyToOrderedLayer(Nimbbody& body, int layer);
    /// Removes from ordered layer `layer` when there.
    static void RemoveNimbbodyFromOrderedLayer(Nimbbody& body, int layer);
    static void MoveNimbbodyFromToOrderedLayer(Nimbbody& body, int from, int to);
    /// Adds to / removes from the registered bodies (add only if absent, remove only if present).
    static void AddNimbbody(Nimbbody& body);
    static void RemoveNimbbody(Nimbbody& body);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("setting", setting);
    }

private:
    static NimbbodyRegistry& Registry();
    static void RemoveFrom(std::vector<Nimbbody*>& list, Nimbbody& body);
    static void Sweep(NimbbodyRegistry& registry);
    static void RegisterPending(NimbbodyRegistry& registry);
};

} // namespace NimbEngines

GRAVIK_ENUM_NAMES(NimbEngines::LayerRangeTypes,
                  {NimbEngines::LayerRangeTypes::Kinematicbody, "Kinematicbody"},
                  {NimbEngines::LayerRangeTypes::Character, "Character"});
