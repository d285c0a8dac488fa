/*
 * Works out how long a timeline lasts: a positive `duration` wins, otherwise the latest end among
 * its tracks, or 0 when there are none.
 */
#include "platform/anim/TimelineAsset.h"

#include <algorithm>

#include "platform/engine/Serialization.h"

namespace Platform {

GRAVIK_REGISTER(TimelineAsset)

float TimelineTrack::End() const {
    float end = 0;
    // A negative duration counts as 0, so the clip still reaches its start.
    for (const TimelineClip& c : clips) end = std::max(end, c.start + std::max(c.duration, 0.0f));
    for (const TimelineKey& k : keys) end = std::max(end, k.time);
    for (const TimelineMarker& m : markers) end = std::max(end, m.time);
    return end;
}

float TimelineAsset::Duration() const {
    if (duration > 0) return duration;
    float end = 0;
    for (const TimelineTrack& t : tracks) end = std::max(end, t.End());
    return end;
}

} // namespace Platform
