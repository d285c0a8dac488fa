/*
 * Steps a physics engine at 0.02 s and checks how characters run their abilities and modules, lend
 * their layer to extra colliders, and resize their capsule or sphere. The fixture creates the
 * engine, a test assembles an inactive character and sets its fields, and Begin() then activates
 * it and runs one step. Scripted abilities return the answers a test gives them and write their
 * starts and stops to a shared journal, which shows the order of events across abilities. The
 * resize tests place boxes around a character and watch whether its size changes, waits or is
 * refused.
 */
#include "physics/NimbCharacter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/NimbCharacterCapsule.h"
#include "physics/NimbCharacterSphere.h"
#include "physics/NimbEngine.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace NimbEngines::NimbCharacters;
using NimbEngines::NimbEngine;

namespace PhysicsTest {

/// An ability whose answers the test sets, writing down what happens to it.
class ScriptedAbility : public AbilityOf<NimbCharacter> {
    GRAVIK_OBJECT(ScriptedAbility, AbilityOf<NimbCharacter>)

public:
    // Points at the vector inside the running fixture, which sets it on construction and resets it
    // on destruction. Left set, it would dangle and the next note would write to freed memory.
    static inline std::vector<std::string>* journal = nullptr;
    bool canStart = true;
    bool canStop = true;
    Ref<Ability> blocks;   ///< refuses this one's start while active
    Ref<Ability> stopsOne; ///< stopped when this one starts
    // Added once per step and not scaled by time: three active steps at 0.1 move the character by
    // 0.3.
    Vec3 moveEachStep{0};
    int activeUpdates = 0;
    int inactiveUpdates = 0;
    int initialized = 0;

    void InitializeAbility() override { ++initialized; }
    void UpdateActiveAbility(float) override {
        ++activeUpdates;
        // Moves the transient position and leaves the transform alone; the character copies the
        // result to its transform later in the step.
        auto* c = Character();
        c->SetTransientPosition(c->TransientPosition() + moveEachStep);
    }
    void UpdateInactiveAbility(float) override { ++inactiveUpdates; }
    bool CanStartAbility() override { return canStart; }
    bool CanStopAbility() override { return canStop; }
    void OnStartAbility() override { Note("start"); }
    void OnStopAbility() override { Note("stop"); }
    // Compares addresses, so it concerns that one object and not others of the same type.
    bool ShouldBlockAbilityStart(Ability& other) override { return blocks.Get() == &other; }
    bool ShouldStopAbilityActivated(Ability& other) override { return stopsOne.Get() == &other; }
    // Passes on the base fields only. The scripted answers and counters are set directly on the
    // object and are not reflected.
    template <class V> void Reflect(V& v) { Base::Reflect(v); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(GetGameObject().Name() + " " + what);
    }
};
GRAVIK_REGISTER(ScriptedAbility, "PhysicsTest.ScriptedAbility")

class OtherAbility final : public ScriptedAbility {
    // Behaves just like its base. It gives the lookups by type a second type to tell apart, and
    // its name in the list decides when it is created.
    GRAVIK_OBJECT(OtherAbility, ScriptedAbility)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(OtherAbility, "PhysicsTest.OtherAbility")

class CountingModule final : public ModuleOf<NimbCharacter> {
    GRAVIK_OBJECT(CountingModule, ModuleOf<NimbEngines::NimbCharacters::NimbCharacter>)
public:
    int initialized = 0;
    int updates = 0;
    Vec3 seenPosition{0};
    void InitializeModule() override { ++initialized; }
    void UpdateModule(float) override {
        ++updates;
        // Reads the transform, not the transient position, so the value tells whether the pose had
        // already been written back when modules ran.
        seenPosition = NimbCharacter()->GetTransform().Position();
    }
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(CountingModule, "PhysicsTest.CountingModule")

} // namespace PhysicsTest

namespace {

using PhysicsTest::CountingModule;
using PhysicsTest::OtherAbility;
using PhysicsTest::ScriptedAbility;

constexpr float step = 0.02f;
constexpr int wallLayer = 3;
constexpr int characterLayer = 8;

class CharacterTest : public Testing::EngineTest {
protected:
    CharacterTest() {
        ScriptedAbility::journal = &journal;
        GameObject& go = Make("NimbEngine");
        // Inactive while the component is added, so that the setting is in place before activation
        // starts the engine component.
        go.SetActive(false);
        go.AddComponent<NimbEngine>().setting = Resources::Load<NimbEngines::Setting>("NimbEngineSetting");
        go.SetActive(true);
    }
    ~CharacterTest() override { ScriptedAbility::journal = nullptr; }

