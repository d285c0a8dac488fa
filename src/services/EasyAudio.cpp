/*
 * Plays library sounds on reusable voices, each a child object of the one audio object. A request
 * by sample, index or name resolves to a library element, settles that element's channel, then
 * takes an idle voice or creates one. The voice watches its own playback and hands itself back
 * when the sound or its fade-out ends. What is heard is the element's volume times the fade times
 * the master volume, and a change to the sound switch, an ad or SetVolume pushes the master part
 * to the busy voices again.
 */
#include "services/EasyAudio.h"

#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"
#include "services/Advertisement.h"

namespace BrelkTools::EasyAudios {

GRAVIK_REGISTER(LibraryElement)
GRAVIK_REGISTER(Library)
GRAVIK_REGISTER(EasyAudio)
GRAVIK_REGISTER(Source)

namespace {
// Voices expected at once in a busy fight; the lists grow past it if ever needed.
constexpr std::size_t reservedVoices = 64;

// Drops references whose voice no longer exists. The channel search in Play uses the list entries
// without a null check and relies on this having run.
void Purge(std::vector<Platform::Ref<Source>>& list) {
    std::erase_if(list, [](const Platform::Ref<Source>& s) { return !s.Get(); });
}

// What scene data may bind: a button playing a sound by name or index, volume and mute switches.
const bool sceneMethods = [] {
    using Platform::SceneMethods;
    SceneMethods::Register<EasyAudio, std::string>(
        "Play", [](EasyAudio& a, const std::string& name) { a.Play(name); });
    SceneMethods::Register<EasyAudio, int>("Play", [](EasyAudio& a, int index) { a.Play(index); });
    SceneMethods::Register<EasyAudio, float>("SetVolume",
                                             [](EasyAudio& a, float value) { a.SetVolume(value); });
    SceneMethods::Register<EasyAudio, bool>("EnableAudio",
                                            [](EasyAudio& a, bool value) { a.EnableAudio(value); });
    SceneMethods::Register<EasyAudio>("OnAdsShow", [](EasyAudio& a) { a.OnAdsShow(); });
    SceneMethods::Register<EasyAudio>("OnAdsHide", [](EasyAudio& a) { a.OnAdsHide(); });
    return true;
}();
} // namespace

Source* LibraryElement::Play(std::optional<float> fade) {
    EasyAudio* audio = EasyAudio::Instance();
    return audio ? audio->Play(this, fade) : nullptr;
}

// The sample's numeric value is used as the index into the library, so the enum and the library's
// elements must keep the same order.
Source* Play(Libraries::LibrarySample sample, std::optional<float> fade) {
    EasyAudio* audio = EasyAudio::Instance();
    return audio ? audio->Play(static_cast<int>(sample), fade) : nullptr;
}

void EasyAudio::Awake() {
    Base::Awake();
    usedSources.reserve(reservedVoices);
    availableSources.reserve(reservedVoices);
    // Takes the starting state, so the first Update reapplies volumes only if the switch has moved
    // since.
    soundAllowed = ReadSoundSwitch();
}

void EasyAudio::Start() {
    Base::Start();
    using BrelkTools::PlimoManager::Advertisement;
    Advertisement* ads = Advertisement::Instance();
    if (!ads || adsHeard.Get()) return;
    ads->OnInterstitialShow.Add(this, &EasyAudio::OnAdsShow);
    ads->OnRewardedShow.Add(this, &EasyAudio::OnAdsShow);
    ads->OnInterstitialHide.Add(this, &EasyAudio::OnAdsHide);
    ads->OnRewardedHide.Add(this, &EasyAudio::OnAdsHide);
    // Remembers which object was subscribed to: a second Start then adds nothing, and OnDestroy
    // unsubscribes from this same object.
    adsHeard = ads;
}

void EasyAudio::OnDestroy() {
    Base::OnDestroy();
    // When the ad object is already gone the reference gives null, the cast stays null and there
    // is nothing to remove.
    if (auto* ads = dynamic_cast<BrelkTools::PlimoManager::Advertisement*>(adsHeard.Get())) {
        ads->OnInterstitialShow.Remove(this, &EasyAudio::OnAdsShow);
        ads->OnRewardedShow.Remove(this, &EasyAudio::OnAdsShow);
        ads->OnInterstitialHide.Remove(this, &EasyAudio::OnAdsHide);
        ads->OnRewardedHide.Remove(this, &EasyAudio::OnAdsHide);
    }
    adsHeard.Reset();
}

// Without a game instance sound counts as allowed.
bool EasyAudio::ReadSoundSwitch() const {
    NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
    return !game || game->GetPlayerSetting().SoundEnabled();
}

// Polls the player's setting each frame, so whoever changes it need not notify the audio; volumes
// are touched just on a change.
void EasyAudio::Update() {
    const bool allowed = ReadSoundSwitch();
    if (allowed == soundAllowed) return;
    soundAllowed = allowed;
    ApplyVolume();
}

void EasyAudio::ApplyVolume() {
    // Every voice that still sounds follows, those fading out after a channel change included.
    for (Platform::Transform* child : GetGameObject().GetTransform().Children()) {
        Source* source = child->GetGameObject().GetComponent<Source>();
        if (!source || !source->Busy()) continue;
        const LibraryElement* element = source->GetLibraryElement();
        // The fade is left out here because UpdateVolume multiplies it in. A voice whose element
        // is gone counts as volume 1.
        source->UpdateVolume((element ? element->Volume() : 1.0f) * AppliedVolume());
    }
}

// Starts an element and returns its voice, or null when nothing plays. An element without a clip
// is warned about once per id, then skipped in silence. The one fade value serves both sides of a
// channel change: with 0.5, the old sound fades out over half a second while the new one fades in.
Source* EasyAudio::Play(LibraryElement* element, std::optional<float> fade) {
    if (!element) return nullptr;
    if (!element->AudioClip()) {
        if (std::find(warnedElements.begin(), warnedElements.end(), element->Id()) == warnedElements.end()) {
            warnedElements.push_back(element->Id());
            Platform::Log::Warning("EasyAudio: sound \"{}\" has no clip; it plays nothing", element->Name());
        }
        return nullptr;
    }
    // Zero, negative, infinite and NaN fades become no fade, so the interrupted sound also stops
    // at once.
    if (fade && !(std::isfinite(*fade) && *fade > 0)) fade.reset();
    // A switch turned off earlier this frame already silences this sound.
    if (const bool allowed = ReadSoundSwitch(); allowed != soundAllowed) {
        soundAllowed = allowed;
        ApplyVolume();
    }
    Purge(usedSources);
    // An empty channel name means no exclusivity: such sounds overlap freely and interrupt
    // nothing.
    if (!element->Channel().empty()) {
        for (auto it = usedSources.begin(); it != usedSources.end(); ++it) {
            Source* playing = it->Get();
            const LibraryElement* current = playing->GetLibraryElement();
            if (!current || current->Channel() != element->Channel()) continue;
            // An element that may not interrupt itself keeps its running voice, which is returned
            // without a restart or a new fade.
            if (current == element && !element->SelfInterruption()) return playing;
            // Must come before Stop: without a fade, Stop hands the voice back at once, and that
            // erases from this same list and would invalidate the iterator. With a fade, the voice
            // stays in neither list until it falls silent.
            usedSources.erase(it);
            playing->Stop(fade);
            // One match is enough, since each start on a channel first removes the voice that held
            // it.
            break;
        }
    }
    Source* source = nullptr;
    // Skips idle entries whose voice was destroyed meanwhile. A voice stopped just above without a
    // fade may be the one picked here.
    while (!source && !availableSources.empty()) {
        source = availableSources.front().Get();
        availableSources.erase(availableSources.begin());
    }
    if (!source) source = Source::Create();
    if (!source) return nullptr;
    usedSources.emplace_back(source);
    source->Play(*element, fade);
    return source;
}

// Indexes past the end wrap around: with 5 elements, 7 plays element 2. Negative ones are refused
// before the cast to an unsigned type, which would turn them into huge values.
Source* EasyAudio::Play(int index, std::optional<float> fade) {
    Library* lib = library.Get();
    if (!lib || index < 0 || lib->Elements().empty()) return nullptr;
    const auto& elements = lib->Elements();
    return Play(elements[static_cast<std::size_t>(index) % elements.size()].Get(), fade);
}

Source* EasyAudio::Play(std::string_view libraryElementName, std::optional<float> fade) {
    Library* lib = library.Get();
    if (!lib) return nullptr;
    return Play(lib->GetElementByName(libraryElementName), fade);
}

void EasyAudio::SetVolume(float value) {
    // A NaN or infinite master would spread into each voice's volume, so the previous value is
    // kept.
    if (!std::isfinite(value)) return;
    volume = value;
    ApplyVolume();
}

void EasyAudio::EnableAudio(bool value) {
    // Kept apart from the volume so that OnAdsHide can tell a mute chosen here from the temporary
    // silence of an ad.
    audioEnabled = value;
    SetVolume(value ? 1.0f : 0.0f);
}

void EasyAudio::OnAdsShow() {
    SetVolume(0);
}

void EasyAudio::OnAdsHide() {
    SetVolume(audioEnabled ? 1.0f : 0.0f);
}

// Returns a voice to the idle list. After a faded channel change it has already left usedSources,
// so the erase finds nothing. The duplicate test matters because a voice listed twice could be
// given to two sounds at once.
void EasyAudio::SourceEndToPlay(Source* source) {
    if (!source) return;
    auto same = [source](const Platform::Ref<Source>& s) { return s.Get() == source; };
    std::erase_if(usedSources, same);
    if (std::none_of(availableSources.begin(), availableSources.end(), same))
        availableSources.emplace_back(source);
}

Source* Source::Create() {
    EasyAudio* audio = EasyAudio::Instance();
    if (!audio) return nullptr;
    // Parented to the audio object because ApplyVolume finds voices by walking that object's
    // children.
    Platform::GameObject& go = Platform::GameObject::Create("Source", &audio->GetGameObject().GetTransform());
    return &go.AddComponent<Source>();
}

void Source::Awake() {
    Platform::AudioSource& a = GetGameObject().AddComponent<Platform::AudioSource>();
    a.playOnAwake = false;
    audioSource = Platform::Ref<Platform::AudioSource>(&a);
}

void Source::OnDestroy() {
    busy = false;
}

// Sets all the playback state anew, since a reused voice still carries that of its last sound.
// With a fade-in the volume starts at 0: an element at 0.8 under master 1 gives 0.8 x 0 x 1.
void Source::Play(LibraryElement& element, std::optional<float> fadeIn) {
    Platform::AudioSource* a = audioSource.Get();
    if (!a) return;
    libraryElement = Platform::Ref<LibraryElement>(&element);
    busy = true;
    fadingOut = false;
    EasyAudio* audio = EasyAudio::Instance();
    const float master = audio ? audio->AppliedVolume() : 1.0f;
    fadingIn = fadeIn && *fadeIn > 0;
    fadeInDuration = fadingIn ? *fadeIn : 0.0f;
    fadeInElapsed = 0;
    fadeValue = fadingIn ? 0.0f : 1.0f;
    a->SetClip(element.AudioClip());
    a->SetLoop(element.Loop());
    a->SetVolume(element.Volume() * fadeValue * master);
    a->Play();
    // A looping sound has no end to wait for; its voice stays in use until Stop is called.
    watchingEnd = !element.Loop();
}

// Without a usable fade the voice is silenced and handed back before this returns. With one it
// stays busy, and Update hands it back once the audio source no longer plays.
void Source::Stop(std::optional<float> fadeOut) {
    watchingEnd = false;
    fadingIn = false;
    Platform::AudioSource* a = audioSource.Get();
    if (!fadeOut || !(*fadeOut > 0) || !a) {
        if (a) a->Stop();
        HandBack();
        return;
    }
    a->FadeOut(*fadeOut);
    fadingOut = true;
}

void Source::UpdateVolume(float value) {
    // Including the current fade keeps a volume change from jumping a fade-in to its end: 0.8 at
    // fade 0.5 gives 0.4.
    if (Platform::AudioSource* a = audioSource.Get()) a->SetVolume(value * fadeValue);
}

void Source::Update() {
    Platform::AudioSource* a = audioSource.Get();
    if (!busy || !a) return;
    if (fadingIn) {
        fadeInElapsed += Platform::Time::DeltaTime();
        fadeValue = Platform::EaseValue(Platform::defaultEase, fadeInElapsed / fadeInDuration);
        // The last frame can overshoot the duration, so the fade is set to exactly 1 rather than
        // left to the easing result.
        if (fadeInElapsed >= fadeInDuration) {
            fadeValue = 1;
            fadingIn = false;
        }
        EasyAudio* audio = EasyAudio::Instance();
        const LibraryElement* element = libraryElement.Get();
        // The master is read afresh on each fade frame, so a mute in the middle of a fade-in
        // holds.
        a->SetVolume((element ? element->Volume() : 1.0f) * fadeValue *
                     (audio ? audio->AppliedVolume() : 1.0f));
    }
    // The sound ended by itself, or the fade-out that stopped it is over.
    if ((watchingEnd || fadingOut) && !a->IsPlaying()) {
        watchingEnd = false;
        fadingOut = false;
        HandBack();
    }
}

void Source::HandBack() {
    // Cleared first, so the voice is already idle when the pool receives it and ApplyVolume passes
    // over it.
    busy = false;
    fadingOut = false;
    if (EasyAudio* audio = EasyAudio::Instance()) audio->SourceEndToPlay(this);
}

} // namespace BrelkTools::EasyAudios
