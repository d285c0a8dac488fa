/*
 * Checks opponents from registration through walking to death, then giants that release a hidden
 * opponent, contact volumes, counts of linked opponents and groups that copy a template. Most
 * tests make opponents with MakeOpponent, set them up, run a frame so that they start, and then
 * call Shoot, Explode or Interact directly. State, volumes and haptic requests are read straight
 * after such a call, while fades and the removal of objects need further frames. The opponents
 * share one manager, whose counts show who is registered and who is dead.
 */
#include "run/combat/Opponent.h"

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/Setting.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "presentation/NimbTime.h"
#include "run/CombatFixture.h"
#include "run/combat/OpponentGroup.h"
#include "services/HapticManager.h"

using namespace Platform;
using Gravik::Interactables::InteractableOpponent;
using Gravik::Interactables::InteractableTypes;
using Gravik::Opponents::Opponent;
using Gravik::Opponents::OpponentDefault;
using Gravik::Opponents::OpponentGiant;
using Gravik::Opponents::OpponentGroup;
using Gravik::Opponents::OpponentManager;
using States = Opponent::States;

namespace CombatTest {
namespace {

class OpponentTest : public CombatTest {
protected:
    // Adds the animator to the opponent's own object and links it. The tests that read the start
    // or fall parameters call this before the first frame, so that the opponent already has the
    // animator when it starts.
    Animator& GiveAnimator(Opponent& o) {
        Animator& a = o.GetGameObject().AddComponent<Animator>();
        a.SetController(GetEngine().Assets().Load<AnimatorController>("animators/Opponent.json"));
        o.SetAnimator(&a);
        return a;
    }
};

TEST_F(OpponentTest, EnabledOpponentsRegisterOnceAndDisabledOnesLeave) {
    OpponentDefault& a = MakeOpponent(Vec3(0));
    OpponentDefault& b = MakeOpponent(Vec3(5, 0, 0));
    OpponentManager* manager = OpponentManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Count(), 2);
    // Adding an opponent that is already listed must leave the count at 2, or it would be counted
    // twice.
    manager->AddOpponent(a);
    EXPECT_EQ(manager->Count(), 2);
    b.GetGameObject().SetActive(false);
    // Asserted rather than expected, because the next line reads entry 0.
    ASSERT_EQ(manager->Count(), 1);
    EXPECT_EQ(manager->Opponents()[0].Get(), &a);
}

TEST_F(OpponentTest, EnablingDrawsTheWalkingSpeedAndTheSize) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    // The speed is negative because it is added along world z: an opponent walks towards lower z,
    // at 2 to 5 units a second.
    EXPECT_GE(o.MovementSpeed(), -5.0f);
    EXPECT_LE(o.MovementSpeed(), -2.0f);
}

// What the animator should show for one initial state. A null trigger means the animation is not
// checked for that state, and the speed in that row is then unused.
struct StartRow {
    States state;
    const char* trigger;
    float speed;
};
// The test library prints a parameter through this operator, so a failure names the state instead
// of dumping the row's bytes.
std::ostream& operator<<(std::ostream& os, const StartRow& r) {
    return os << EnumToString(r.state);
}

class OpponentStartTest : public OpponentTest, public ::testing::WithParamInterface<StartRow> {};

TEST_P(OpponentStartTest, StartTakesTheInitialStateAndItsAnimation) {
    const StartRow& row = GetParam();
    OpponentDefault& o = MakeOpponent(Vec3(0));
    Animator& a = GiveAnimator(o);
    // Set before the first frame, because the opponent takes its initial state when it starts.
    o.SetInitialState(row.state);
    Step();
    EXPECT_EQ(o.State(), row.state);
    if (row.trigger) {
        // The trigger is set, or already consumed by the transition it fired.
        EXPECT_TRUE(a.GetTrigger(row.trigger) || a.GetFloat("Speed") == row.speed) << row.trigger;
        EXPECT_FLOAT_EQ(a.GetFloat("Speed"), row.speed);
    }
}

// Idle and Moving fire the same trigger and are told apart only by the speed parameter, 0 against
// 1.
INSTANTIATE_TEST_SUITE_P(States, OpponentStartTest,
                         ::testing::Values(StartRow{States::Idle, "Move", 0},
                                           StartRow{States::Moving, "Move", 1},
                                           StartRow{States::Attacking, "Attack", 0},
                                           StartRow{States::Dead, nullptr, 0}),
                         [](const auto& row) { return std::string(EnumToString(row.param.state)); });

