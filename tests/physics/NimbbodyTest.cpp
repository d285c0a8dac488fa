/*
 * Drives recording bodies through fixed 0.02 s steps and checks how the engine queues, layers,
 * orders, moves and removes them. The fixture brings up one engine with its setting, and Body
 * builds each body on an inactive object so that its range and type are set before it wakes.
 * Bodies append their names to one shared journal as they step, which the order tests compare with
 * the expected sequence. Registration and layer changes mostly settle at the end of a step, so the
 * tests check some values before PhysicsStep and others after it.
 */
#include "physics/Nimbbody.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"

using namespace Platform;
using NimbEngines::BodyTypes;
using NimbEngines::LayerRangeTypes;
using NimbEngines::Nimbbody;
using NimbEngines::NimbEngine;

/// A body that writes down every step it takes, and may do something inside it.
class RecordingBody final : public Nimbbody {
    GRAVIK_OBJECT(RecordingBody, Nimbbody)

public:
    // Shared by all recording bodies and owned by none of them: the fixture points it at its own
    // vector and sets it back to null when it is destroyed. While it is null a body still counts
    // its steps but writes no name.
    static inline std::vector<std::string>* journal = nullptr;
    std::function<void(RecordingBody&)> onSimulate;
    int simulated = 0;
    int initialized = 0;
    float lastStep = -1;

