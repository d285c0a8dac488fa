#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TimelineAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace Platform {

class AnimationSystem;

enum class TimelinePlayState { Stopped, Playing, Paused };

/// What happens when the time reaches the end.
enum class TimelineWrapMode {
    None, ///< stop (raising `stopped`)
    Hold, ///< stay on the last frame, still playing
    Loop, ///< start again from 0
};

/// An object bound to the tracks whose `binding` is `name`.
struct TimelineBinding {
    std::string name;
    Ref<GameObject> target;

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("target", target);
    }
};

/// Plays a TimelineAsset on bound objects. While playing, the animation stage advances its time
/// by the frame's delta (scaled, or real with `useUnscaledTime`) before the animators tick, so a
/// trigger it sets is seen the same frame. Markers fire once when the time passes them (a marker
/// at 0 fires inside Play); activation and move tracks are applied for the new time.
///
/// Play on a stopped player starts from 0 and records the bound objects' poses and activation
/// (for relative keys and `Revert`); on a paused player it resumes. Stop applies each activation
/// track's post-playback state, resets the time to 0 and raises `stopped` (also at the natural
/// end with wrap mode None). Tracks whose binding is missing are skipped with one warning per
/// play. Disabling the player pauses it where it is; it continues when enabled again.
class TimelinePlayer final : public Behaviour {
    GRAVIK_OBJECT(TimelinePlayer, Behaviour)

public:
    TimelinePlayer();
    ~TimelinePlayer() override;

    Ref<TimelineAsset> timeline;
    std::vector<TimelineBinding> bindings;
    bool playOnAwake = false;
    TimelineWrapMode wrapMode = TimelineWrapMode::None;
    bool useUnscaledTime = false;

    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("timeline", timeline);
        v("bindings", bindings);
        v("playOnAwake", playOnAwake);
        v("wrapMode", wrapMode);
        v("useUnscaledTime", useUnscaledTime);
    }

    /// Raised when the player stops, by Stop or at the end.
    Event<TimelinePlayer&> stopped;
    /// Raised by event-track markers with the marker's name.
    Event<const std::string&> signaled;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts (or resumes) playing. Without a timeline it logs a warning and does nothing.
    void Play();
    /// Same with another timeline asset.
    void Play(TimelineAsset* asset);
    void Pause();
    void Resume() { Play(); }
    void Stop();

    TimelinePlayState State() const { return state; }
    bool IsPlaying() const { return state == TimelinePlayState::Playing; }
    double Time() const { return time; }
    /// Moves to `seconds` (clamped to 0..duration) and applies activation and move tracks there;
    /// markers in between do not fire.
    void SetTime(double seconds);
    double Duration() const;

    /// Binds (or rebinds) `target` under `name`; null unbinds.
    void SetBinding(std::string_view name, GameObject* target);
    GameObject* GetBinding(std::string_view name) const;

    /// One step of `deltaTime` seconds; the animation stage calls it while playing.
    void Advance(float deltaTime);

private:
    friend class AnimationSystem;
    struct TrackState {
        Vec3 basePosition{0};
        Quat baseRotation{1, 0, 0, 0};
        bool wasActive = true;
        int applied = -1; ///< activation last applied: -1 none, 0 inactive, 1 active
        bool warned = false;
    };
    void Begin();
    void Apply(double at);
    void Fire(double from, double to, bool includeFrom);
    GameObject* Bound(std::size_t track);

    AnimationSystem* system = nullptr;
    TimelinePlayState state = TimelinePlayState::Stopped;
    double time = 0;
    std::vector<TrackState> tracks;
    Ref<TimelineAsset> current; ///< the asset being played (kept if `timeline` changes mid-play)
    int registryIndex = -1;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::TimelineWrapMode, {Platform::TimelineWrapMode::None, "None"},
                  {Platform::TimelineWrapMode::Hold, "Hold"}, {Platform::TimelineWrapMode::Loop, "Loop"});