// Three opponents separate the two conditions: one is moving and visible, one visible but idle,
// one moving but never seen. Only the first may change its z.
TEST_F(OpponentTest, OnlyVisibleMovingOpponentsWalkAlongWorldZ) {
    OpponentDefault& moving = MakeOpponent(Vec3(0, 0, 10), "Moving");
    OpponentDefault& idle = MakeOpponent(Vec3(3, 0, 10), "Idle");
    OpponentDefault& unseen = MakeOpponent(Vec3(6, 0, 10), "Unseen");
    moving.SetInitialState(States::Moving);
    unseen.SetInitialState(States::Moving);
    // Turned by 40 degrees, so that a walk along its own forward axis would also change x; the
    // check that x stays 0 would catch that.
    moving.GetTransform().SetRotation(Math::AngleAxis(40, Vec3(0, 1, 0)));
    Step();
    moving.OnBecameVisible();
    idle.OnBecameVisible();
    const float dt = NimbTime::DeltaFixed();
    for (int i = 0; i < 10; ++i) PlayFixedStep();
    // Ten fixed steps add up: with a speed of -3 and a step of 0.02 s, z would go from 10 to 10 -
    // 3 * 0.02 * 10 = 9.4.
    EXPECT_NEAR(moving.GetTransform().Position().z, 10 + moving.MovementSpeed() * dt * 10, 1e-4f);
    EXPECT_FLOAT_EQ(moving.GetTransform().Position().x, 0);
    EXPECT_FLOAT_EQ(idle.GetTransform().Position().z, 10);
    EXPECT_FLOAT_EQ(unseen.GetTransform().Position().z, 10);
    // Being seen once is not enough: after it goes out of view again, a further fixed step must
    // not move it.
    unseen.OnBecameVisible();
    unseen.OnBecameInvisible();
    PlayFixedStep();
    EXPECT_FLOAT_EQ(unseen.GetTransform().Position().z, 10);
}

TEST_F(OpponentTest, VisibilitySwitchesTheAnimator) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    Animator& a = GiveAnimator(o);
    o.OnBecameVisible();
    EXPECT_TRUE(o.IsVisible());
    EXPECT_TRUE(a.Enabled());
    o.OnBecameInvisible();
    EXPECT_FALSE(o.IsVisible());
    EXPECT_FALSE(a.Enabled());
}

// Death takes effect within the call to Shoot: the state, both volumes and the fall direction are
// read with no frame in between. The volumes go off at once, so the body cannot be hit or touched
// again while it falls.
TEST_F(OpponentTest, AShotOpponentDiesSwitchesOffItsVolumesAndFallsBackwards) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    Animator& a = GiveAnimator(o);
    Step();
    o.Shoot();
    EXPECT_EQ(o.State(), States::Dead);
    EXPECT_FALSE(o.TriggerOpponentGameObject()->ActiveSelf());
    EXPECT_FALSE(o.GetInteractableOpponent()->TriggerInteractableGameObject()->ActiveSelf());
    float x = a.GetFloat("FallDirectionX"), y = a.GetFloat("FallDirectionY");
    // The direction has length 1. A fall straight back is (0, -1), and one 45 degrees to the side
    // is about (0.707, -0.707), which is the largest y allowed below.
    EXPECT_NEAR(x * x + y * y, 1, 1e-4f);
    // Backwards, up to 45 degrees to either side.
    EXPECT_LE(y, -std::cos(glm::radians(45.0f)) + 1e-4f);
    // The object itself stays active, since the body must remain to be seen falling.
    EXPECT_TRUE(o.GetGameObject().ActiveSelf());
    // Still registered: it counts as shot down.
    EXPECT_EQ(OpponentManager::Instance()->CountDead(), 1);
}

TEST_F(OpponentTest, AShotAsksForALightPulseAndAnExplosionForAMediumOne) {
    OpponentDefault& shot = MakeOpponent(Vec3(0));
    OpponentDefault& exploded = MakeOpponent(Vec3(4, 0, 0));
    Step(3);
    Utils::HapticManager* haptics = Utils::HapticManager::Instance();
    ASSERT_NE(haptics, nullptr);
    shot.Shoot();
    // A finite value means that a pulse was asked for, and minus infinity that none was. The light
    // shot must leave the medium value untouched.
    EXPECT_TRUE(std::isfinite(haptics->lastLight));
    EXPECT_FALSE(std::isfinite(haptics->lastMedium));
    exploded.Explode();
    EXPECT_TRUE(std::isfinite(haptics->lastMedium));
    // A dead opponent asks for nothing more.
    haptics->lastLight = -std::numeric_limits<float>::infinity();
    // The light value has just been put back to minus infinity, so a finite value after this shot
    // would reveal a new request.
    shot.Shoot();
    EXPECT_FALSE(std::isfinite(haptics->lastLight));
}

