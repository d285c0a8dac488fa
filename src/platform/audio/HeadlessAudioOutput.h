#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace Platform {

/// The silent output of headless runs and tests. A channel plays for the clip's length divided
/// by its pitch (forever when looping), measured by the real frame time the audio system passes
/// to Advance, and every call is recorded so that tests can check what would have been heard.
class HeadlessAudioOutput final : public AudioOutput {
public:
    enum class Op { Play, Stop, Volume, Pause, Resume };
    struct Call {
        Op op;
        int channel = -1;
        std::string clip; ///< the clip's asset path, else its name (Play only)
        float volume = 0; ///< Play and Volume
        float pitch = 1;  ///< Play
        bool loop = false;
    };

    const char* Name() const override { return "headless"; }
    int ChannelCount() const override { return static_cast<int>(channels.size()); }
    void EnsureChannels(int count) override;
    bool Play(int channel, const AudioClip& clip, bool loop, float pitch, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void SetPaused(bool paused) override;
    void Advance(float seconds) override;

    /// Calls so far, oldest first. Only the latest `maxCalls` are kept, so long runs stay bounded.
    const std::vector<Call>& Calls() const { return calls; }
    int Count(Op op) const;
    void ClearCalls() { calls.clear(); }
    /// Current volume of a channel (0 for unknown channels).
    float Volume(int channel) const;
    /// Seconds the channel has played of its clip (at its pitch).
    double Position(int channel) const;

    static constexpr std::size_t maxCalls = 4096;

private:
    struct Channel {
        bool playing = false;
        bool loop = false;
        double length = 0;   ///< seconds of the clip at pitch 1
        double position = 0; ///< seconds of the clip already played
        float pitch = 1;
        float volume = 1;
    };
    void Record(Call call);
    bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels.size()); }

    std::vector<Channel> channels;
    std::vector<Call> calls;
    bool paused = false;
};

} // namespace Platform
