/*
 * Drives a timeline over bound scene objects. Play copies `timeline` into `current`, Begin records
 * the objects' starting state, and Advance then moves `time` on, with Apply posing objects and
 * Fire raising the markers just passed. `tracks` runs parallel to the tracks of `current`, so both
 * must be set up before Apply or Fire runs. Fire calls outside code that may stop the player or
 * switch timelines, so code after it must not assume the player is still playing.
 */
#include "platform/anim/TimelinePlayer.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

namespace Platform {

GRAVIK_REGISTER(TimelinePlayer)

namespace {
// Position and rotation of a move track at `t`: keys in time order, held before the first and
// after the last, straight (or smoothstepped) between.
void SampleKeys(const TimelineTrack& track, double t, Vec3& position, Quat& rotation) {
    const auto& keys = track.keys;
    std::size_t next = 0;
    while (next < keys.size() && keys[next].time < t) ++next;
    // `next` is the first key at or after `t`. At least one key is needed here, which Apply checks
    // before calling.
    if (next == 0 || next == keys.size()) {
        const TimelineKey& k = next == 0 ? keys.front() : keys.back();
        position = k.position;
        rotation = Math::Euler(k.rotation);
        return;
    }
    const TimelineKey& a = keys[next - 1];
    const TimelineKey& b = keys[next];
    float span = b.time - a.time;
    // With keys at 1 and 3, t = 1.5 gives u = 0.25; `smooth` turns that into 0.0625 * 2.5 =
    // 0.15625, a gentler start.
    float u = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
    u = Math::Clamp01(u);
    if (track.smooth) u = u * u * (3 - 2 * u);
    position = a.position + (b.position - a.position) * u;
    rotation = Math::Slerp(Math::Euler(a.rotation), Math::Euler(b.rotation), u);
}
} // namespace

TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::Awake() {
    system = &Engine::Current().Get<AnimationSystem>();
}

// Only a stopped player starts here. One disabled while playing or paused kept its state and time,
// so adding it back to the system is enough.
void TimelinePlayer::OnEnable() {
    if (system) system->Add(*this);
    if (playOnAwake && state == TimelinePlayState::Stopped) Play();
}

void TimelinePlayer::OnDisable() {
    if (system) system->Remove(*this);
}

void TimelinePlayer::OnDestroy() {
    if (system) system->Remove(*this);
}

// `current` is empty while stopped, so the length then comes from the asset that Play would start.
double TimelinePlayer::Duration() const {
    const TimelineAsset* asset = state == TimelinePlayState::Stopped ? timeline.Get() : current.Get();
    return asset ? asset->Duration() : 0.0;
}

// Unbinding a known name keeps its entry with an empty target; an unknown name with null adds
// nothing. During play, a move track follows a rebound object from the next Apply, while an
// activation track waits for its next change.
void TimelinePlayer::SetBinding(std::string_view name, GameObject* target) {
    for (auto& b : bindings)
        if (b.name == name) {
            b.target = Ref<GameObject>(target);
            return;
        }
    if (target) bindings.push_back({std::string(name), Ref<GameObject>(target)});
}

GameObject* TimelinePlayer::GetBinding(std::string_view name) const {
    for (const auto& b : bindings)
        if (b.name == name) return b.target.Get();
    return nullptr;
}

// Resolves a track's object and logs a missing one once; `warned` is cleared when Begin rebuilds
// `tracks`, so the next play can warn again. Callers skip the track on null.
GameObject* TimelinePlayer::Bound(std::size_t track) {
    const TimelineAsset* asset = current.Get();
    if (!asset || track >= tracks.size()) return nullptr;
    const std::string& name = asset->tracks[track].binding;
    GameObject* go = GetBinding(name);
    if (!go && !tracks[track].warned) {
        tracks[track].warned = true;
        Log::Warning("TimelinePlayer {}: no object bound to \"{}\"; its track is skipped",
                     GetGameObject().Name(), name);
    }
    return go;
}

void TimelinePlayer::Play(TimelineAsset* asset) {
    // Stopping first applies the old asset's post-playback states while `current` still points at
    // it. Passing the asset already in play lets it go on, or resumes it if paused.
    if (state != TimelinePlayState::Stopped && asset != current.Get()) Stop();
    timeline = Ref<TimelineAsset>(asset);
    Play();
}

void TimelinePlayer::Play() {
    if (state == TimelinePlayState::Playing) return;
    if (state == TimelinePlayState::Paused && current) {
        state = TimelinePlayState::Playing;
        return;
    }
    if (!timeline) {
        Log::Warning("TimelinePlayer {}: nothing to play (no timeline asset)", GetGameObject().Name());
        return;
    }
    // Begin, Apply and Fire all read `current`, so it is set first. The state must be Playing
    // before markers fire, because Fire gives up after one marker when it sees Stopped.
    current = timeline;
    Begin();
    state = TimelinePlayState::Playing;
    time = 0;
    Apply(0);
    // The closed range from 0 to 0 catches markers at exactly 0, which the first Advance would
    // miss since its range leaves out the start.
    Fire(0, 0, true);
    if (state == TimelinePlayState::Playing && Duration() <= 0 && wrapMode == TimelineWrapMode::None) Stop();
}

void TimelinePlayer::Begin() {
    const TimelineAsset* asset = current.Get();
    // Fresh entries reset `applied` to -1, so the first Apply sets the bound activation objects
    // whatever their present state.
    tracks.assign(asset->tracks.size(), TrackState{});
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (asset->tracks[i].type == TimelineTrackType::Event) continue; // needs no object
        GameObject* go = Bound(i);
        if (!go) continue;
        tracks[i].basePosition = go->GetTransform().LocalPosition();
        tracks[i].baseRotation = go->GetTransform().LocalRotation();
        tracks[i].wasActive = go->ActiveSelf();
    }
}

