#pragma once

#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "physics/Setting.h"
#include "platform/engine/Object.h"

namespace NimbEngines {

/// The character-physics engine, a scene singleton of the tool kit's family. A loaded scene holds
/// one with its `setting` assigned; the movement helpers read their buffer sizes and offsets from
/// it.
class NimbEngine final : public BrelkTools::Core::DesignPatterns::Singleton<NimbEngine> {
    GRAVIK_OBJECT(NimbEngine, BrelkTools::Core::DesignPatterns::Singleton<NimbEngine>)

public:
    static constexpr int executionOrder = NimbKit::ExecutionOrderAttribute{-1000}.ExecutionOrder;

    /// The physics setting (an asset; never changed at run time).
    Platform::Ref<Setting> setting;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("setting", setting);
    }
};

} // namespace NimbEngines
