/*
 * Checks opponents that take several hits to die, first on objects assembled by hand and then on
 * the prefabs. In the first fixture SetUp makes the level, the test body calls Build to assemble,
 * link and start one opponent, and only then are hits applied. Build binds the life function to
 * the concrete type it made, so the same test bodies serve both kinds. The prefab tests instead
 * load a template, place a copy on a level and look its parts up from the opponent component.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/RunFixture.h"
#include "run/combat/InteractableOpponent.h"
#include "run/combat/OpponentDefault.h"
#include "run/combat/OpponentLifeDefault.h"
#include "run/combat/OpponentLifeGiant.h"

using namespace Platform;
using Gravik::Opponents::Opponent;
using Gravik::Opponents::OpponentDefault;
using Gravik::Opponents::OpponentLifeDefault;
using Gravik::Opponents::OpponentLifeGiant;
using States = Opponent::States;

namespace {

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores. The flag picks the branch in Build.
struct LifeKind {
    const char* name;
    bool giant;
};

// A life opponent on a level, built as its template is: volumes, a model and a counter on a
// world-space panel inside the model; a giant hides one inactive opponent.
class OpponentLifeTest : public Testing::RunTest, public ::testing::WithParamInterface<LifeKind> {
protected:
    // Build parents its objects to the level, so the level has to exist before any test body runs.
    void SetUp() override { MakeLevel({{0, 0, 0}, {0, 0, 100}}); }

    void Build(bool giant, int lives) {
        GameObject& go = Make("Life", &level->GetTransform());
        go.GetTransform().SetPosition({0, 0, 40});
        GameObject& trigger = Make("Trigger", &go.GetTransform());
        trigger.AddComponent<BoxCollider>();
        GameObject& contact = Make("Contact", &go.GetTransform());
        contact.AddComponent<SphereCollider>();
        auto& interactable = contact.AddComponent<Gravik::Interactables::InteractableOpponent>();
        interactable.SetTriggerInteractableGameObject(&contact);
        // The counter's panel hangs below this object, so switching the model off takes the
        // counter off the screen too.
        visual = &Make("Visual", &go.GetTransform());
        GameObject& panel = Make("LifeCounter", &visual->GetTransform());
        panel.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
        GameObject& label = Make("Lives", &panel.GetTransform());
        label.AddComponent<RectTransform>();
        text = &label.AddComponent<Text>();
        if (giant) {
            auto& o = go.AddComponent<OpponentLifeGiant>();
            o.SetLifeInitial(lives);
            o.SetLifeIndicator(text);
            o.SetVisualGameObject(visual);
            GameObject& innerObject = Make("Inside", &go.GetTransform());
            inner = &innerObject.AddComponent<OpponentDefault>();
            // Switched off before the first frame, so that its active flag later tells whether the
            // giant released it.
            innerObject.SetActive(false);
            o.SetOpponents({Ref<Opponent>(inner)});
            opponent = &o;
            // The capture refers to the component itself and not to the local name, so it stays
            // usable after Build returns, for as long as the component lives.
            life = [&o] { return o.Life(); };
        } else {
            auto& o = go.AddComponent<OpponentLifeDefault>();
            o.SetLifeInitial(lives);
            o.SetLifeIndicator(text);
            o.SetVisualGameObject(visual);
            opponent = &o;
            life = [&o] { return o.Life(); };
        }
        // The link goes both ways: the contact volume has to find the opponent it belongs to, and
        // the opponent the volumes that go with it.
        interactable.SetOpponent(opponent);
        opponent->SetTriggerOpponentGameObject(&trigger);
        opponent->SetInteractableOpponent(&interactable);
        opponent->SetScoreValue(25);
        // One frame passes here, so a test starts with an opponent that has already started and a
        // counter that can be read.
        Step();
    }

    Opponent* opponent = nullptr;
    std::function<int()> life;
    Text* text = nullptr;
    GameObject* visual = nullptr;
    // Stays null for the default kind; the tests use that to skip the checks on a release.
    OpponentDefault* inner = nullptr;
};

// With 3 lives the counter goes 3, 2, 1, 0. The first two hits leave the opponent alive with a
// score of 0, and the third kills it and pays the whole 25.
TEST_P(OpponentLifeTest, ThreeLivesTakeThreeHitsAndScoreOnceAtTheLast) {
    Build(GetParam().giant, 3);
    EXPECT_EQ(life(), 3);
    EXPECT_EQ(text->GetText(), "3");
    for (const char* shown : {"2", "1"}) {
        opponent->Shoot();
        EXPECT_EQ(text->GetText(), shown);
        EXPECT_NE(opponent->State(), States::Dead);
        EXPECT_EQ(controller->Score(), 0);
        EXPECT_TRUE(visual->ActiveSelf());
        if (inner) {
            EXPECT_FALSE(inner->GetGameObject().ActiveSelf());
        }
    }
    opponent->Shoot();
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_EQ(opponent->State(), States::Dead);
    EXPECT_EQ(controller->Score(), 25);
    EXPECT_FALSE(visual->ActiveSelf());
    // The label's own flag is not what is asked here: it is inactive because its ancestor, the
    // model, is.
    EXPECT_FALSE(text->GetGameObject().ActiveInHierarchy()) << "the counter goes with the model";
    EXPECT_FALSE(opponent->TriggerOpponentGameObject()->ActiveSelf());
    if (inner) {
        EXPECT_TRUE(inner->GetGameObject().ActiveSelf());
        // The released opponent has moved up from the giant to the giant's parent, so it no longer
        // depends on the dead giant's object.
        EXPECT_EQ(inner->GetTransform().Parent(), &level->GetTransform());
    }
    // A fourth hit on the dead opponent must neither take the lives to -1 nor pay the 25 again.
    opponent->Shoot();
    EXPECT_EQ(life(), 0);
    EXPECT_EQ(controller->Score(), 25);
}

// Explode goes past the life count: of 5 lives one shot leaves 4, and the explosion kills with 4
// still on the count. Death therefore has to be read from the state, not from the lives being 0.
TEST_P(OpponentLifeTest, ACrowdMemberKillsItAtOnceWithoutScoreOrRelease) {
    Build(GetParam().giant, 5);
    opponent->Shoot();
    opponent->Explode();
    EXPECT_EQ(opponent->State(), States::Dead);
    EXPECT_EQ(life(), 4);
    EXPECT_EQ(controller->Score(), 0);
    EXPECT_FALSE(visual->ActiveSelf());
    if (inner) {
        EXPECT_FALSE(inner->GetGameObject().ActiveSelf());
    }
}

TEST_P(OpponentLifeTest, AHitPopsTheCounter) {
    Build(GetParam().giant, 4);
    opponent->Shoot();
    // Read before any frame has run: the hit itself sets the small scale, and the following
    // quarter of a second brings it back to 1.
    EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 0.75f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpponentLifeTest,
                         ::testing::Values(LifeKind{"Default", false}, LifeKind{"Giant", true}),
                         [](const ::testing::TestParamInfo<LifeKind>& p) { return p.param.name; });

// The lives are the number expected to be stored in the prefab; the test compares with them and
// never sets them.
struct LifePrefab {
    const char* name;
    const char* path;
    int lives;
};

class LifePrefabTest : public Testing::RunTest, public ::testing::WithParamInterface<LifePrefab> {};

// The shipped templates: the counter is a panel facing the camera over the figure's head, showing
// the lives from the start, and it goes with the model.
TEST_P(LifePrefabTest, CounterFloatsOverTheFigureShowingItsLives) {
    MakeLevel({{0, 0, 0}, {0, 0, 100}});
    GameObject* templ = GetEngine().Assets().LoadPrefab(GetParam().path);
    ASSERT_NE(templ, nullptr);
    // The copy's root is at -1.2, so a panel above 1.8 at the end of the test is more than 3 units
    // above that root.
    GameObject& copy = Instantiate(*templ, &level->GetTransform(), Vec3(0, -1.2f, 40));
    Step();
    auto* opponent = copy.GetComponent<Opponent>();
    ASSERT_NE(opponent, nullptr);
    // Both stay null when the opponent is of neither life type, and the asserts below then stop
    // the test before they are used.
    Text* counter = nullptr;
    GameObject* model = nullptr;
    if (auto* d = dynamic_cast<OpponentLifeDefault*>(opponent)) {
        counter = d->LifeIndicator();
        model = d->VisualGameObject();
        EXPECT_EQ(d->Life(), GetParam().lives);
    } else if (auto* g = dynamic_cast<OpponentLifeGiant*>(opponent)) {
        counter = g->LifeIndicator();
        model = g->VisualGameObject();
        EXPECT_EQ(g->Life(), GetParam().lives);
    }
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(counter->GetText(), std::to_string(GetParam().lives));
    Canvas* panel = nullptr;
    // Climbs from the label towards the root and stops at the nearest canvas; without one the walk
    // ends at the null parent and the assert fails.
    for (Transform* t = &counter->GetTransform(); t && !panel; t = t->Parent())
        panel = t->GetGameObject().GetComponent<Canvas>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsWorldSpace());
    EXPECT_TRUE(panel->FaceCamera());
    EXPECT_TRUE(panel->GetTransform().IsChildOf(model->GetTransform()));
    EXPECT_GT(panel->GetTransform().Position().y, 1.8f) << "over the head of a figure standing on the track";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LifePrefabTest,
                         ::testing::Values(LifePrefab{"OpponentLife", "prefabs/OpponentLife.prefab.json", 3},
                                           LifePrefab{"OpponentLifeGiant",
                                                      "prefabs/OpponentLifeGiant.prefab.json", 10}),
                         [](const ::testing::TestParamInfo<LifePrefab>& p) { return p.param.name; });

} // namespace
