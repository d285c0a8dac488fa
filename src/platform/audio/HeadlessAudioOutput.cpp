/*
 * Simulates playback with a clock instead of sound. Play resets a channel, Advance moves its
 * position and ends it when the clip's length is reached, and IsPlaying reports the result. Calls
 * that name an unknown channel are ignored and not recorded.
 */
#include "platform/audio/HeadlessAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace Platform {

void HeadlessAudioOutput::EnsureChannels(int count) {
    // Only grows, so channels already playing keep their state.
    if (count > static_cast<int>(channels.size())) channels.resize(static_cast<std::size_t>(count));
}

void HeadlessAudioOutput::Record(Call call) {
    // Dropping half at once (2048 of 4096) means the costly erase at the front runs once per 2048
    // calls, not on each.
    if (calls.size() >= maxCalls)
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(maxCalls / 2));
    calls.push_back(std::move(call));
}

bool HeadlessAudioOutput::Play(int channel, const AudioClip& clip, bool loop, float pitch, float volume) {
    if (!Valid(channel)) return false;
    Channel& c = channels[static_cast<std::size_t>(channel)];
    c.playing = true;
    c.loop = loop;
    c.length = clip.Length();
    c.position = 0;
    c.pitch = pitch > 0 ? pitch : 1.0f;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    Record({Op::Play, channel, clip.AssetPath().empty() ? clip.Name() : clip.AssetPath(), c.volume, c.pitch,
            loop});
    return true;
}

void HeadlessAudioOutput::Stop(int channel) {
    if (!Valid(channel)) return;
    channels[static_cast<std::size_t>(channel)].playing = false;
    Record({Op::Stop, channel});
}

void HeadlessAudioOutput::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    Channel& c = channels[static_cast<std::size_t>(channel)];
    float v = std::clamp(volume, 0.0f, 1.0f);
    // An unchanged volume adds no call, so repeated setting does not crowd the record.
    if (v == c.volume) return;
    c.volume = v;
    Record({Op::Volume, channel, {}, v});
}

bool HeadlessAudioOutput::IsPlaying(int channel) const {
    return Valid(channel) && channels[static_cast<std::size_t>(channel)].playing;
}

void HeadlessAudioOutput::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    Record({value ? Op::Pause : Op::Resume});
}

void HeadlessAudioOutput::Advance(float seconds) {
    if (paused || !(seconds > 0)) return;
    for (Channel& c : channels) {
        if (!c.playing) continue;
        // Position counts clip time: 0.5 s at pitch 2 moves it by 1 s.
        c.position += static_cast<double>(seconds) * c.pitch;
        if (c.position < c.length) continue;
        // A loop keeps the overshoot, so 3.2 s in a 3 s clip goes on at 0.2 s. A clip of length 0
        // ends even when looping, which also keeps zero out of fmod.
        if (c.loop && c.length > 0)
            c.position = std::fmod(c.position, c.length);
        else
            c.playing = false;
    }
}

int HeadlessAudioOutput::Count(Op op) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [op](const Call& c) { return c.op == op; }));
}

float HeadlessAudioOutput::Volume(int channel) const {
    return Valid(channel) ? channels[static_cast<std::size_t>(channel)].volume : 0.0f;
}

double HeadlessAudioOutput::Position(int channel) const {
    return Valid(channel) ? channels[static_cast<std::size_t>(channel)].position : 0.0;
}

} // namespace Platform
