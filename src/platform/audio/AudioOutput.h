#pragma once

namespace Platform {

class AudioClip;

/// The sound device as the audio system drives it: numbered channels (voices), each playing one
/// clip at a time with its own volume. Implemented by the SDL2_mixer device and by the silent
/// headless output. Channel numbers are 0 .. ChannelCount() - 1; calls with other numbers do
/// nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// "headless", or "mixer" followed by the driver in use.
    virtual const char* Name() const = 0;
    virtual int ChannelCount() const = 0;
    /// Grows (never shrinks) the number of channels.
    virtual void EnsureChannels(int count) = 0;
    /// Starts `clip` on `channel` from its beginning, replacing what played there. `pitch` scales
    /// the playback rate (and so shortens or lengthens the sound). False when it cannot play (the
    /// clip cannot be decoded); one error line per clip says why.
    virtual bool Play(int channel, const AudioClip& clip, bool loop, float pitch, float volume) = 0;
    virtual void Stop(int channel) = 0;
    /// 0 (silent) .. 1 (full).
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    /// Holds or releases every channel (the listener's pause).
    virtual void SetPaused(bool paused) = 0;
    /// Called once per frame with the real time that passed; devices that play by themselves
    /// ignore it.
    virtual void Advance(float seconds) = 0;
};

} // namespace Platform
