/*
 * Plays the flying-reward animations on a canvas and checks them at chosen moments of simulated
 * time. The fixture makes a template and a Collect that copies it; the copies become children of
 * the canvas, and the helpers find them there. A spray starts in the call itself, moves on with
 * each Step, and its finished copies go inactive into the template's pool for the next spray. The
 * last test does the same for a single item that makes its own copy.
 */
#include "ui/Collect.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"
#include "ui/CollectableSimple.h"

using namespace Platform;
using BrelkTools::MenuFoundations::CollectableSimple;
using BrelkTools::Menus::Foundations::Collect;
using BrelkTools::Menus::Foundations::Collectable;

namespace {

class CollectTest : public Testing::EngineTest {
protected:
    CollectTest() : canvas(&UiTests::MakeCanvas()) {
        RectTransform& bill = UiTests::MakeBox("Bill", *canvas, {0, 0}, {40, 20});
        bill.GetGameObject().AddComponent<CanvasGroup>();
        templ = &bill.GetGameObject().AddComponent<Collectable>();
        collect = &Make("Collect", &canvas->GetTransform()).AddComponent<Collect>();
        collect->collectable = templ;
        Step();
    }
    int Flying() const {
        int n = 0;
        // Finished copies stay children of the canvas, so the active flag is what separates those
        // in flight from those in the pool. The template is left out by IsOriginal.
        for (Transform* c : canvas->GetTransform().Children())
            if (auto* item = c->GetGameObject().GetComponent<Collectable>();
                item && !item->IsOriginal() && item->GetGameObject().ActiveSelf())
                ++n;
        return n;
    }
    // Returns the first copy, in flight or not, or null when none was made yet.
    Collectable* AnyCopy() const {
        for (Transform* c : canvas->GetTransform().Children())
            if (auto* item = c->GetGameObject().GetComponent<Collectable>(); item && !item->IsOriginal())
                return item;
        return nullptr;
    }

    Canvas* canvas;
    Collectable* templ = nullptr;
    Collect* collect = nullptr;
};

TEST_F(CollectTest, DefaultsSprayTwentyFiveItemsAndCallBackAfterOneAndAHalfSeconds) {
    const Vec2 from(200, 300), to(800, 1500);
    int called = 0;
    // The count and the callback come last, so the arguments before them have to be spelled out.
    // Here 100 is how far from the start an item may spawn.
    collect->PlayAnimation(from, to, 100, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0.1f, 0.5f, 0.1f, 0.75f, 0.1f, 25,
                           [&called] { ++called; });
    EXPECT_EQ(Flying(), 25);
    Collectable* one = AnyCopy();
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->CanvasGroup()->Alpha(), 0);
    EXPECT_NEAR(one->GetTransform().LocalScale().x, 0.5f, 1e-4f);
    Step(42); // 0.7 s: every item has spawned around the start and waits there
    EXPECT_LE(glm::distance(Vec2(one->GetTransform().Position()), from), 100.5f);
    EXPECT_NEAR(one->CanvasGroup()->Alpha(), 1, 1e-3f);
    // A step is 1/60 s, so 89 steps are just short of 1.5 s and 91 just past it: the two checks
    // enclose the moment of the callback. It comes before the slowest item has landed.
    Step(47); // 1.483 s
    EXPECT_EQ(called, 0);
    Step(2); // 1.517 s
    EXPECT_EQ(called, 1);
    Step(15); // 1.77 s: the slowest item took 1.7 s
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(templ->PoolClones().size(), 25u);
    // The copy was returned to the pool, not destroyed, so its pointer is still good and its last
    // pose can be read.
    EXPECT_NEAR(glm::distance(Vec2(one->GetTransform().Position()), to), 0, 0.5f);
    EXPECT_NEAR(one->GetTransform().LocalScale().x, 0.5f, 1e-3f);
}

TEST_F(CollectTest, ASecondSprayReusesThePool) {
    collect->PlayAnimation({0, 0}, {10, 10}, 5);
    // Two seconds, enough for the first spray's 25 copies to be back in the pool. The second takes
    // 10 of them and leaves 15; new copies would have left 25.
    Step(120);
    collect->PlayAnimation({0, 0}, {10, 10}, 5, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0.1f, 0.5f, 0.1f, 0.75f, 0.1f, 10);
    EXPECT_EQ(Flying(), 10);
    EXPECT_EQ(templ->PoolClones().size(), 15u);
}

TEST_F(CollectTest, WithoutATemplateNothingFliesButTheCallbackStillComes) {
    collect->collectable = nullptr;
    // Capturing has to begin before the call, which logs the error at once.
    LogCapture log;
    int called = 0;
    collect->PlayAnimation({0, 0}, {10, 10}, 5, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0.1f, 0.5f, 0.1f, 0.75f, 0.1f, 25,
                           [&called] { ++called; });
    EXPECT_EQ(log.Count(LogLevel::Error, "no collectable template"), 1);
    Step(100);
    EXPECT_EQ(called, 1);
}

TEST_F(CollectTest, ASingleItemFliesFadesAndCallsBackBeforeGoingBack) {
    RectTransform& coin = UiTests::MakeBox("Coin", *canvas, {0, 0}, {40, 40});
    auto& group = coin.GetGameObject().AddComponent<CanvasGroup>();
    auto& simple = coin.GetGameObject().AddComponent<CollectableSimple>();
    simple.canvasGroup = &group;
    Step();
    int called = 0;
    // The template itself stays put: the returned object is a copy, and the callback belongs to
    // this one flight of one second.
    CollectableSimple* copy = simple.PlayAnimation({100, 100}, {500, 900}, 1, [&called] { ++called; });
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &simple);
    EXPECT_FLOAT_EQ(copy->GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(copy->canvasGroup->Alpha(), 0);
    Step(30);
    EXPECT_NEAR(copy->canvasGroup->Alpha(), 1, 1e-3f);
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 0.5f, 0.02f) << "linear curve";
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x is near 100 + 0.75 * 400 = 400, well
    // past the midpoint of 300.
    const Vec2 mid(copy->GetTransform().Position());
    EXPECT_GT(mid.x, 300) << "OutQuad is past half way at half time";
    // 58 steps are 0.967 s, inside the fade that begins at 0.9 s; four more pass the end at 1 s.
    Step(28);
    EXPECT_LT(copy->canvasGroup->Alpha(), 0.9f) << "fading out over the last tenth";
    Step(4);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    EXPECT_EQ(simple.PoolClones().size(), 1u);
}

} // namespace
