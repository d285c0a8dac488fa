// Input scripts: a script parses or is refused with one line naming the entry, and a parsed
// script is played in the game (the game scene with its menus and first level) for 120 frames.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::InputScript script;
    std::string error;
    if (!Platform::InputScript::Parse(text, script, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || error.find('\r') != std::string::npos)
            Fuzz::Fail("the error is not one line: " + error);
        return 0;
    }
    Platform::Engine& engine = Fuzz::FreshEngine();
    if (!Platform::StartupHooks::RunAll(engine) || !engine.Scenes().LoadScene("Game"))
        Fuzz::Fail("the game scene does not start");
    engine.Get<Platform::InputSystem>().PlayScript(std::move(script));
    engine.RunFrames(120);
    Fuzz::DropEngine();
    return 0;
}
