#include <gtest/gtest.h>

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
} // namespace

namespace {
TEST(TypeNames, ARegistrationWithoutANameUsesTheDottedQualifiedName) {
    const Platform::TypeInfo* palette = Platform::TypeRegistry::Find("EngineTests.Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->name, "Palette");
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [with T = A::B::C]"), "A.B.C");
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [T = A::C]"), "A.C");
    EXPECT_EQ(Platform::Detail::DottedFromSignature("auto F() [with T = Top; X = int]"), "Top");
}
} // namespace