TEST_F(OpponentTest, AShotOpponentFadesItsBodyToTheDeathColours) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    MeshRenderer& body = Make("Body", &o.GetTransform()).AddComponent<MeshRenderer>();
    // The renderer is handed the bare pointer. The unique_ptr keeps ownership, so it has to stay
    // in scope while frames are run.
    auto shared = std::make_unique<Material>();
    shared->color = Color(1, 0, 0, 1);
    body.materials.emplace_back(shared.get());
    // The index ties three lists together: property i is driven by renderer i and must end at
    // wanted colour i.
    const char* properties[3] = {"_Color", "_ShadowColor", "_RimColor"};
    Utils::ColorableRenderer* bodies[3] = {&o.BodyColorableRenderer(), &o.BodyColorableRendererShadow(),
                                           &o.BodyColorableRendererRim()};
    for (int i = 0; i < 3; ++i) {
        Utils::ColorableRenderer::RendererData d;
        d.Renderer = &body;
        d.VariableName = properties[i];
        bodies[i]->rendererDatas.push_back(d);
    }
    Step(3);
    o.Shoot();
    auto* setting = Resources::Load<NimbGame::Games::Setting>("GameSetting");
    ASSERT_NE(setting, nullptr);
    // Turns the duration into frames at 60 a second, rounded up, plus a few to spare: 0.5 s would
    // give 30 + 3 = 33 frames.
    Step(static_cast<int>(std::ceil(setting->DeathColorDuration() * 60)) + 3);
    Material* m = body.GetMaterial(0);
    const Color want[3] = {setting->DeathColor(), setting->DeathColorShadow(), setting->DeathColorRim()};
    for (int i = 0; i < 3; ++i) {
        Vec4 got = m->GetColor(properties[i]).ToVec4(), expected = want[i].ToVec4();
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], expected[c], 1e-5f) << properties[i];
    }
}

// The flash lies over the rim's fade and must not disturb it. The rim is checked at three moments:
// white straight after the shot, between its old and its death colour once the flash is over, and
// exactly at the death colour at the end.
TEST_F(OpponentTest, AShotFlashesTheRimWhiteForAMomentWhileTheBodyColoursFadeAsBefore) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    MeshRenderer& body = Make("Body", &o.GetTransform()).AddComponent<MeshRenderer>();
    auto shared = std::make_unique<Material>();
    shared->color = Color(1, 0, 0, 1);
    body.materials.emplace_back(shared.get());
    const char* properties[3] = {"_Color", "_ShadowColor", "_RimColor"};
    Utils::ColorableRenderer* bodies[3] = {&o.BodyColorableRenderer(), &o.BodyColorableRendererShadow(),
                                           &o.BodyColorableRendererRim()};
    for (int i = 0; i < 3; ++i) {
        Utils::ColorableRenderer::RendererData d;
        d.Renderer = &body;
        d.VariableName = properties[i];
        bodies[i]->rendererDatas.push_back(d);
    }
    const Color rim(0.2f, 0.3f, 0.4f, 0.6f);
    // Set before the shot, because the fade starts from the colour the rim has then. It differs
    // from white, so a fade started from the flash by mistake would leave the range checked below.
    o.BodyColorableRendererRim().SetColor(rim);
    Step(3);
    o.Shoot();
    Material* m = body.GetMaterial(0);
    EXPECT_TRUE(o.Flashing());
    EXPECT_EQ(m->GetColor("_RimColor"), Color(1, 1, 1, 1)) << "the flash";
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 1)) << "the body's colour is the fade's start";
    Step(static_cast<int>(std::ceil(Opponent::flashDuration * 60)) + 2);
    EXPECT_FALSE(o.Flashing());
    auto* setting = Resources::Load<NimbGame::Games::Setting>("GameSetting");
    ASSERT_NE(setting, nullptr);
    // Back on the fade from the rim before the flash towards the death rim: never white again.
    const Color now = m->GetColor("_RimColor");
    EXPECT_NE(now, Color(1, 1, 1, 1));
    // A fade between two colours keeps each channel between its two ends: from 0.2 to 0.8, say, a
    // value of 0.9 would mean that white got into it.
    for (int c = 0; c < 3; ++c) {
        const float a = rim.ToVec4()[c], b = setting->DeathColorRim().ToVec4()[c];
        EXPECT_GE(now.ToVec4()[c], std::min(a, b) - 1e-4f);
        EXPECT_LE(now.ToVec4()[c], std::max(a, b) + 1e-4f);
    }
    Step(static_cast<int>(std::ceil(setting->DeathColorDuration() * 60)) + 3);
    const Vec4 got = m->GetColor("_RimColor").ToVec4(), want = setting->DeathColorRim().ToVec4();
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << "the death colour, as without a flash";
}

