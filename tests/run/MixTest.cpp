// The game's mix on the shipped sounds, rendered from what the audio service asks of the output:
// every effect as often as the game lets it start, frame after frame, never reaches full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "platform/engine/Backend.h"
#include "services/EasyAudio.h"
#include "services/GameSounds.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Audio::GameSound;
using Gravik::Audio::GameSounds;

namespace {

// A 16-bit PCM WAV as samples in -1..1 (mono; a stereo file's left channel), and its rate.
bool ReadWav(const std::string& path, std::vector<float>& out, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44) return false;
    auto u16 = [&](std::size_t i) { return static_cast<int>(b[i] | b[i + 1] << 8); };
    auto u32 = [&](std::size_t i) { return static_cast<std::uint32_t>(u16(i) | u16(i + 2) << 16); };
    int channels = 1, bits = 16;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            channels = u16(at + 10);
            rate = static_cast<int>(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data" && bits == 16) {
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            for (std::size_t f = 0; f < frames && at + 8 + (f * channels + 1) * 2 <= b.size(); ++f)
                out.push_back(static_cast<float>(static_cast<std::int16_t>(u16(at + 8 + f * channels * 2))) /
                              32768.0f);
            return !out.empty();
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

class MixTest : public Testing::EngineTest {};

TEST_F(MixTest, EveryEffectAsOftenAsTheGameAllowsStaysUnderFullScale) {
    ASSERT_TRUE(StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    Step(3);
    auto* audio = BrelkTools::EasyAudios::EasyAudio::Instance();
    ASSERT_NE(audio, nullptr);
    HeadlessAudioOutput* output = GetEngine().Get<AudioSystem>().Headless();
    ASSERT_NE(output, nullptr);

    // What each voice plays: the shipped clips, by the path the output is told.
    std::map<std::string, std::vector<float>> pcm;
    int rate = 22050;
    for (const char* name : {"Shoot", "Hit", "Explosion", "Join", "Tap"}) {
        std::vector<float> samples;
        ASSERT_TRUE(ReadWav(Testing::RepoContent() + "/sounds/" + name + ".wav", samples, rate)) << name;
        pcm["sounds/" + std::string(name) + ".wav"] = std::move(samples);
    }

    // Three seconds of a crowd shooting into a group: shots, hits, explosions and allies joining,
    // every one of them asked for at every frame (the game's own pacing decides what starts).
    struct Voice {
        const std::vector<float>* samples = nullptr;
        double start = 0, stop = 1e9;
        float volume = 1;
    };
    std::map<int, std::vector<Voice>> channels;
    output->ClearCalls();
    constexpr int frames = 180;
    for (int frame = 0; frame < frames; ++frame) {
        for (GameSound s : {GameSound::Shoot, GameSound::Hit, GameSound::Explosion, GameSound::Join})
            for (int again = 0; again < 8; ++again) GameSounds::Play(s);
        Step();
        const double now = frame / 60.0;
        for (const HeadlessAudioOutput::Call& call : output->Calls()) {
            std::vector<Voice>& voices = channels[call.channel];
            if (call.op == HeadlessAudioOutput::Op::Play) {
                if (!voices.empty()) voices.back().stop = std::min(voices.back().stop, now);
                auto it = pcm.find(call.clip);
                voices.push_back({it == pcm.end() ? nullptr : &it->second, now, 1e9, call.volume});
            } else if (call.op == HeadlessAudioOutput::Op::Stop && !voices.empty()) {
                voices.back().stop = std::min(voices.back().stop, now);
            } else if (call.op == HeadlessAudioOutput::Op::Volume && !voices.empty()) {
                voices.back().volume = call.volume;
            }
        }
        output->ClearCalls();
    }
    int started = 0;
    std::vector<float> mix(static_cast<std::size_t>((frames / 60.0 + 2) * rate), 0.0f);
    for (const auto& [channel, voices] : channels)
        for (const Voice& v : voices) {
            if (!v.samples) continue;
            ++started;
            const auto first = static_cast<std::size_t>(v.start * rate);
            for (std::size_t i = 0; i < v.samples->size() && first + i < mix.size(); ++i) {
                if (static_cast<double>(first + i) / rate >= v.stop) break;
                mix[first + i] += (*v.samples)[i] * v.volume;
            }
        }
    EXPECT_GT(started, 40) << "the effects did play";
    // The music under it all, at its loudest: its whole library volume at full scale.
    std::ifstream musicElement(Testing::RepoContent() + "/sounds/library/Music.json");
    const float musicVolume = nlohmann::json::parse(musicElement).value("volume", 1.0f);
    const float music = audio->AppliedVolume() * musicVolume;
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak + music, 1.0f) << "effects peak at " << peak << " over music up to " << music;
}

} // namespace
