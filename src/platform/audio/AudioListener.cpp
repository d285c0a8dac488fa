/*
 * Passes the listener's volume and pause through to the current engine's AudioSystem and keeps no
 * copy here, so these static calls need a current engine but no listener in the scene.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(AudioListener)

float AudioListener::Volume() {
    return Engine::Current().Get<AudioSystem>().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    Engine::Current().Get<AudioSystem>().SetListenerVolume(volume);
}
bool AudioListener::Pause() {
    return Engine::Current().Get<AudioSystem>().ListenerPaused();
}
void AudioListener::SetPause(bool paused) {
    Engine::Current().Get<AudioSystem>().SetListenerPaused(paused);
}

} // namespace Platform
