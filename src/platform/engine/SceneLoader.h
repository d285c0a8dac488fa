#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// Loads `scene` in place of the scenes open now when told to ("Load", callable from scene data,
/// e.g. a button's onClick). The load waits for the start of the next frame: the caller (the button
/// whose click is being handled) is still there when its call returns.
class SceneLoader final : public Behaviour {
    GRAVIK_OBJECT(SceneLoader, Behaviour)

public:
    /// A scene name ("Game") or a content-relative path.
    std::string scene;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("scene", scene);
    }

    /// Asks for the load (one line says which); an unknown scene is one error line and nothing
    /// changes.
    void Load();
};

} // namespace Platform
