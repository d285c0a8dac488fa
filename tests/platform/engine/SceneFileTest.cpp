/*
 * Writes a small scene file, builds it and checks that a component field called "type" can coexist
 * with the key that names the component's type. The built roots are handed to the test, which
 * discards them itself.
 */
#include "platform/engine/SceneFile.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

enum class Shade { Plain, Striped };
} // namespace
// The unnamed namespace is closed around this line because the macro is used at global scope.
GRAVIK_ENUM_NAMES(Shade, {Shade::Plain, "Plain"}, {Shade::Striped, "Striped"});
namespace {

class TypedPart : public Behaviour {
    GRAVIK_OBJECT(TypedPart, Behaviour)

public:
    Shade type = Shade::Plain;
    int count = 0;
    template <class V> void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("type", type);
        v("count", count);
    }
};
GRAVIK_REGISTER(TypedPart, "Testing.TypedPart")

class SceneFileTest : public Testing::EngineTest {};

TEST_F(SceneFileTest, ComponentWithAFieldNamedTypeLoads) {
    // An output stream does not create missing folders, so without this the scene file would never
    // be written.
    std::filesystem::create_directories(dataDir.File("scenes"));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    // The first object puts the field beside the component's type, the second puts its fields in
    // an object of their own.
    std::ofstream(dataDir.File("scenes/Typed.scene.json"))
        << R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Testing.TypedPart", "count": 3}]},)"
           R"( {"name": "B", "components": [{"type": "Testing.TypedPart", "fields": {"type": "Striped", "count": 4}}]}]})";
    // Restarts with the data folder as an argument, so the relative scene path below is found
    // there.
    RestartEngine(dataDir.Path());
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Build(GetEngine(), "scenes/Typed.scene.json", roots, error)) << error;
    ASSERT_EQ(roots.size(), 2u);
    auto* part = roots[0]->GetComponent<TypedPart>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->count, 3);
    // Here the "type" key was used up as the component's type name, so the field keeps its
    // default.
    EXPECT_EQ(part->type, Shade::Plain);
    // A nested "fields" object sets the field named "type".
    auto* striped = roots[1]->GetComponent<TypedPart>();
    EXPECT_EQ(striped->type, Shade::Striped);
    EXPECT_EQ(striped->count, 4);
    for (GameObject* root : roots) ObjectBuilder::Discard(*root);
}

} // namespace
