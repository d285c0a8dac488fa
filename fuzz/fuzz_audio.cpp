// Sound files (WAV and Ogg Vorbis headers): read in bounded time with a sane format and a length
// that is finite and not negative, or refused with the reason.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = Platform::AudioClip::FromBytes(std::vector<std::uint8_t>(data, data + size), error);
    if (!clip) {
        if (error.empty()) Fuzz::Fail("a refused sound gives no reason");
        return 0;
    }
    if (clip->Channels() < 1 || clip->Frequency() < 1) Fuzz::Fail("a loaded sound has no channels or rate");
    if (!std::isfinite(clip->Length()) || clip->Length() < 0) Fuzz::Fail("a loaded sound has a bad length");
    return 0;
}
