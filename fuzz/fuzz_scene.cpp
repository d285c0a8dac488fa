// Scene and prefab files: whatever the bytes, the loader builds the objects or refuses with an
// error naming the file, and leaves nothing behind.
#include <vector>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::Engine& engine = Fuzz::FreshEngine();
    std::string path = Fuzz::WriteInput("Input.scene.json", data, size);
    std::vector<Platform::GameObject*> roots;
    std::string error;
    bool built = Platform::SceneFile::Build(engine, path, roots, error);
    if (built != error.empty()) Fuzz::Fail("a build reports success and an error, or neither");
    if (!built && !roots.empty()) Fuzz::Fail("a failed build left root objects");
    if (!built && error.rfind(path, 0) != 0) Fuzz::Fail("the error does not name the file: " + error);
    for (Platform::GameObject* root : roots) Platform::ObjectBuilder::Discard(*root);
    return 0;
}
