// Data assets (animator controllers, timelines, settings, any registered data asset type): loaded
// through the asset database as the game loads them, or refused with one error.
#include "FuzzSupport.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::Engine& engine = Fuzz::FreshEngine();
    std::string path = Fuzz::WriteInput("Input.json", data, size);
    engine.Assets().Load(path);
    return 0;
}
