#include "services/GameSounds.h"

#include <array>
#include <limits>

#include "platform/engine/Time.h"
#include "services/EasyAudio.h"

namespace Gravik::Audio {

namespace {
constexpr std::size_t soundCount = static_cast<std::size_t>(GameSound::Count);

// When each sound last started, for the EasyAudio instance it started on (a new instance, as in
// a restarted engine, starts afresh).
struct Recent {
    Platform::ObjectId owner;
    std::array<double, soundCount> startedAt;
};
Recent& RecentStarts() {
    static Recent recent{{}, {}};
    return recent;
}
} // namespace

const char* GameSounds::Name(GameSound sound) {
    // The index is the enumerator's value, so the names must keep the order of GameSound. An
    // enumerator added without a name would leave a null pointer at the end.
    static constexpr std::array<const char*, soundCount> names{"Shoot", "Hit",  "Explosion", "Join",
                                                               "Win",   "Lose", "Tap",       "Music"};
    const auto i = static_cast<std::size_t>(sound);
    return i < soundCount ? names[i] : "";
}

float GameSounds::MinimumInterval(GameSound sound) {
    switch (sound) {
    case GameSound::Shoot:
        return 0.08f;
    case GameSound::Hit:
        return 0.06f;
    case GameSound::Explosion:
        return 0.05f;
    case GameSound::Join:
        // A group of allies joining at once is one chime, not a dozen stacked.
        return 0.06f;
    default:
        return 0.0f;
    }
}

void GameSounds::Play(GameSound sound) {
    const auto i = static_cast<std::size_t>(sound);
    if (i >= soundCount) return;
    auto* audio = BrelkTools::EasyAudios::EasyAudio::Instance();
    if (!audio) return;
    Recent& recent = RecentStarts();
    if (recent.owner != audio->Id()) {
        recent.owner = audio->Id();
        // Minus infinity plus any interval stays minus infinity, so the first start of each sound
        // passes the check below.
        recent.startedAt.fill(-std::numeric_limits<double>::infinity());
    }
    const double now = Platform::Time::Now();
    // A clock that went back belongs to another run.
    if (now < recent.startedAt[i]) recent.startedAt[i] = -std::numeric_limits<double>::infinity();
    // A Shoot started at 10.00 blocks one at 10.05 and lets one at 10.09 through. A dropped call
    // leaves the start time alone, so a steady stream of calls still sounds.
    if (now < recent.startedAt[i] + MinimumInterval(sound)) return;
    recent.startedAt[i] = now;
    audio->Play(Name(sound), sound == GameSound::Music ? std::optional<float>(1.5f) : std::nullopt);
}

} // namespace Gravik::Audio
