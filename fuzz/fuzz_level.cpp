// Level scenes: a level file loads into the running game and plays two seconds, or is refused
// with one error naming the file; nothing it asks for (counts, places, speeds) hangs or crashes.
#include "FuzzSupport.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::Engine& engine = Fuzz::FreshEngine();
    if (!Platform::StartupHooks::RunAll(engine)) Fuzz::Fail("the start-up services do not start");
    std::string path = Fuzz::WriteInput("Input.scene.json", data, size);
    if (engine.Scenes().LoadScene(path)) engine.RunFrames(60, 1.0f / 30.0f);
    Fuzz::DropEngine();
    return 0;
}
