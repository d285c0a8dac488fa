/*
 * Follows a crowd member from waking to death: its starting state, its place on the trail, its
 * volleys and what a touch does to it. The fixture supplies one controller with a straight trail,
 * and the tests add members that stand behind the trail's end by index. A test sets a field, a
 * finger flag or a position, runs frames with Step, then reads the member, its animator or the
 * touched object. Sixty frames make one second, so frame counts stand for durations.
 */
#include "run/crowd/PlayerVisual.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/EventBus.h"
#include "core/SingletonAutoInitialize.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"
#include "presentation/NimbTime.h"
#include "run/combat/InteractableOpponent.h"
#include "run/crowd/PlayerController.h"
#include "run/flow/LevelSceneBase.h"
#include "run/level/InteractableFinal.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Games::PlayerController;
using Gravik::Games::PlayerVisual;
using Gravik::Games::PlayerVisualAnimator;
using Gravik::Games::PlayerPowers::PlayerPowerShoot;
using Gravik::Interactables::InteractableFinal;
using Gravik::Interactables::InteractableOpponent;
using Utils::ColorableRenderer;
using States = PlayerVisual::States;

namespace {

// GoogleTest constructs a new fixture for each test, so a finger flag or spacing changed in one
// test does not reach the next.
class PlayerVisualTest : public Testing::EngineTest {
protected:
    PlayerVisualTest() {
        StartupHooks::RunAll(GetEngine());
        controllerAnimator = GetEngine().Assets().Load<AnimatorController>("animators/CrowdMember.json");
        GameObject& head = Make("Head");
        controller = &head.AddComponent<PlayerController>();
        GameObject& trailObject = Make("PlayerControllerSpline");
        trail = &trailObject.AddComponent<Spline>();
        // Twenty-one points one unit apart make a trail 20 long on which distance equals z. With
        // the spacing of 1 set below, index i stands at z = 20 - i.
        for (int i = 0; i <= 20; ++i) trail->AppendPoint(Vec3(0, 0, i));
        controller->playerControllerSpline = trail;
        controller->distanceBetweenPlayer = 1;
        // The asset store takes ownership through the unique_ptr; the fixture keeps a plain
        // pointer that its members share.
        power = &static_cast<PlayerPowerShoot&>(
            GetEngine().Assets().Add("test/Power.json", std::make_unique<PlayerPowerShoot>()));
        power->shootPositions = {Vec3(0, 0, 0.5f), Vec3(0.2f, 0, 0.5f)};
    }

    /// A member built the way a template holds it, woken in `initial`.
    PlayerVisual& MakeMember(States initial, const std::string& name = "Member") {
        GameObject& object = Make(name);
        // Waking comes with the switch to active and uses the state and references set below. On
        // an active object the components would wake as they are added, before those are filled
        // in.
        object.SetActive(false);
        auto& anim = object.AddComponent<Animator>();
        anim.SetController(controllerAnimator);
        auto& visual = object.AddComponent<PlayerVisual>();
        auto& aim = object.AddComponent<PlayerVisualAnimator>();
        aim.animator = &anim;
        aim.playerVisual = &visual;
        GameObject& gun = Make("Gun", &object.GetTransform());
        GameObject& muzzle = Make("Muzzle", &gun.GetTransform());
        muzzle.GetTransform().SetLocalPosition(Vec3(0, 1, 0.3f));
        GameObject& marker = Make("SaveMarker", &object.GetTransform());
        aim.rightHandTransform = &Make("GripR", &gun.GetTransform()).GetTransform();
        aim.leftHandTransform = &Make("GripL", &gun.GetTransform()).GetTransform();
        visual.initialState = initial;
        visual.animator = &anim;
        visual.playerVisualAnimator = &aim;
        visual.gunGameObject = &gun;
        visual.saveMarker = &marker;
        visual.shootTransform = &muzzle.GetTransform();
        visual.playerPowerShoot = power;
        object.SetActive(true);
        return visual;
    }