    // A character with abilities made by `build` (on child objects, named as asked), started.
    template <class C = NimbCharacter> C& Character(const std::vector<std::string>& names = {}) {
        GameObject& go = Make("Character");
        // Stays inactive on return, so a test can still change abilities, colliders and modules
        // before Begin() starts it.
        go.SetActive(false);
        go.SetLayer(characterLayer);
        C& c = go.AddComponent<C>();
        c.layerRangeType = NimbEngines::LayerRangeTypes::Character;
        // The character's own layer is in the mask on purpose: its own colliders are then
        // candidates for a hit, and leaving them out cannot be the work of the mask.
        c.collideLayerMask = LayerMask((1u << wallLayer) | (1u << characterLayer));
        // The position of a name becomes the index used by At(), and also the rank of the ability
        // within a process.
        for (const std::string& n : names) {
            GameObject& a = Make(n, &go.GetTransform());
            // rfind from position 0 succeeds only at the very start, so this is a prefix test:
            // "Other" makes an OtherAbility, while "A0" or "Walk" makes a ScriptedAbility.
            ScriptedAbility& ability =
                n.rfind("Other", 0) == 0 ? a.AddComponent<OtherAbility>() : a.AddComponent<ScriptedAbility>();
            c.abilities.emplace_back(&ability);
        }
        return c;
    }
    // The step initializes the character and already updates it once, so counters start at 1 after
    // this call. The journal is emptied, which hides starts made during that step.
    template <class C> void Begin(C& c) {
        c.GetGameObject().SetActive(true);
        Step(1, step);
        journal.clear();
    }
    // The cast is unchecked. It holds because Character() puts only ScriptedAbility objects and
    // their subclass into the list.
    ScriptedAbility& At(const NimbCharacter& c, std::size_t i) {
        return *static_cast<ScriptedAbility*>(c.abilities[i].Get());
    }
    // The position is the middle of the box and the size is its full extent: a box of height 1 at
    // y = 3.5 has its underside at 3.
    BoxCollider& Wall(const Vec3& at, const Vec3& size) {
        GameObject& go = Make("Wall");
        go.SetLayer(wallLayer);
        go.GetTransform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    std::vector<std::string> journal;
};

struct ProcessCase {
    const char* name;
    int activeIndex; ///< the ability of process 1 already active
    bool started;    ///< whether ability 1 (process 1) starts
};
class ProcessTest : public CharacterTest, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ProcessTest, AnEarlierAbilityOfTheProcessWins) {
    NimbCharacter& c = Character({"A0", "A1", "A2"});
    for (std::size_t i = 0; i < 3; ++i) {
        At(c, i).process = 1;
        // Manual on both sides, so that nothing but the calls below starts or stops an ability.
        At(c, i).startType = At(c, i).stopType = AbilityManagementTypes::Manual;
    }
    Begin(c);
    // With A0 active, A1 comes later in the list and is refused. With A2 active, A1 comes earlier,
    // so A2 is stopped to make room.
    ScriptedAbility& active = At(c, static_cast<std::size_t>(GetParam().activeIndex));
    ASSERT_TRUE(c.TryStartAbility(active));
    journal.clear();
    EXPECT_EQ(c.TryStartAbility(At(c, 1)), GetParam().started);
    if (GetParam().started) {
        EXPECT_EQ(journal, (std::vector<std::string>{"A2 stop", "A1 start"}))
            << "the later one is stopped first";
        EXPECT_EQ(c.GetActiveAbilityInProcess(1), &At(c, 1));
    } else {
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(c.GetActiveAbilityInProcess(1), &active);
    }
    // A process holds one active ability at a time, so the count is 1 whichever way the request
    // went.
    EXPECT_EQ(c.activeAbilityCount, 1);
    EXPECT_EQ(c.activeAbilities.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Processes, ProcessTest,
                         ::testing::Values(ProcessCase{"EarlierActiveRefuses", 0, false},
                                           ProcessCase{"LaterActiveIsStopped", 2, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CharacterTest, AutomaticAbilitiesStartAndStopThemselves) {
    NimbCharacter& c = Character({"Walk", "Manual"});
    ScriptedAbility& walk = At(c, 0);
    ScriptedAbility& manual = At(c, 1);
    manual.startType = manual.stopType = AbilityManagementTypes::Manual;
    walk.canStart = false;
    // Keeps the ability running through the next steps; an automatic ability stops as soon as it
    // is allowed to.
    walk.canStop = false;
    walk.moveEachStep = {0.1f, 0, 0};
    auto& module = c.GetGameObject().AddComponent<CountingModule>();
    c.modules.emplace_back(&module);
    Begin(c);
    EXPECT_EQ(walk.initialized, 1);
    EXPECT_EQ(module.initialized, 1);
    EXPECT_FALSE(walk.activated);
    EXPECT_EQ(walk.inactiveUpdates, 1);
    walk.canStart = true;
    Step(1, step);
    EXPECT_TRUE(walk.activated);
    EXPECT_EQ(walk.activeUpdates, 1) << "updated as active in the step it started";
    EXPECT_FALSE(manual.activated) << "a manual ability waits to be asked";
    EXPECT_EQ(manual.inactiveUpdates, 2);
    // These are the third and fourth steps. The ability started in the second, so it has moved
    // three times: 3 * 0.1 = 0.3.
    Step(2, step);
    EXPECT_NEAR(c.GetTransform().Position().x, 0.3f, 1e-5f) << "the transient pose is written back";
    EXPECT_NEAR(module.seenPosition.x, 0.3f, 1e-5f) << "modules run after the pose is written";
    walk.canStop = true;
    Step(1, step);
    EXPECT_FALSE(walk.activated);
    EXPECT_EQ(journal, (std::vector<std::string>{"Walk start", "Walk stop"}));
    // Both abilities have this type, and the lookup returns the first in the list even though it
    // is not active.
    EXPECT_EQ(c.GetAbility<ScriptedAbility>(), &walk);
    EXPECT_FALSE(c.AbilityIsActive<ScriptedAbility>());
    EXPECT_EQ(c.GetModule<CountingModule>(), &module);
    // One update for each step so far: 1 in Begin(), then 1, 2 and 1.
    EXPECT_EQ(module.updates, 5);
}

TEST_F(CharacterTest, BlockingStoppingAndForcing) {
    NimbCharacter& c = Character({"Guard", "Runner", "Other"});
    for (std::size_t i = 0; i < 3; ++i)
        At(c, i).startType = At(c, i).stopType = AbilityManagementTypes::Manual;
    ScriptedAbility& guard = At(c, 0);
    ScriptedAbility& runner = At(c, 1);
    ScriptedAbility& other = At(c, 2);
    // Takes effect although the start type is manual, so the guard is already running when the
    // first request comes.
    guard.abilityActiveAtStart = true;
    guard.blocks = &runner;
    other.stopsOne = &guard;
    Begin(c);
    EXPECT_TRUE(guard.activated) << "active at start";
    EXPECT_FALSE(c.TryStartAbility(runner)) << "blocked by the guard";
    EXPECT_FALSE(c.TryStartAbility(guard)) << "already active";
    // Set before the guard is stopped, so the next refusal of the runner can come only from its
    // own answer and no longer from the block.
    runner.canStart = false;
    EXPECT_TRUE(c.TryStartAbility(other));
    EXPECT_FALSE(guard.activated) << "stopped by the one starting";
    EXPECT_FALSE(c.TryStartAbility(runner));
    EXPECT_TRUE(c.TryStartAbility(runner, true)) << "forced past CanStartAbility";
    other.canStop = false;
    EXPECT_FALSE(c.TryStopAbility(other));
    EXPECT_TRUE(c.TryStopAbility(other, true));
    EXPECT_FALSE(c.TryStopAbility(other)) << "not active";
    // The guard was stopped by the other one and the other one by force, which leaves the runner.
    EXPECT_EQ(c.activeAbilityCount, 1);
    EXPECT_EQ(c.GetAbility<OtherAbility>(), &other) << "found by its exact type";
    EXPECT_TRUE(other.TryStartAbility()) << "the ability forwards to its character";
    EXPECT_TRUE(c.AbilityIsActive<OtherAbility>());
    // The name is that of the class, without the namespace it is registered under, and not that of
    // the object, which is "Other".
    EXPECT_EQ(other.name(), "OtherAbility");
}

TEST_F(CharacterTest, AnAbilityDestroyedWhileActiveLeavesTheActiveList) {
    NimbCharacter& c = Character({"Doomed", "Next"});
    Begin(c);
    ASSERT_TRUE(At(c, 0).activated);
    ASSERT_TRUE(At(c, 1).activated);
    Destroy(At(c, 0).GetGameObject());
    // Gives the engine time to carry out the destruction and the character time to drop the entry.
    Step(2, step);
    EXPECT_EQ(c.activeAbilityCount, 1);
    ASSERT_EQ(c.activeAbilities.size(), 1u);
    // The survivor is still found at index 1, so the list of abilities keeps its places while the
    // active list shrinks.
    EXPECT_EQ(c.activeAbilities[0].Get(), &At(c, 1));
}

TEST_F(CharacterTest, AnAbilityOfAnotherCharacterIsRefused) {
    NimbCharacter& a = Character({"Mine"});
    NimbCharacter& b = Character({"Theirs"});
    Begin(a);
    Begin(b);
    LogCapture log;
    // That ability is already running on its own character, so a plain refusal would not tell the
    // reason. The warning does.
    EXPECT_FALSE(a.TryStartAbility(At(b, 0)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not an ability of"), 1);
}

TEST_F(CharacterTest, AddingAnExtraColliderTwiceKeepsItsRealFormerLayer) {
    NimbCharacter& c = Character();
    c.characterLayer = characterLayer;
    Begin(c);
    BoxCollider& box = Wall({0, 0, 5}, Vec3(1));
    // A layer that neither walls nor characters use, so restoring it cannot be confused with a
    // default.
    box.GetGameObject().SetLayer(5);
    c.AddExtraCollider(box);
    // By now the collider is on the character's layer. Recording the layer again would store 8 as
    // the former one, and removal would then leave it at 8 instead of 5.
    c.AddExtraCollider(box);
    EXPECT_EQ(box.GetGameObject().Layer(), characterLayer);
    EXPECT_EQ(c.extraColliders.size(), 1u);
    EXPECT_TRUE(c.IsOwnCollider(&box));
    c.RemoveExtraCollider(box);
    EXPECT_EQ(box.GetGameObject().Layer(), 5);
    EXPECT_TRUE(c.extraColliders.empty());
    c.RemoveExtraCollider(box);
    EXPECT_EQ(box.GetGameObject().Layer(), 5) << "an unknown collider is left alone";
}

// The capsule and sphere characters: a resize waits while something is in the way.
class CapsuleTest : public CharacterTest {
protected:
    NimbCharacterCapsule& Capsule() {
        NimbCharacterCapsule& c = Character<NimbCharacterCapsule>();
        auto& capsule = c.GetGameObject().AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2);
        // With height 2 and its centre at y = 1, the capsule stands on the object's origin. The
        // resize tests rely on the foot staying there.
        capsule.SetCenter({0, 1, 0});
        c.capsuleCollider = &capsule;
        Begin(c);
        return c;
    }
};

TEST_F(CapsuleTest, AResizeIntoABlockedSpaceWaitsUntilItClears) {
    NimbCharacterCapsule& c = Capsule();
    BoxCollider& ceiling = Wall({0, 3.5f, 0}, {4, 1, 4}); // underside at 3
    // Growing from 2 to 4 over 0.2 s takes ten steps. The ceiling at 3 cuts it off halfway, so
    // five steps are enough to run into it.
    c.SetCapsuleHeight(4, 0.2f);
    Step(5, step);
    EXPECT_TRUE(c.inLerpCapsuleDimension);
    EXPECT_LT(c.CapsuleHeight(), 3.0f) << "grew only while there was room";
    EXPECT_GT(c.CapsuleHeight(), 2.0f);
    const float waiting = c.CapsuleHeight();
    Step(20, step);
    EXPECT_FLOAT_EQ(c.CapsuleHeight(), waiting) << "waits at its size";
    ceiling.GetGameObject().SetActive(false);
    // No new request is made: the pending resize goes on by itself once the ceiling is gone.
    Step(20, step);
    EXPECT_FALSE(c.inLerpCapsuleDimension);
    EXPECT_FLOAT_EQ(c.CapsuleHeight(), 4);
    EXPECT_FLOAT_EQ(c.CapsuleCollider()->Center().y, 2);
}

TEST_F(CapsuleTest, TheCentreFollowsTheClampedHeight) {
    NimbCharacterCapsule& c = Capsule();
    // A capsule of radius 0.5 cannot be lower than 1, so the requested 0.4 becomes 1. The centre
    // must then be 0.5; half of the request would be 0.2 and sink the foot below the origin.
    c.SetCapsuleDimensions(0.5f, 0.4f, 0);
    Step(1, step);
    EXPECT_FALSE(c.inLerpCapsuleDimension);
    EXPECT_FLOAT_EQ(c.CapsuleHeight(), 1.0f) << "never below twice the radius";
    EXPECT_FLOAT_EQ(c.CapsuleCollider()->Center().y, 0.5f) << "the centre of the capsule it really is";
}

TEST_F(CapsuleTest, ItsOwnCollidersNeverBlockItsResize) {
    NimbCharacterCapsule& c = Capsule();
    // An extra collider right where the capsule grows, on a layer the character collides with.
    GameObject& hat = Make("Hat", &c.GetTransform());
    hat.GetTransform().SetLocalPosition({0, 2.5f, 0});
    auto& hatBox = hat.AddComponent<BoxCollider>();
    // Has to be set before the collider is added, since that is the layer the collider receives.
    c.characterLayer = characterLayer;
    c.AddExtraCollider(hatBox);
    EXPECT_TRUE(c.CheckCapsuleDimensions(0.5f, 3));
    c.SetCapsuleDimensions(0.6f, 3, 0.1f);
    // 0.1 s is five steps; the sixth leaves room for rounding.
    Step(6, step);
    EXPECT_FALSE(c.inLerpCapsuleDimension);
    EXPECT_FLOAT_EQ(c.CapsuleRadius(), 0.6f);
}

TEST_F(CapsuleTest, TheRoomCheckRunsAlongWorldUpWhateverTheTilt) {
    NimbCharacterCapsule& c = Capsule();
    // Lying on its side: its own up is world +X. A ceiling above it in world up is in the way...
    c.GetTransform().SetRotation(Math::AngleAxis(-90, Vec3(0, 0, 1)));
    // The box spans y from 2 to 3, so a height of 3 runs into it and 1.9 ends just below.
    BoxCollider& ceiling = Wall({0, 2.5f, 0}, {1, 1, 1});
    EXPECT_FALSE(c.CheckCapsuleDimensions(0.5f, 3));
    EXPECT_TRUE(c.CheckCapsuleDimensions(0.5f, 1.9f));
    // ...a wall along its own up is not.
    ceiling.GetGameObject().SetActive(false);
    // Spans x from 2 to 3, where a height of 3 measured along the tilted axis would hit it.
    Wall({2.5f, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(c.CheckCapsuleDimensions(0.5f, 3));
}

TEST_F(CharacterTest, ASphereChecksItsRoomAlongWorldUpToo) {
    NimbCharacterSphere& c = Character<NimbCharacterSphere>();
    auto& sphere = c.GetGameObject().AddComponent<SphereCollider>();
    sphere.SetCenter({0, 0.5f, 0});
    c.sphereCollider = &sphere;
    Begin(c);
    c.GetTransform().SetRotation(Math::AngleAxis(180, Vec3(0, 0, 1)));
    Wall({0, 2.6f, 0}, {4, 1, 4}); // underside at 2.1
    // A radius of 1.2 needs 2.4 above the origin and meets the underside at 2.1, while 0.9 needs
    // only 1.8. Growing along its own up would lead away from the box.
    EXPECT_FALSE(c.CheckSphereDimensions(1.2f)) << "upside down, it still grows upwards";
    EXPECT_TRUE(c.CheckSphereDimensions(0.9f));
}

TEST_F(CapsuleTest, ASizeThatIsNoSizeIsRefused) {
    NimbCharacterCapsule& c = Capsule();
    LogCapture log;
    c.SetCapsuleDimensions(-1, 2, 0.1f);
    // NaN makes ordinary comparisons false, so a plain test for negative values would let it
    // through.
    c.SetCapsuleDimensions(0.5f, std::numeric_limits<float>::quiet_NaN(), 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "size kept"), 2);
    EXPECT_FALSE(c.inLerpCapsuleDimension);
    c.SetCapsuleRadius(0.25f, 0);
    Step(1, step);
    EXPECT_FLOAT_EQ(c.CapsuleRadius(), 0.25f);
    EXPECT_FLOAT_EQ(c.CapsuleHeight(), 2) << "the height takes its default";
}

TEST_F(CharacterTest, ASphereResizeWaitsForRoomToo) {
    NimbCharacterSphere& c = Character<NimbCharacterSphere>();
    auto& sphere = c.GetGameObject().AddComponent<SphereCollider>();
    sphere.SetCenter({0, 0.5f, 0});
    c.sphereCollider = &sphere;
    Begin(c);
    BoxCollider& wall = Wall({1.5f, 0.5f, 0}, {1, 4, 4}); // face at x = 1
    // The centre stays at x = 0 and the face is at 1, so the radius has to stop short of 1 on its
    // way to 1.5.
    c.SetSphereRadius(1.5f, 0.1f);
    Step(10, step);
    EXPECT_TRUE(c.inLerpSphereDimension);
    EXPECT_LT(c.SphereRadius(), 1.0f);
    wall.GetGameObject().SetActive(false);
    Step(10, step);
    EXPECT_FALSE(c.inLerpSphereDimension);
    EXPECT_FLOAT_EQ(c.SphereRadius(), 1.5f);
    // The centre rises with the radius, which keeps the lowest point of the sphere at the origin.
    EXPECT_FLOAT_EQ(sphere.Center().y, 1.5f);
    EXPECT_TRUE(c.CheckSphereDimensionsToDefault());
}

} // namespace
