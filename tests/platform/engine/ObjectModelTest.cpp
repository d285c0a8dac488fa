/*
 * Checks object references and type names. References are followed through a deferred destroy,
 * during which an object can still be reached but no longer counts as in play. Registered types
 * are looked up by a dotted name cut out of a compiler's function signature.
 */
#include <gtest/gtest.h>

#include "Kinds.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {
using Testing::EngineTest;

TEST_F(EngineTest, RefReadsEmptyOnceTargetIsDestroyed) {
    GameObject& go = Make("Target");
    Ref<GameObject> ref(go);
    Ref<GameObject> copy = ref;
    EXPECT_EQ(ref.Get(), &go);
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
}
TEST_F(EngineTest, InPlayMeansAliveActiveEnabledAndNotBeingDestroyed) {
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent.GetTransform());
    auto& behaviour = child.AddComponent<EngineTests::AllKinds>();
    Ref<GameObject> childRef(child);
    EXPECT_TRUE(InPlay(&child));
    EXPECT_TRUE(InPlay(&behaviour));
    EXPECT_TRUE(childRef.InPlay());

    // The child's own flag stays set; its object, behaviour and transform all drop out of play
    // through the parent.
    parent.SetActive(false);
    EXPECT_FALSE(InPlay(&child)) << "inactive in the hierarchy";
    EXPECT_FALSE(InPlay(&behaviour));
    EXPECT_FALSE(InPlay(&child.GetTransform()));
    parent.SetActive(true);
    // Disabling acts on the behaviour alone, so its object stays in play.
    behaviour.SetEnabled(false);
    EXPECT_FALSE(InPlay(&behaviour)) << "a disabled behaviour";
    EXPECT_TRUE(InPlay(&child));
    behaviour.SetEnabled(true);

    Destroy(child);
    EXPECT_TRUE(childRef) << "still reachable until the end of the frame";
    EXPECT_FALSE(childRef.InPlay());
    EXPECT_FALSE(InPlay(&behaviour)) << "its object is being destroyed";
    EXPECT_TRUE(InPlay(&parent));
    // Read while the child still exists. After the Step the child reference dangles, and only the
    // id and childRef may be asked.
    ObjectId id = child.Id();
    Step();
    EXPECT_FALSE(InPlay(id));
    EXPECT_FALSE(childRef.InPlay());
    // The cast gives the null a pointer type, so the pointer form of InPlay is the one called.
    EXPECT_FALSE(InPlay(static_cast<const Object*>(nullptr)));
}
} // namespace

namespace {
TEST(TypeNames, ARegistrationWithoutANameUsesTheDottedQualifiedName) {
    const Platform::TypeInfo* palette = Platform::TypeRegistry::Find("EngineTests.Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->name, "Palette");
    // GCC writes "[with T = ...]" and Clang "[T = ...]", so both forms must parse. In the last
    // case the name has to end at the semicolon, before the next parameter.
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [with T = A::B::C]"), "A.B.C");
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [T = A::C]"), "A.C");
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [with T = Top; X = int]"), "Top");
}
} // namespace