    // None of these pointers owns its target: the components belong to their objects and the
    // assets to the engine.
    AnimatorController* controllerAnimator = nullptr;
    PlayerController* controller = nullptr;
    Spline* trail = nullptr;
    PlayerPowerShoot* power = nullptr;
};

TEST_F(PlayerVisualTest, WakingHidesTheGunAndMarkerAndEntersTheInitialState) {
    PlayerVisual& member = MakeMember(States::Saved);
    EXPECT_EQ(member.State(), States::Saved);
    ASSERT_NE(member.StateMachine(), nullptr);
    // Saved's start shows the gun again and sets the run.
    EXPECT_TRUE(member.gunGameObject->ActiveSelf());
    EXPECT_FALSE(member.saveMarker->ActiveSelf());
    EXPECT_FLOAT_EQ(member.Animator()->GetFloat("Speed"), 1);
}

TEST_F(PlayerVisualTest, AnAllyInDangerCallsForHelp) {
    PlayerVisual& ally = MakeMember(States::InDanger, "Ally");
    EXPECT_EQ(ally.State(), States::InDanger);
    // Unlike Saved, this state leaves the gun hidden and shows the marker instead.
    EXPECT_FALSE(ally.gunGameObject->ActiveSelf());
    EXPECT_TRUE(ally.saveMarker->ActiveSelf());
    EXPECT_TRUE(ally.Animator()->GetTrigger("Help"));
}

TEST_F(PlayerVisualTest, LateralOffsetsAlternateSides) {
    PlayerVisual& member = MakeMember(States::Saved);
    // The lower bound is above zero so that the side can be read from the sign, and a 0 can come
    // only from the rule for index 0.
    member.randomXPositionRange = NimbKit::Range(0.1f, 0.2f);
    for (int index = 0; index < 6; ++index) {
        // The side follows the parity of the index, so the index must be set before the offset is
        // drawn.
        member.UpdateIndex(index);
        member.UpdateRandomXPosition();
        float x = member.RandomXPosition();
        SCOPED_TRACE(index);
        if (index == 0) {
            EXPECT_EQ(x, 0);
        } else if (index % 2 == 1) {
            EXPECT_GE(x, 0.1f);
            EXPECT_LE(x, 0.2f);
        } else {
            EXPECT_LE(x, -0.1f);
            EXPECT_GE(x, -0.2f);
        }
    }
}

TEST_F(PlayerVisualTest, InLinePoseFollowsTheTrailAtTheSpacing) {
    PlayerVisual& member = MakeMember(States::Saved);
    // Place 3 at spacing 1 lies 3 back from the trail's end: 20 - 3 = 17.
    member.SetInline(controller, 3);
    Vec3 position, forward;
    member.GetPositionAndForward(position, forward);
    EXPECT_NEAR(position.z, 17, 1e-3f);
    EXPECT_NEAR(position.x, 0, 1e-4f);
    EXPECT_NEAR(forward.z, 1, 1e-4f);
    member.randomXPosition = 0.25f;
    member.GetPositionAndForward(position, forward);
    EXPECT_NEAR(position.x, 0.25f, 1e-4f);
    // A place before the trail's start stands at the start.
    member.UpdateIndex(40);
    // Index 40 asks for distance 20 - 40 = -20, which the pose clamps to 0. The outro distance
    // saved below keeps the unclamped -20.
    member.GetPositionAndForward(position, forward);
    EXPECT_NEAR(position.z, 0, 1e-4f);
    member.SaveOutroDistance();
    EXPECT_NEAR(member.OutroDistance(), 20 - 40, 1e-3f);
}

TEST_F(PlayerVisualTest, LateUpdatePutsTheMemberOnItsPlace) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.SetInline(controller, 2);
    Step();
    EXPECT_NEAR(member.GetTransform().Position().z, 18, 1e-3f);
}

TEST_F(PlayerVisualTest, AGlideReachesThePlaceWhenItEnds) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.SetInline(controller, 0);
    member.GetTransform().SetPosition(Vec3(4, 0, 10));
    // The glide lasts one second. The stick factor drops to 0 at once and is back at 1 when the
    // glide has ended, which 30 + 35 = 65 frames cover.
    member.SmoothToInLinePosition(1);
    EXPECT_EQ(member.InLineStickFactor(), 0);
    Step(30);
    Vec3 halfway = member.GetTransform().Position();
    // Half the time has passed on the way from z 10 to 20. The wide bounds admit an eased glide as
    // well as a linear one.
    EXPECT_GT(halfway.z, 12);
    EXPECT_LT(halfway.z, 19);
    Step(35);
    EXPECT_EQ(member.InLineStickFactor(), 1);
    EXPECT_NEAR(member.GetTransform().Position().z, 20, 1e-3f);
    EXPECT_NEAR(member.GetTransform().Position().x, 0, 1e-3f);
}

TEST_F(PlayerVisualTest, NoShootingPeriodRunsOnRealTime) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.NotShootDuring(0.5f);
    EXPECT_FALSE(member.CanShoot());
    // 20 frames are 0.33 s, inside the 0.5 s period; the 15 that follow make 0.58 s, just past it.
    Step(20);
    EXPECT_FALSE(member.CanShoot());
    Step(15);
    EXPECT_TRUE(member.CanShoot());
}