void TimelinePlayer::Pause() {
    if (state == TimelinePlayState::Playing) state = TimelinePlayState::Paused;
}

// Only activation tracks have something to restore; moved objects stay where the last Apply put
// them. A call on a stopped player returns early, so it does not raise `stopped` again.
void TimelinePlayer::Stop() {
    if (state == TimelinePlayState::Stopped) return;
    if (const TimelineAsset* asset = current.Get()) {
        for (std::size_t i = 0; i < tracks.size() && i < asset->tracks.size(); ++i) {
            const TimelineTrack& track = asset->tracks[i];
            if (track.type != TimelineTrackType::Activation) continue;
            GameObject* go = GetBinding(track.binding);
            if (!go) continue;
            switch (track.postPlayback) {
            case TimelinePostPlayback::LeaveAsIs:
                break;
            case TimelinePostPlayback::Active:
                go->SetActive(true);
                break;
            case TimelinePostPlayback::Inactive:
                go->SetActive(false);
                break;
            case TimelinePostPlayback::Revert:
                go->SetActive(tracks[i].wasActive);
                break;
            }
        }
    }
    // The player's state is reset before the event, so a handler may call Play and start again
    // from 0.
    state = TimelinePlayState::Stopped;
    time = 0;
    current.Reset();
    stopped.Invoke(*this);
}

void TimelinePlayer::SetTime(double seconds) {
    double duration = Duration();
    time = std::clamp(seconds, 0.0, std::max(duration, 0.0));
    // While stopped the time is only stored, and Play sets it back to 0.
    if (state != TimelinePlayState::Stopped) Apply(time);
}

