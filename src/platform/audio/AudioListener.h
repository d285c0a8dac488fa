#pragma once

#include "platform/engine/Component.h"

namespace Platform {

/// The ear of the scene. Its static volume and pause act on every sound of the current engine
/// (the audio system's listener volume): 0 silences everything, 1 is full volume.
class AudioListener final : public Behaviour {
    GRAVIK_OBJECT(AudioListener, Behaviour)

public:
    template <class V> void Reflect(V& v) { Behaviour::Reflect(v); }

    static float Volume();
    /// Clamped to 0..1; applies at once to every voice.
    static void SetVolume(float volume);
    static bool Pause();
    /// Holds every sound where it is, or lets them go on.
    static void SetPause(bool paused);
};

} // namespace Platform