TEST_F(PlayerVisualTest, MuzzleLooksAlongWorldForward) {
    PlayerVisual& member = MakeMember(States::Saved);
    // The muzzle hangs below the member, so this turn carries it along until UpdateShootForward
    // points it back. Forward is a unit vector, so z near 1 also means x and y near 0.
    member.GetTransform().SetRotation(Math::Euler(Vec3(0, 70, 0)));
    member.UpdateShootForward();
    Vec3 f = member.shootTransform->Forward();
    EXPECT_NEAR(f.z, 1, 1e-5f);
}

TEST_F(PlayerVisualTest, VolleysFollowTheFingerAndTheFixedClock) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.SetInline(controller, 0);
    Step(3);
    // Minus infinity means no volley yet, so a finite value later shows that one was fired.
    EXPECT_EQ(member.lastShootAt, -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(member.playerVisualAnimator->ShootPosition());
    controller->fingerOnScreen = true;
    Step(2);
    float first = member.lastShootAt;
    EXPECT_TRUE(std::isfinite(first));
    EXPECT_TRUE(member.playerVisualAnimator->ShootPosition());
    // Next volley 0.25 s later on the fixed clock, not before.
    Step(6);
    EXPECT_EQ(member.lastShootAt, first);
    // 6 + 12 = 18 frames are 0.3 s: enough for the volley at 0.25 s, too few for another at 0.5 s.
    Step(12);
    EXPECT_NEAR(member.lastShootAt, first + 0.25f, 0.021f);
    controller->fingerOnScreen = false;
    Step(2);
    EXPECT_FALSE(member.playerVisualAnimator->ShootPosition());
}

TEST_F(PlayerVisualTest, TheHandsBlendOffTheGunOverAboutATenthOfASecond) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.SetInline(controller, 0);
    PlayerVisualAnimator& aim = *member.playerVisualAnimator;
    controller->fingerOnScreen = true;
    Step(30);
    EXPECT_GT(aim.ShootPositionFactor(), 0.99f);
    controller->fingerOnScreen = false;
    // Seven frames are about 0.12 s, by which time the factor must have fallen below half.
    Step(7);
    EXPECT_LT(aim.ShootPositionFactor(), 0.5f);
    Step(30);
    EXPECT_LT(aim.ShootPositionFactor(), 0.01f);
    EXPECT_FLOAT_EQ(member.Animator()->GetIKPositionWeight(AvatarIKGoal::RightHand),
                    aim.ShootPositionFactor());
}

TEST_F(PlayerVisualTest, ARescuedAllyDoesNotShootDuringItsNoShootingPeriod) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.SetInline(controller, 0);
    member.NotShootDuring(1);
    controller->fingerOnScreen = true;
    Step(30);
    EXPECT_EQ(member.lastShootAt, -std::numeric_limits<float>::infinity());
    // The finger stays down throughout. After 70 frames, or 1.17 s, the one-second period is over
    // and firing begins without a new touch.
    Step(40);
    EXPECT_TRUE(std::isfinite(member.lastShootAt));
}

TEST_F(PlayerVisualTest, DestroyingAMemberStopsItsMachineAndBusHandlers) {
    PlayerVisual& member = MakeMember(States::Saved);
    using Bus = BrelkTools::Core::DesignPatterns::EventBus;
    // Counted after the member has woken, so its own handler is included and is the one that must
    // go.
    int before = Bus::Get<Gravik::Levels::LevelSceneBase::OnPlayStartEventBusAction>().ListenerCount();
    DestroyImmediate(&member.GetGameObject());
    EXPECT_EQ(Bus::Get<Gravik::Levels::LevelSceneBase::OnPlayStartEventBusAction>().ListenerCount(),
              before - 1);
    // These frames would reach a state machine still running for the destroyed member. The
    // reference `member` dangles from here on and must not be used.
    Step(3);
}

TEST_F(PlayerVisualTest, EmptyColourHelpersAreReportedOnceAtLoad) {
    // The capture has to be open before the member is made, because the warning is logged during
    // its loading. MakeMember fills in no colour entries.
    LogCapture capture;
    MakeMember(States::Saved);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "has no usable entry"), 1);
}

// The triggers below are put on this layer, and LayerMask::Layer turns the same number into the
// mask a member sweeps with.
constexpr int contactLayer = 9;

// An opponent's contact volume at `position`: its trigger object carries the collider.
InteractableOpponent& MakeContact(Testing::EngineTest& test, const Vec3& position, const char* name) {
    (void)test;
    GameObject& root = GameObject::Create(name);
    root.GetTransform().SetPosition(position);
    GameObject& trigger = GameObject::Create(std::string(name) + "Trigger", &root.GetTransform());
    trigger.SetLayer(contactLayer);
    trigger.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& contact = root.AddComponent<InteractableOpponent>();
    // An opponent that explodes switches this trigger object off, so the tests read its ActiveSelf
    // to learn whether it was touched.
    contact.SetTriggerInteractableGameObject(&trigger);
    return contact;
}

