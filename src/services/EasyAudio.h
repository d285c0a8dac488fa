#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NimbSingleton.h"
#include "game/Element.h"
#include "game/Store.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace BrelkTools::EasyAudios {

class Source;

/// One named sound of the library: its clip, its own volume (multiplied by the master volume),
/// whether it loops, and its channel. On a channel a new sound replaces the one playing; playing
/// the same element again on its channel keeps the sound going unless `selfInterruption` is on.
class LibraryElement : public Core::DesignPatterns::Datastores::Element {
    GRAVIK_OBJECT(LibraryElement, Core::DesignPatterns::Datastores::Element)

public:
    Platform::AudioClip* AudioClip() const { return audioClip.Get(); }
    float Volume() const { return volume; }
    bool Loop() const { return loop; }
    const std::string& Channel() const { return channel; }
    bool SelfInterruption() const { return selfInterruption; }
    /// Plays this element through the EasyAudio instance (null without one).
    Source* Play(std::optional<float> fade = {});

    template <class V> void Reflect(V& v) {
        Element::Reflect(v);
        v("audioClip", audioClip);
        v("volume", volume);
        v("loop", loop);
        v("channel", channel);
        v("selfInterruption", selfInterruption);
    }

    Platform::Ref<Platform::AudioClip> audioClip;
    float volume = 1;
    bool loop = false;
    std::string channel;
    bool selfInterruption = false;
};

/// The sounds the game can play, in order (a data asset listing element assets).
class Library : public Core::DesignPatterns::Datastores::Store<LibraryElement> {
    GRAVIK_OBJECT(Library, Core::DesignPatterns::Datastores::Store<LibraryElement>)

public:
    template <class V> void Reflect(V& v) { Store<LibraryElement>::Reflect(v); }
    /// Tests and tools build libraries in code.
    std::vector<Platform::Ref<LibraryElement>>& MutableElements() { return elements; }
};

/// The game's sound player: plays library elements on a pool of voices (`Source` objects under
/// its own object), with channels, fades and one master volume.
///
/// The master volume applied to the voices is `Volume()` while the player's sound switch is on
/// and 0 while it is off; the switch is followed every frame, so turning it off silences what
/// plays at once (looping music goes on silently and is heard again when the switch comes back).
/// A voice is in at most one of the two lists at any time, and a voice handed back twice (ended
/// and stopped in the same frame) is pooled once.
///
/// After the pool has grown to the largest number of sounds playing at once, playing allocates
/// nothing.
///
/// Nothing is heard under a full-screen ad: from its first frame it listens to the advertising
/// facade's show and hide events of interstitials and rewarded videos (OnAdsShow, OnAdsHide).
class EasyAudio final : public NimbKit::DesignPatterns::Singleton<EasyAudio> {
    GRAVIK_OBJECT(EasyAudio, NimbKit::DesignPatterns::Singleton<EasyAudio>)

public:
    bool audioEnabled = true;
    Platform::Ref<Platform::AudioListener> audioListener;
    Platform::Ref<Library> library;
    std::vector<Platform::Ref<Source>> usedSources;
    std::vector<Platform::Ref<Source>> availableSources;
    float volume = 1;

    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        v("audioEnabled", audioEnabled);
        v("audioListener", audioListener);
        v("library", library);
        v("volume", volume);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The master volume as set (ads and EnableAudio change it).
    float Volume() const { return volume; }
    /// The master volume the voices get: Volume(), or 0 while the player's sound switch is off.
    float AppliedVolume() const { return soundAllowed ? volume : 0.0f; }

    /// Plays `element` (null: nothing, returns null). With `fade` it fades in over that many
    /// seconds and a channel predecessor it replaces fades out over the same time. An element
    /// without a clip logs one warning (once per element) and plays nothing.
    Source* Play(LibraryElement* element, std::optional<float> fade = {});
    /// The element at `index` modulo the library's size; a negative index, an empty library or
    /// an empty entry plays nothing and returns null.
    Source* Play(int index, std::optional<float> fade = {});
    /// The first element whose name equals `libraryElementName` exactly; none: null.
    Source* Play(std::string_view libraryElementName, std::optional<float> fade = {});
    Source* Play(const char* libraryElementName, std::optional<float> fade = {}) {
        return Play(std::string_view(libraryElementName), fade);
    }

    /// Master volume (non-finite values are ignored); every playing voice follows at once.
    void SetVolume(float value);
    void EnableAudio(bool value);
    void OnAdsShow();
    void OnAdsHide();
    /// Takes a voice back into the pool (a voice already pooled is left as it is).
    void SourceEndToPlay(Source* source);

private:
    bool ReadSoundSwitch() const;
    void ApplyVolume();

    bool soundAllowed = true;
    std::vector<Platform::ObjectId> warnedElements;
    Platform::Ref<Platform::Object> adsHeard; ///< the advertising facade listened to
};

/// One voice of EasyAudio: an engine audio source on its own "Source" object under the EasyAudio
/// object. While it plays a non-looping element it hands itself back once its sound has ended;
/// a fade-in follows scaled time with the tweens' default ease.
class Source final : public Platform::Behaviour {
    GRAVIK_OBJECT(Source, Platform::Behaviour)

public:
    /// A new voice under the EasyAudio instance (null when there is none).
    static Source* Create();

    LibraryElement* GetLibraryElement() const { return libraryElement.Get(); }
    Platform::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    /// True from Play until the voice is handed back.
    bool Busy() const { return busy; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Play(LibraryElement& element, std::optional<float> fadeIn = {});
    /// Stops at once, or fades out over `fadeOut` seconds and then stops; the voice goes back to
    /// the pool when it is silent.
    void Stop(std::optional<float> fadeOut = {});
    /// The audio source's volume, at once.
    void UpdateVolume(float value);

private:
    void HandBack();

    Platform::Ref<LibraryElement> libraryElement;
    Platform::Ref<Platform::AudioSource> audioSource;
    bool busy = false;
    bool watchingEnd = false;
    bool fadingIn = false;
    bool fadingOut = false;
    float fadeInDuration = 0;
    float fadeInElapsed = 0;
    float fadeValue = 1;
};

namespace Libraries {
/// The library's elements as a typed index, in library order.
enum class LibrarySample { Sample = 0 };
} // namespace Libraries

/// Plays the library element at `sample`'s index through the EasyAudio instance.
Source* Play(Libraries::LibrarySample sample, std::optional<float> fade = {});

} // namespace BrelkTools::EasyAudios
