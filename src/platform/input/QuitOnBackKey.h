#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// The phone's back key (Escape on a desktop) leaves the application at its first press: for a
/// scene with nothing to pause or save, a demo or a showcase, as the game's second press leaves
/// the game. Leaving asks the engine to quit, so the run loop ends and every component hears
/// OnApplicationQuit.
class QuitOnBackKey final : public Behaviour {
    GRAVIK_OBJECT(QuitOnBackKey, Behaviour)

public:
    template <class V> void Reflect(V& v) { Behaviour::Reflect(v); }

    void Update() override;
};

} // namespace Platform
