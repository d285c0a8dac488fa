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