    // The counter, the step length and the journal entry are updated before the callback runs. A
    // callback that compares simulated with 2 therefore acts inside the second step, and a body
    // that switches itself off has still recorded that step.
    void Simulate(float f) override {
        ++simulated;
        lastStep = f;
        if (journal) journal->push_back(GetGameObject().Name());
        if (onSimulate) onSimulate(*this);
    }
    void Initialization() override { ++initialized; }
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(RecordingBody, "PhysicsTest.RecordingBody")

namespace {

constexpr float step = 0.02f;

class NimbbodyTest : public Testing::EngineTest {
protected:
    NimbbodyTest() {
        RecordingBody::journal = &journal;
        GameObject& go = Make("NimbEngine");
        // The object stays inactive until the setting is assigned, so the engine wakes with its
        // setting already in place. Adding the component to an active object would let it wake
        // first.
        go.SetActive(false);
        NimbEngine& e = go.AddComponent<NimbEngine>();
        e.setting = Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        go.SetActive(true);
        engineComponent = &e;
    }
    // The journal vector dies with the fixture, so the static pointer is cleared here to keep it
    // from dangling into the next test.
    ~NimbbodyTest() override { RecordingBody::journal = nullptr; }
    // Range and type are written while the object is inactive, because the body's target layer can
    // be read as soon as Body returns. The reference belongs to the game object and is invalid
    // once that object is destroyed.
    RecordingBody& Body(const std::string& name, LayerRangeTypes range = LayerRangeTypes::Kinematicbody,
                        BodyTypes type = BodyTypes::Kinematic) {
        GameObject& go = Make(name);
        go.SetActive(false);
        auto& b = go.AddComponent<RecordingBody>();
        b.layerRangeType = range;
        b.bodyType = type;
        go.SetActive(true);
        return b;
    }
    // One frame of one physics step.
    void PhysicsStep(int count = 1) { Step(count, step); }
    // Compares addresses, so it answers for this very body and not for one with the same name.
    static bool Registered(const Nimbbody& b) {
        const auto& all = NimbEngine::Nimbbodys();
        return std::find(all.begin(), all.end(), &b) != all.end();
    }
    // Sums over all layers instead of stopping at the first match. A body left behind in its old
    // layer after a move would give 2, which is why callers expect exactly 1.
    static int Listed(const Nimbbody& b) {
        int n = 0;
        for (const auto& layer : NimbEngine::NimbbodyLayers())
            n += static_cast<int>(std::count(layer.begin(), layer.end(), &b));
        return n;
    }
    std::vector<std::string> journal;
    NimbEngine* engineComponent = nullptr;
};

TEST_F(NimbbodyTest, BodiesWaitUntilTheEngineStartsOrAStepEnds) {
    EXPECT_EQ(NimbEngine::PhysicLayer(), 9) << "set when the engine woke";
    RecordingBody& early = Body("Early");
    EXPECT_FALSE(Registered(early));
    EXPECT_EQ(NimbEngine::NimbbodyWaitToBeAdds().size(), 1u);
    // The engine starts within this step and takes in the waiting body before it simulates, so one
    // call is enough for both the initialization and the first simulated step.
    PhysicsStep();
    EXPECT_TRUE(Registered(early)) << "registered when the engine started";
    EXPECT_EQ(early.initialized, 1);
    EXPECT_EQ(early.simulated, 1);
    EXPECT_EQ(early.currentLayer, 0);

    // The engine is already running, so this body waits for the end of the next step. Its count is
    // 0 after that step and 1 after the one that follows.
    RecordingBody& late = Body("Late");
    EXPECT_FALSE(Registered(late));
    PhysicsStep();
    EXPECT_TRUE(Registered(late)) << "registered at the end of the step";
    EXPECT_EQ(late.simulated, 0) << "not stepped in the step it joined at";
    PhysicsStep();
    EXPECT_EQ(late.simulated, 1);
    EXPECT_EQ(late.initialized, 1);
    EXPECT_TRUE(NimbEngine::NimbbodyWaitToBeAdds().empty());
}

enum class PendingEnd { Disabled, Deactivated, Destroyed };
class PendingBodyTest : public NimbbodyTest, public ::testing::WithParamInterface<PendingEnd> {};

TEST_P(PendingBodyTest, APendingBodySwitchedOffIsNeverRegistered) {
    // Starts the engine first. A body made before the start would be taken in by the start itself,
    // and this test is about the queue that is emptied at the end of a step.
    PhysicsStep();
    RecordingBody& body = Body("Pending");
    // The id is taken while the object exists, because in the Destroyed case the reference to the
    // body can't be used afterwards and only the id can show that the object is gone.
    ObjectId id = body.GetGameObject().Id();
    switch (GetParam()) {
    case PendingEnd::Disabled:
        body.SetEnabled(false);
        break;
    case PendingEnd::Deactivated:
        body.GetGameObject().SetActive(false);
        break;
    case PendingEnd::Destroyed:
        Destroy(body.GetGameObject());
        break;
    }
    PhysicsStep(3);
    EXPECT_TRUE(NimbEngine::NimbbodyWaitToBeAdds().empty());
    // The destroyed case has to return here, since the checks below read fields of the body and
    // then switch it on again.
    if (GetParam() == PendingEnd::Destroyed) {
        EXPECT_EQ(Object::Resolve(id), nullptr);
        EXPECT_TRUE(NimbEngine::Nimbbodys().empty());
        return;
    }
    EXPECT_FALSE(Registered(body));
    EXPECT_EQ(Listed(body), 0);
    EXPECT_EQ(body.initialized, 0);
    EXPECT_EQ(body.simulated, 0);
    // Switched back on, it queues again and is registered once.
    if (GetParam() == PendingEnd::Disabled)
        body.SetEnabled(true);
    else
        body.GetGameObject().SetActive(true);
    PhysicsStep(2);
    EXPECT_TRUE(Registered(body));
    // One entry shows that the first, abandoned wait left nothing behind that would add the body a
    // second time.
    EXPECT_EQ(Listed(body), 1);
    EXPECT_EQ(body.initialized, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, PendingBodyTest,
                         ::testing::Values(PendingEnd::Disabled, PendingEnd::Deactivated,
                                           PendingEnd::Destroyed),
                         [](const auto& p) {
                             switch (p.param) {
                             case PendingEnd::Disabled:
                                 return std::string("Disabled");
                             case PendingEnd::Deactivated:
                                 return std::string("Deactivated");
                             case PendingEnd::Destroyed:
                                 return std::string("Destroyed");
                             }
                             return std::string("Unknown");
                         });

// One row of the layer table: a chain of parents, the body placed under its last link, and the
// layer the body should end up in.
struct LayerCase {
    const char* name;
    int chain;             ///< kinematic parents above the body, the root first
    LayerRangeTypes range; ///< the body's own range
    BodyTypes type;        ///< the body's own type
    bool physicalRoot;     ///< the top of the chain is a physical body
    int expected;
};

class LayerTest : public NimbbodyTest, public ::testing::WithParamInterface<LayerCase> {};

// A kinematic body sits one layer below its parent, up to layer 7: four parents fill layers 0 to 3
// and the body gets 4, while nine parents would give 9 and are held at 7. A parent in layer 9 also
// leads to 7. The Character range gives 8 and a physical body 9, whatever the chain above them.
TEST_P(LayerTest, TheBodyStepsInItsOrderedLayer) {
    const LayerCase& c = GetParam();
    std::vector<RecordingBody*> chain;
    for (int i = 0; i < c.chain; ++i) {
        const bool physical = c.physicalRoot && i == 0;
        RecordingBody& b = Body("Parent" + std::to_string(i), LayerRangeTypes::Kinematicbody,
                                physical ? BodyTypes::Physic : BodyTypes::Kinematic);
        if (!chain.empty()) b.ParentTo(chain.back());
        chain.push_back(&b);
    }
    RecordingBody& body = Body("Body", c.range, c.type);
    if (!chain.empty()) body.ParentTo(chain.back());
    // The target layer follows the parent link at once, before any step. The current layer is
    // compared only after the step that registers the body.
    EXPECT_EQ(body.moveToLayer, c.expected);
    PhysicsStep();
    EXPECT_EQ(body.currentLayer, c.expected);
    const auto& layer = NimbEngine::NimbbodyLayers()[static_cast<std::size_t>(c.expected)];
    EXPECT_NE(std::find(layer.begin(), layer.end(), &body), layer.end());
    EXPECT_EQ(Listed(body), 1);
    // Parents step before their children.
    if (!chain.empty()) {
        auto parentAt = std::find(journal.begin(), journal.end(), chain.back()->GetGameObject().Name());
        auto bodyAt = std::find(journal.begin(), journal.end(), "Body");
        // A physical parent directly above steps in layer 9, after its child in layer 7, so the
        // order is not required there. With nine parents the last one shares layer 7 with the body
        // and must still come first within that layer.
        EXPECT_TRUE(c.physicalRoot && c.chain == 1 ? true : parentAt < bodyAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerTest,
    ::testing::Values(
        LayerCase{"KinematicRoot", 0, LayerRangeTypes::Kinematicbody, BodyTypes::Kinematic, false, 0},
        LayerCase{"ChildOfLayerThree", 4, LayerRangeTypes::Kinematicbody, BodyTypes::Kinematic, false, 4},
        LayerCase{"ChainDeeperThanItsRange", 9, LayerRangeTypes::Kinematicbody, BodyTypes::Kinematic, false,
                  7},
        LayerCase{"ChildOfAPhysicalBody", 1, LayerRangeTypes::Kinematicbody, BodyTypes::Kinematic, true, 7},
        LayerCase{"Character", 0, LayerRangeTypes::Character, BodyTypes::Kinematic, false, 8},
        LayerCase{"CharacterChild", 2, LayerRangeTypes::Character, BodyTypes::Kinematic, false, 8},
        LayerCase{"Physical", 0, LayerRangeTypes::Kinematicbody, BodyTypes::Physic, false, 9},
        LayerCase{"PhysicalChild", 3, LayerRangeTypes::Character, BodyTypes::Physic, false, 9}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NimbbodyTest, StepOrderIsLayerByLayerBetweenTheEvents) {
    // The bodies are created in the reverse of the layer order, so the expected journal can't come
    // from creation order. Only Root before Child matches both.
    RecordingBody& physical = Body("Physical", LayerRangeTypes::Kinematicbody, BodyTypes::Physic);
    RecordingBody& character = Body("Character", LayerRangeTypes::Character);
    RecordingBody& root = Body("Root");
    RecordingBody& child = Body("Child");
    child.ParentTo(&root);
    (void)physical;
    (void)character;
    // The handlers write to this fixture's journal through a reference while the events are
    // static, so the tokens are kept and both handlers are removed before the test ends.
    const auto before = NimbEngine::UpdateBeforeSimulate.Add(
        [&](float f) { journal.push_back(fmt::format("before {}", f)); });
    const auto after =
        NimbEngine::UpdateAfterSimulate.Add([&](float f) { journal.push_back(fmt::format("after {}", f)); });
    PhysicsStep();
    NimbEngine::UpdateBeforeSimulate.Remove(before);
    NimbEngine::UpdateAfterSimulate.Remove(after);
    const std::vector<std::string> expected{"before 0.02", "Root",     "Child",
                                            "Character",   "Physical", "after 0.02"};
    EXPECT_EQ(journal, expected);
}

TEST_F(NimbbodyTest, BodiesStepOnTheEngineClock) {
    RecordingBody& body = Body("Body");
    // Half speed turns the 0.02 s step into 0.01 s, both for the bodies and for the event that
    // reports the frame step.
    NimbTime::GetClock("NimbEngine")->SetTimeScale(0.5f);
    float notSimulate = -1;
    const auto token = NimbEngine::UpdateNotSimulate.Add([&](float d) { notSimulate = d; });
    PhysicsStep();
    NimbEngine::UpdateNotSimulate.Remove(token);
    EXPECT_FLOAT_EQ(body.lastStep, 0.01f);
    EXPECT_FLOAT_EQ(notSimulate, 0.01f) << "the frame step of the same clock";
    // The clock is looked up by name and is not owned by this test, so its scale is put back to 1.
    NimbTime::GetClock("NimbEngine")->SetTimeScale(1);
}

// Bodies switched off by another body's step: no body is skipped, none stepped after it left.
TEST_F(NimbbodyTest, RemovalsDuringTheStepWaitForItsEnd) {
    // All four share layer 0 and step in creation order, so A acts while B, C and D are still
    // ahead of it in the same list.
    RecordingBody& a = Body("A");
    RecordingBody& b = Body("B");
    RecordingBody& c = Body("C");
    RecordingBody& d = Body("D");
    PhysicsStep();
    journal.clear();
    // The callback holds references to C and D and stays installed. It can't run again after D is
    // gone, because A has switched itself off and no longer steps.
    a.onSimulate = [&](RecordingBody& self) {
        c.SetEnabled(false);        // later in the same layer
        self.SetEnabled(false);     // itself
        Destroy(d.GetGameObject()); // later, destroyed at the end of the frame
    };
    PhysicsStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(b.simulated, 2) << "the body after the removed one is not skipped";
    EXPECT_EQ(c.simulated, 1);
    EXPECT_EQ(NimbEngine::Nimbbodys(), (std::vector<Nimbbody*>{&b}));
    EXPECT_EQ(NimbEngine::NimbbodyLayers()[0], (std::vector<Nimbbody*>{&b}));
    journal.clear();
    PhysicsStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
}

TEST_F(NimbbodyTest, ALayerChangeTakesEffectAfterTheStep) {
    RecordingBody& root = Body("Root");
    RecordingBody& body = Body("Body");
    PhysicsStep();
    body.onSimulate = [&](RecordingBody& self) {
        // The check limits the change to the second step. The body is then in layer 0 and being
        // stepped, which is the moment when moving it between the lists would disturb the loop.
        if (self.simulated == 2) self.ParentTo(&root);
    };
    PhysicsStep();
    EXPECT_EQ(body.moveToLayer, 1);
    EXPECT_EQ(body.currentLayer, 1) << "moved in AfterSimulate";
    EXPECT_EQ(Listed(body), 1);
    EXPECT_EQ(NimbEngine::NimbbodyLayers()[1], (std::vector<Nimbbody*>{&body}));
    EXPECT_EQ(root.childs.size(), 1u);
    // The parent's child list is updated immediately, but the body returns to layer 0 only with
    // the next step.
    body.ParentTo(nullptr);
    EXPECT_TRUE(root.childs.empty());
    PhysicsStep();
    EXPECT_EQ(body.currentLayer, 0);
}

TEST_F(NimbbodyTest, AParentLoopIsRefused) {
    RecordingBody& a = Body("A");
    RecordingBody& b = Body("B");
    b.ParentTo(&a);
    // Capturing starts after the valid link, so the two warnings come from the refused calls: A
    // under its own child, then A under itself. Neither call changes the existing link from B to
    // A.
    LogCapture log;
    a.ParentTo(&b);
    a.ParentTo(&a);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot become a child"), 2);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(b.moveToLayer, 1);
}

TEST_F(NimbbodyTest, AChildFollowsItsParentsMovement) {
    RecordingBody& platform = Body("Platform");
    RecordingBody& rider = Body("Rider");
    platform.GetTransform().SetPosition({0, 0, 0});
    rider.GetTransform().SetPosition({2, 1, 0});
    rider.ParentTo(&platform);
    // Runs before the callbacks are set, so both bodies are registered and the platform is in
    // layer 0 with the rider in layer 1. In the next step the platform has already moved when the
    // rider asks for its movement.
    PhysicsStep();
    platform.onSimulate = [](RecordingBody& self) {
        Transform& t = self.GetTransform();
        t.SetPositionAndRotation(t.Position() + Vec3(1, 0, 0),
                                 Math::AngleAxis(90, Vec3(0, 1, 0)) * t.Rotation());
    };
    rider.onSimulate = [](RecordingBody& self) {
        Vec3 p = self.GetTransform().Position();
        Quat q = self.GetTransform().Rotation();
        // Position and rotation are passed in and changed in place; the transform itself moves
        // only when the callback writes them back.
        self.ApplyMovementFromParent(p, q);
        self.GetTransform().SetPositionAndRotation(p, q);
    };
    PhysicsStep();
    // Turned a quarter about the platform's old centre (2, 1, 0) -> (0, 1, -2), then carried by +1 x.
    const Vec3 p = rider.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    // The same quarter turn takes the rider's forward from +z to +x, so x reads 1.
    const Vec3 forward = rider.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f) << "turned with the platform";
}

TEST_F(NimbbodyTest, DestroyWaitsItsDelayThenTheEndOfAStep) {
    RecordingBody& now = Body("Now");
    RecordingBody& later = Body("Later");
    PhysicsStep();
    const ObjectId nowId = now.GetGameObject().Id();
    const ObjectId laterId = later.GetGameObject().Id();
    now.Destroy(0);
    later.Destroy(0.5f);
    EXPECT_TRUE(now.destroy);
    PhysicsStep();
    EXPECT_EQ(Object::Resolve(nowId), nullptr);
    // With the step above this makes 21 steps, and 21 × 0.02 = 0.42 s is still short of the 0.5 s
    // delay.
    PhysicsStep(20);
    EXPECT_NE(Object::Resolve(laterId), nullptr) << "0.42 s in";
    later.SetEnabled(false); // switching it off does not cancel the destruction
    // Now 27 steps have passed, 0.54 s in all, so the delay has run out although the body was
    // disabled on the way.
    PhysicsStep(6);
    EXPECT_EQ(Object::Resolve(laterId), nullptr);
    EXPECT_TRUE(NimbEngine::Nimbbodys().empty());
}

TEST_F(NimbbodyTest, ASecondEngineDoesNotStepTheBodiesAgain) {
    RecordingBody& body = Body("Body");
    GameObject& second = Make("Second NimbEngine");
    // The second engine gets the same setting, so a lack of configuration can't be what keeps it
    // idle. Three steps must count 3 and not 6, and the first engine stays the instance.
    second.AddComponent<NimbEngine>().setting = engineComponent->setting;
    PhysicsStep(3);
    EXPECT_EQ(body.simulated, 3);
    EXPECT_EQ(NimbEngine::Instance(), engineComponent);
}

TEST_F(NimbbodyTest, TheRigidBodyFollowsTheBodyType) {
    GameObject& go = Make("Crate");
    go.SetActive(false);
    go.AddComponent<BoxCollider>();
    auto& rigid = go.AddComponent<Rigidbody>();
    rigid.SetUseGravity(false);
    auto& body = go.AddComponent<RecordingBody>();
    body.rigidbody = &rigid;
    body.bodyType = BodyTypes::Physic;
    // The collider, the rigid body and the type are all in place before activation, so the
    // kinematic state can be checked without a step.
    go.SetActive(true);
    EXPECT_FALSE(rigid.IsKinematic());
    PhysicsStep();
    EXPECT_EQ(body.currentLayer, 9);
    body.SetVelocity({0, 0, 5});
    // Five steps at 5 units per second cover at most 5 × 0.1 = 0.5, so more than 0.3 shows that
    // the physics world carried the crate.
    PhysicsStep(5);
    EXPECT_NEAR(body.Velocity().z, 5, 1e-3f);
    EXPECT_GT(go.GetTransform().Position().z, 0.3f) << "moved by the world";
    // The rigid body turns kinematic at once, while the move from layer 9 to layer 0 waits for the
    // step.
    body.SetKinematic();
    EXPECT_TRUE(rigid.IsKinematic());
    PhysicsStep();
    EXPECT_EQ(body.currentLayer, 0);
    // Without a rigid body the velocities read zero and writes go nowhere.
    RecordingBody& bare = Body("Bare");
    bare.SetVelocity({1, 2, 3});
    EXPECT_EQ(bare.Velocity(), Vec3(0));
    EXPECT_EQ(bare.AngularVelocity(), Vec3(0));
}

TEST_F(NimbbodyTest, EveryRunStartsWithoutBodies) {
    RecordingBody& body = Body("Body");
    PhysicsStep();
    EXPECT_TRUE(Registered(body));
    // The engine's lists are static and would otherwise carry over. The body belongs to the run
    // that ends here, so its reference is not used below.
    RestartEngine();
    EXPECT_TRUE(NimbEngine::Nimbbodys().empty());
    EXPECT_EQ(NimbEngine::PhysicLayer(), -1) << "no engine woke in this run yet";
}

} // namespace
