#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/SceneEvent.h"

namespace Gravik::Levels {

/// The level's phases as events a scene can bind: a screen shown for play and hidden at its end
/// (InGame's Show and Hide), a sound at the outro. Each is raised when any level enters that
/// phase, after the level's own listeners, while this component is enabled.
class LevelPhaseEvents final : public Platform::Behaviour {
    GRAVIK_OBJECT(LevelPhaseEvents, Platform::Behaviour)

public:
    Platform::SceneEvent<> OnIntroStart;
    Platform::SceneEvent<> OnPlayStart;
    Platform::SceneEvent<> OnOutroStart;
    Platform::SceneEvent<> OnEndStart;
    Platform::SceneEvent<> OnUnloadStart;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("OnIntroStart", OnIntroStart);
        v("OnPlayStart", OnPlayStart);
        v("OnOutroStart", OnOutroStart);
        v("OnEndStart", OnEndStart);
        v("OnUnloadStart", OnUnloadStart);
    }

private:
    std::uint64_t introToken = 0, playToken = 0, outroToken = 0, endToken = 0, unloadToken = 0;
};

} // namespace Gravik::Levels
