#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace Platform {

/// What a track does to the object bound to it.
enum class TimelineTrackType {
    Activation,      ///< the object is active during its clips and inactive between them
    AnimatorTrigger, ///< each marker sets the trigger it names on the object's animator
    Move,            ///< the object follows the keys (linear between keys, held before and after)
    Event,           ///< each marker raises the player's `signaled` event with its name
};

/// Where move keys are expressed.
enum class TimelineSpace {
    Relative, ///< offsets from the object's local pose when the timeline starts
    Local,    ///< local position and rotation
    World,    ///< world position and rotation
};

/// What an activation track leaves when the timeline stops.
enum class TimelinePostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineClip {
    float start = 0;
    float duration = 1;

    template <class V> void Reflect(V& v) {
        v("start", start);
        v("duration", duration);
    }
};

struct TimelineKey {
    float time = 0;
    Vec3 position{0};
    /// Euler degrees; used when the track's `rotate` is set.
    Vec3 rotation{0};

    template <class V> void Reflect(V& v) {
        v("time", time);
        v("position", position);
        v("rotation", rotation);
    }
};

struct TimelineMarker {
    float time = 0;
    std::string name;

    template <class V> void Reflect(V& v) {
        v("time", time);
        v("name", name);
    }
};

/// One track: acts on the object bound under `binding` in the player.
struct TimelineTrack {
    std::string binding;
    TimelineTrackType type = TimelineTrackType::Activation;
    std::vector<TimelineClip> clips;
    std::vector<TimelineKey> keys;
    std::vector<TimelineMarker> markers;
    TimelineSpace space = TimelineSpace::Relative;
    bool rotate = false;
    /// Move tracks: ease in and out of each key (smoothstep) instead of straight lines.
    bool smooth = false;
    TimelinePostPlayback postPlayback = TimelinePostPlayback::LeaveAsIs;

    template <class V> void Reflect(V& v) {
        v("binding", binding);
        v("type", type);
        v("clips", clips);
        v("keys", keys);
        v("markers", markers);
        v("space", space);
        v("rotate", rotate);
        v("smooth", smooth);
        v("postPlayback", postPlayback);
    }

    /// The last moment this track does something.
    float End() const;
};

/// A sequence of timed tracks (`{"type": "Platform.TimelineAsset"}`), played by a TimelinePlayer.
class TimelineAsset final : public Asset {
    GRAVIK_OBJECT(TimelineAsset, Asset)

public:
    /// Seconds; 0 or less: the end of the last track.
    float duration = 0;
    std::vector<TimelineTrack> tracks;

    template <class V> void Reflect(V& v) {
        Asset::Reflect(v);
        v("duration", duration);
        v("tracks", tracks);
    }

    float Duration() const;
};

} // namespace Platform

GRAVIK_ENUM_NAMES(Platform::TimelineTrackType, {Platform::TimelineTrackType::Activation, "Activation"},
                  {Platform::TimelineTrackType::AnimatorTrigger, "AnimatorTrigger"},
                  {Platform::TimelineTrackType::Move, "Move"}, {Platform::TimelineTrackType::Event, "Event"});
GRAVIK_ENUM_NAMES(Platform::TimelineSpace, {Platform::TimelineSpace::Relative, "Relative"},
                  {Platform::TimelineSpace::Local, "Local"}, {Platform::TimelineSpace::World, "World"});
GRAVIK_ENUM_NAMES(Platform::TimelinePostPlayback, {Platform::TimelinePostPlayback::LeaveAsIs, "LeaveAsIs"},
                  {Platform::TimelinePostPlayback::Active, "Active"},
                  {Platform::TimelinePostPlayback::Inactive, "Inactive"},
                  {Platform::TimelinePostPlayback::Revert, "Revert"});