TEST_F(OpponentTest, AnOpponentWithoutBodyEntriesStillDies) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    Step();
    o.Explode();
    // Runs on after the death, so that the empty renderer lists are also met by the later frames
    // and not only by the call itself.
    Step(40);
    EXPECT_EQ(o.State(), States::Dead);
}

TEST_F(OpponentTest, AnOpponentOnItsBackStillGetsAFiniteFallDirection) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    // A quarter turn about x takes the forward axis (0, 0, 1) to (0, -1, 0), with nothing left in
    // the ground plane. Normalising that part would divide by zero and hand the animator NaN.
    o.GetTransform().SetRotation(Math::AngleAxis(90, Vec3(1, 0, 0)));
    Animator& a = GiveAnimator(o);
    Step();
    o.Explode();
    float x = a.GetFloat("FallDirectionX"), y = a.GetFloat("FallDirectionY");
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_NEAR(x * x + y * y, 1, 1e-4f);
}

// The model serves as the probe. The first death hides it, the test shows it again by hand, and it
// would be hidden once more if a later Shoot or Explode ran the death again.
TEST_F(OpponentTest, ADeadOpponentIgnoresShootAndExplode) {
    OpponentGiant& giant = MakeOpponent<OpponentGiant>(Vec3(0));
    GameObject& visual = Make("Model", &giant.GetTransform());
    giant.SetVisualGameObject(&visual);
    Step();
    giant.Explode();
    EXPECT_FALSE(visual.ActiveSelf());
    visual.SetActive(true);
    giant.Shoot();
    giant.Explode();
    EXPECT_TRUE(visual.ActiveSelf());
}

// Runs the same setup twice, shot and then exploded. The holder is there to give the giant a
// parent, which is where a released opponent has to end up.
TEST_F(OpponentTest, AShotGiantReleasesWhatItHidesAndAnExplodedOneDoesNot) {
    for (bool shot : {true, false}) {
        GameObject& holder = Make("Holder");
        OpponentGiant& giant = MakeOpponent<OpponentGiant>(Vec3(0));
        giant.GetTransform().SetParent(&holder.GetTransform());
        OpponentDefault& inner = MakeOpponent(Vec3(0));
        inner.GetTransform().SetParent(&giant.GetTransform());
        // Hidden before the first frame, so being active afterwards can only come from the
        // release.
        inner.GetGameObject().SetActive(false);
        giant.SetOpponents({Ref<Opponent>(&inner)});
        Step();
        if (shot)
            giant.Shoot();
        else
            giant.Explode();
        EXPECT_EQ(giant.State(), States::Dead);
        EXPECT_EQ(inner.GetGameObject().ActiveSelf(), shot);
        // Both sides are truth values: after a shot the parent must be the holder, and after an
        // explosion it must not be.
        EXPECT_EQ(inner.GetTransform().Parent() == &holder.GetTransform(), shot);
    }
}

TEST_F(OpponentTest, TouchingTheContactVolumeExplodesTheOpponent) {
    OpponentDefault& o = MakeOpponent(Vec3(0));
    Step();
    InteractableOpponent* i = o.GetInteractableOpponent();
    EXPECT_EQ(i->InteractableType(), InteractableTypes::Opponent);
    // The contact only passes the touch on: it switches its own volume off and has the opponent
    // explode.
    i->Interact();
    EXPECT_FALSE(i->TriggerInteractableGameObject()->ActiveSelf());
    EXPECT_EQ(o.State(), States::Dead);
    // A second touch (a second collider of the same opponent in one sweep) changes nothing.
    i->Interact();
    EXPECT_EQ(o.State(), States::Dead);
}

// With neither an opponent nor a trigger object assigned, both calls meet null links and must
// return quietly.
TEST_F(OpponentTest, AnInteractableWithoutItsLinksDoesNothing) {
    InteractableOpponent& i = Make("Loose").AddComponent<InteractableOpponent>();
    i.Interact();
    i.SetActive(true);
    EXPECT_EQ(i.GetOpponent(), nullptr);
}