void TimelinePlayer::Fire(double from, double to, bool includeFrom) {
    const TimelineAsset* asset = current.Get();
    if (!asset) return;
    for (std::size_t i = 0; i < asset->tracks.size() && i < tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        if (track.type != TimelineTrackType::AnimatorTrigger && track.type != TimelineTrackType::Event)
            continue;
        for (const TimelineMarker& m : track.markers) {
            // The range normally leaves out its start, so steps 0.5 to 1.0 and 1.0 to 1.5 fire a
            // marker at 1.0 once, in the first. `includeFrom` closes the range when 0 itself has
            // just been entered.
            bool inside = (includeFrom ? m.time >= from : m.time > from) && m.time <= to;
            if (!inside) continue;
            if (track.type == TimelineTrackType::Event) {
                signaled.Invoke(m.name);
            } else if (GameObject* go = Bound(i)) {
                if (auto* animator = go->GetComponentInChildren<Animator>())
                    animator->SetTrigger(m.name);
                else
                    Log::Warning("TimelinePlayer {}: \"{}\" has no active animator for trigger \"{}\"",
                                 GetGameObject().Name(), go->Name(), m.name);
            }
            // A callback may have stopped the player or swapped its timeline.
            if (current.Get() != asset || state == TimelinePlayState::Stopped) return;
        }
    }
}

void TimelinePlayer::Apply(double at) {
    const TimelineAsset* asset = current.Get();
    if (!asset) return;
    for (std::size_t i = 0; i < asset->tracks.size() && i < tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        if (track.type == TimelineTrackType::Activation) {
            bool active = false;
            // A clip includes its start but not its end: start 1 and duration 2 cover 1 up to, but
            // not including, 3. Overlapping clips simply join.
            for (const TimelineClip& c : track.clips)
                if (at >= c.start && at < c.start + c.duration) active = true;
            int wanted = active ? 1 : 0;
            // Acts only on changes, so other code may switch the object between clip edges.
            // `applied` is written after the object is found, so one bound late is still set.
            if (tracks[i].applied == wanted) continue;
            GameObject* go = Bound(i);
            if (!go) continue;
            tracks[i].applied = wanted;
            go->SetActive(active);
        } else if (track.type == TimelineTrackType::Move && !track.keys.empty()) {
            GameObject* go = Bound(i);
            if (!go) continue;
            Vec3 position;
            Quat rotation;
            SampleKeys(track, at, position, rotation);
            Transform& t = go->GetTransform();
            switch (track.space) {
            // Adds to the recorded base, not the current pose, so offsets do not pile up: base x 5
            // and key x 2 give 7 on each frame.
            case TimelineSpace::Relative:
                if (track.rotate)
                    t.SetLocalPositionAndRotation(tracks[i].basePosition + position,
                                                  tracks[i].baseRotation * rotation);
                else
                    t.SetLocalPosition(tracks[i].basePosition + position);
                break;
            case TimelineSpace::Local:
                if (track.rotate)
                    t.SetLocalPositionAndRotation(position, rotation);
                else
                    t.SetLocalPosition(position);
                break;
            case TimelineSpace::World:
                if (track.rotate)
                    t.SetPositionAndRotation(position, rotation);
                else
                    t.SetPosition(position);
                break;
            }
        }
    }
}

void TimelinePlayer::Advance(float deltaTime) {
    if (state != TimelinePlayState::Playing || !current) return;
    double duration = Duration();
    double from = time;
    double to = time + std::max(0.0f, deltaTime);
    if (to < duration) {
        // Objects are posed before markers fire, so handlers see them at the new time.
        time = to;
        Apply(time);
        Fire(from, to, false);
        return;
    }
    switch (wrapMode) {
    case TimelineWrapMode::Hold:
        time = duration;
        Apply(time);
        if (from < duration) Fire(from, duration, false);
        break;
    case TimelineWrapMode::None:
        time = duration;
        Apply(time);
        // The last step still fires markers up to the end. A handler may already have stopped the
        // player, hence the state check before Stop.
        Fire(from, duration, false);
        if (state == TimelinePlayState::Playing) Stop();
        break;
    case TimelineWrapMode::Loop: {
        // Finishes the old lap before starting the new one. With duration 2, a step from 1.75 to
        // 2.25 fires markers after 1.75 up to 2, wraps to 0.25, then fires those from 0 to 0.25.
        Fire(from, duration, false);
        if (state != TimelinePlayState::Playing) return;
        time = duration > 0 ? std::fmod(to, duration) : 0.0;
        Apply(time);
        Fire(0, time, true);
        break;
    }
    }
}

} // namespace Platform