TEST_F(PlayerVisualTest, AMemberThatBarelyMovesStillSweepsAlongWorldForward) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.interactablelayerMask = LayerMask::Layer(contactLayer);
    member.interactableRadius = 0.2f;
    // 0.005 beyond touching: reached only through the 0.01 minimum sweep along +z.
    InteractableOpponent& contact = MakeContact(*this, Vec3(0, 0, 0.705f), "Ahead");
    member.GetTransform().SetPosition(Vec3(0, 0, 0));
    Step(2);
    EXPECT_FALSE(contact.TriggerInteractableGameObject()->ActiveSelf());
    EXPECT_EQ(member.State(), States::Killed);
}

TEST_F(PlayerVisualTest, TouchingAnOpponentKillsTheMemberWhichFallsAwayAndDarkens) {
    GameObject& bodyObject = Make("Body");
    auto& body = bodyObject.AddComponent<MeshRenderer>();
    body.GetMaterial(0)->SetColor("_Color", Color(1, 1, 1, 1));
    PlayerVisual& member = MakeMember(States::Saved);
    ColorableRenderer::RendererData entry;
    entry.Renderer = &body;
    entry.VariableName = "_Color";
    member.bodyColorableRenderer.rendererDatas = {entry};
    member.interactablelayerMask = LayerMask::Layer(contactLayer);
    // Touched from the member's left-front: it falls to its right-back.
    MakeContact(*this, Vec3(-0.5f, 0, 0.5f), "Opponent");
    member.GetTransform().SetPosition(Vec3(0, 0, 0));
    Step(2);
    ASSERT_EQ(member.State(), States::Killed);
    // The animator may already have used up the trigger by entering the Fall state, so either one
    // counts.
    EXPECT_TRUE(member.Animator()->GetTrigger("Fall") ||
                member.Animator()->GetCurrentStateInfo().IsName("Fall"));
    // The fall points from the contact to the member: (0 + 0.5, 0 - 0.5) = (0.5, -0.5), normalised
    // to (0.707, -0.707). FallDirectionY carries the z part.
    EXPECT_NEAR(member.Animator()->GetFloat("FallDirectionX"), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(member.Animator()->GetFloat("FallDirectionY"), -std::sqrt(0.5f), 1e-3f);
    EXPECT_FALSE(member.gunGameObject->ActiveSelf());
    Step(40);
    Color c = body.GetMaterial(0)->GetColor("_Color");
    EXPECT_NEAR(c.r, 0, 1e-4f);
    EXPECT_NEAR(c.g, 0, 1e-4f);
}

TEST_F(PlayerVisualTest, AMemberTouchingTwoOpponentsInOneStepExplodesBoth) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.interactablelayerMask = LayerMask::Layer(contactLayer);
    // The first sphere spans z from -0.2 to 0.8 and the second from 0.7 to 1.7. Being killed by
    // one opponent must not cut short the handling of the other.
    InteractableOpponent& first = MakeContact(*this, Vec3(0, 0, 0.3f), "First");
    InteractableOpponent& second = MakeContact(*this, Vec3(0, 0, 1.2f), "Second");
    member.GetTransform().SetPosition(Vec3(0, 0, 0));
    Step(2);
    EXPECT_EQ(member.State(), States::Killed);
    EXPECT_FALSE(first.TriggerInteractableGameObject()->ActiveSelf());
    EXPECT_FALSE(second.TriggerInteractableGameObject()->ActiveSelf()) << "both opponents touched explode";
}

TEST_F(PlayerVisualTest, AGoalOutsideItsLevelsPlayIsNotStarted) {
    PlayerVisual& member = MakeMember(States::Saved);
    member.interactablelayerMask = LayerMask::Layer(contactLayer);
    GameObject& goalObject = Make("Goal");
    // With radius 1 around z = 0.5 the trigger encloses the member at the origin. No level is in
    // play here, so the goal must ignore it and leave its trigger on.
    goalObject.GetTransform().SetPosition(Vec3(0, 0, 0.5f));
    GameObject& trigger = Make("GoalTrigger", &goalObject.GetTransform());
    trigger.SetLayer(contactLayer);
    trigger.AddComponent<SphereCollider>().SetRadius(1);
    auto& goal = goalObject.AddComponent<InteractableFinal>();
    goal.triggerInteractableGameObject = &trigger;
    member.GetTransform().SetPosition(Vec3(0, 0, 0));
    Step(5);
    EXPECT_FALSE(goal.Started());
    EXPECT_TRUE(trigger.ActiveSelf());
    EXPECT_EQ(member.State(), States::Saved);
}

} // namespace