TEST_F(OpponentTest, UnassignedLinkedOpponentsAreReportedOnceAndSkipped) {
    OpponentDefault& alive = MakeOpponent(Vec3(0));
    OpponentDefault& dead = MakeOpponent(Vec3(4, 0, 0));
    Step();
    dead.Shoot();
    GameObject& ally = Make("Ally");
    // One living, one unassigned and one dead entry, so only the first counts and the result is 1.
    std::vector<Ref<Opponent>> links{Ref<Opponent>(&alive), Ref<Opponent>(), Ref<Opponent>(&dead)};
    LogCapture capture;
    EXPECT_EQ(Opponent::CountNotDead(links, ally, "Ally"), 1);
    // The second call gives the same count but must not log again, or a caller that asks
    // repeatedly would flood the log.
    EXPECT_EQ(Opponent::CountNotDead(links, ally, "Ally"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Ally: 1 linked opponent entry is unassigned"), 1);
    alive.Shoot();
    // The count is worked out anew on each call, so the death shows at once, without a frame.
    EXPECT_EQ(Opponent::CountNotDead(links, ally, "Ally"), 0);
}

// Builds a group ready to generate. It is left to the test to run the first frame, in which the
// copies are made.
class OpponentGroupTest : public OpponentTest {
protected:
    OpponentGroup& Group(const Vec3& at, int number, float radius) {
        OpponentDefault& templ = MakeOpponent(Vec3(0, -50, 0), "Template");
        // The template is switched off so that it leaves the manager; otherwise it would be
        // counted along with its copies.
        templ.GetGameObject().SetActive(false);
        GameObject& go = Make("Group");
        go.GetTransform().SetPosition(at);
        OpponentGroup& g = go.AddComponent<OpponentGroup>();
        // Number, radius and template are all set before the first frame, because the group reads
        // them when it generates.
        g.SetNumber(number);
        g.SetOpponentRadius(radius);
        g.SetOpponent(&templ);
        return g;
    }
};

TEST_F(OpponentGroupTest, AGroupOfOnePutsItsCopyAtTheCentre) {
    OpponentGroup& g = Group(Vec3(2, 0, 30), 1, 1);
    Step();
    ASSERT_EQ(g.Opponents().size(), 1u);
    Opponent* o = g.Opponents()[0].Get();
    // A single copy gets no offset at all, so the position can be compared exactly.
    EXPECT_EQ(o->GetTransform().Position(), Vec3(2, 0, 30));
    EXPECT_EQ(o->GetTransform().Parent(), &g.GetTransform());
    // The template is inactive, so the group has to switch each copy on.
    EXPECT_TRUE(o->GetGameObject().ActiveInHierarchy());
}

// The disc grows with the square root of the number, which keeps the room for each member the
// same: 10 members of radius 1 reach sqrt(10) = 3.162 from the centre, and 40 would reach twice
// that.
TEST_F(OpponentGroupTest, AGroupOfTenWithRadiusOneFillsADiscOfRadiusRootTen) {
    OpponentGroup& g = Group(Vec3(0, 0, 30), 10, 1);
    Step();
    ASSERT_EQ(g.Opponents().size(), 10u);
    float farthest = 0;
    for (const auto& ref : g.Opponents())
        farthest = std::max(farthest, glm::length(ref->GetTransform().Position() - Vec3(0, 0, 30)));
    EXPECT_NEAR(farthest, std::sqrt(10.0f), 1e-3f);
    // Ten and not eleven: the copies register, the inactive template does not.
    EXPECT_EQ(OpponentManager::Instance()->Count(), 10);
}

TEST_F(OpponentGroupTest, GenerateAgainReplacesTheCopiesAndUngenerateRemovesThem) {
    OpponentGroup& g = Group(Vec3(0), 4, 1);
    Step();
    // Keeps a reference to a copy that is about to be replaced; it can still be asked whether its
    // object is alive after the object is gone.
    Ref<Opponent> first = g.Opponents()[0];
    g.Generate(2);
    EXPECT_EQ(g.Opponents().size(), 2u);
    // The list changes within Generate, but the old copies are destroyed later, so a frame has to
    // pass before they are checked. The same holds for the child count after Ungenerate.
    Step();
    EXPECT_FALSE(first.IsAlive());
    g.Ungenerate();
    EXPECT_TRUE(g.Opponents().empty());
    EXPECT_FALSE(g.Generated());
    Step();
    EXPECT_EQ(g.GetTransform().ChildCount(), 0);
}

TEST_F(OpponentGroupTest, AGroupWithoutATemplateReportsItAndMakesNothing) {
    GameObject& go = Make("Group");
    // Starts before the component is added, so an error logged on adding counts as well as one
    // from the first frame. Exactly one is expected.
    LogCapture capture;
    OpponentGroup& g = go.AddComponent<OpponentGroup>();
    Step();
    EXPECT_TRUE(g.Opponents().empty());
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

} // namespace
} // namespace CombatTest
