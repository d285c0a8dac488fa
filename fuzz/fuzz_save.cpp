// Save and profile files: a file either loads or is refused, and what loads writes back as text
// that loads to the same values (a round trip that changes nothing).
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/PlayerProgress.h"
#include "game/PlayerSetting.h"
#include "game/StoreSave.h"
#include "platform/engine/Serialization.h"

namespace {
template <class T> void RoundTrip(std::string_view text, const char* kind) {
    T first;
    std::string error;
    if (!Platform::FromJsonString(text, first, error, kind)) {
        if (error.rfind(kind, 0) != 0) Fuzz::Fail(std::string("the error does not name the file: ") + error);
        return;
    }
    std::string written = Platform::ToJsonString(first);
    T second;
    if (!Platform::FromJsonString(written, second, error, kind))
        Fuzz::Fail(std::string(kind) + ": what was written does not load back: " + written + " (" + error +
                   ")");
    if (Platform::ToJsonString(second) != written)
        Fuzz::Fail(std::string(kind) + ": a round trip changed " + written);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<NimbGame::Saves::PlayerProgress>(text, "DefaultPlayerProgress.save");
    RoundTrip<NimbGame::Saves::PlayerSetting>(text, "DefaultPlayerSetting.save");
    RoundTrip<BrelkTools::Core::DesignPatterns::Datastores::StoreSave>(text, "StoreSave.save");
    return 0;
}
