/*
 * Checks the life of scenes and the objects in them: loading from files, refusing bad ones,
 * copying objects, switching scenes between frames and searching the hierarchy. The fixture points
 * the engine at test content and clears the shared list from Calls(), to which Recorder components
 * add their callbacks, so a test can compare exactly what ran and in which order. Asynchronous
 * loads complete only when Step runs a frame, so those tests look at the state both before and
 * after each Step.
 */
#include <functional>

#include <gtest/gtest.h>

#include "Kinds.h"
#include "Recorder.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using EngineTests::AllKinds;
using EngineTests::Calls;

namespace {

/// Runs `call` in each Update.
class CallOnUpdate : public Behaviour {
    GRAVIK_OBJECT(CallOnUpdate, Behaviour)

public:
    // May be empty, in which case Update does nothing.
    std::function<void()> call;
    void Update() override {
        if (call) call();
    }
};
GRAVIK_REGISTER(CallOnUpdate, "EngineTests.CallOnUpdate")

class SceneTest : public Testing::EngineTest {
protected:
    // A new fixture object is built for each test, but the list behind Calls() is shared, so
    // entries from the test before have to go.
    SceneTest() {
        UseTestContent();
        Calls().clear();
    }
    SceneManager& Scenes() { return engine->Scenes(); }
};

TEST_F(SceneTest, FixtureSceneLoadsNestedObjectsPrefabsAndCrossReferences) {
    ASSERT_TRUE(Scenes().LoadScene("Fixture"));
    GameObject* world = engine->Find("World");
    ASSERT_NE(world, nullptr);
    Transform* marker = world->GetTransform().Find("Track/Marker");
    ASSERT_NE(marker, nullptr);
    // World rotated 90° about Y and moved to z=5; Track scaled 2: Marker's local
    // (1,0,0) lands at (0,0,3).
    Vec3 p = marker->Position();
    // Step by step: 1 scaled by 2 is 2, the turn moves it to z = -2, and 5 - 2 = 3.
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);

    GameObject* runner = engine->Find("Runner A");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Tag(), "Player");
    EXPECT_EQ(runner->Layer(), 3);
    std::vector<AllKinds*> kinds;
    runner->GetComponents(kinds);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0]->number, 42) << "instance override";
    EXPECT_EQ(kinds[0]->target.Get(), &marker->GetGameObject()) << "override points into the scene";
    // The two components name each other inside the prefab. In the scene each must point to its
    // neighbour in this instance, not to the template's component.
    EXPECT_EQ(kinds[0]->partner.Get(), kinds[1]) << "prefab-internal reference remapped to the instance";
    EXPECT_EQ(kinds[1]->partner.Get(), kinds[0]);
    ASSERT_EQ(kinds[0]->points.size(), 2u);
    EXPECT_EQ(kinds[0]->points[1]->GetGameObject().Name(), "Gun");
    EXPECT_FALSE(kinds[0]->points[1]->GetGameObject().ActiveSelf());
    EXPECT_NEAR(kinds[0]->palette->intensity, 2.5f, 1e-6f);

    GameObject* watcher = engine->Find("Watcher");
    auto* w = watcher->GetComponent<AllKinds>();
    EXPECT_EQ(w->target.Get(), runner);
    EXPECT_EQ(w->partner.Get(), kinds[0]) << "an object id fills a component field with its component";
    EXPECT_EQ(w->mood, EngineTests::Mood::Angry);
    // Bits 0 and 3 are set, so the value is 1 + 8 = 9.
    EXPECT_EQ(w->mask.value, (1u << 0) | (1u << 3));
    EXPECT_EQ(w->points.size(), 3u);

    // The inactive object has not woken; prefab templates are never found.
    EXPECT_TRUE(Calls().empty());
    std::vector<AllKinds*> all;
    engine->FindObjectsOfType(all);
    // Two on the runner and one on the watcher. A larger number would mean that the prefab's
    // template was found as well.
    EXPECT_EQ(all.size(), 3u);
    std::vector<EngineTests::Recorder*> dormant;
    // Passing true includes inactive objects, which is the only way to reach the one that has not
    // woken.
    engine->FindObjectsOfType(dormant, true);
    EXPECT_EQ(dormant.size(), 1u);
}

// A scene that must not load and the text its error must contain.
struct LoadError {
    const char* scene;
    const char* message;
};
class BadScene : public SceneTest, public ::testing::WithParamInterface<LoadError> {};

TEST_P(BadScene, FailsWithOneLineAndLeavesNothingBehind) {
    // Something has to be open first, so that the failed load has a scene it could damage.
    ASSERT_TRUE(Scenes().LoadScene("Extra"));
    std::size_t objectsBefore = engine->Objects().size();
    LogCapture log;
    EXPECT_FALSE(Scenes().LoadScene(GetParam().scene));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(GetParam().message), 1) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_NE(engine->Find("Extra A"), nullptr) << "the current scene stays loaded";
    // An equal count shows that objects built before the error was met are gone again.
    EXPECT_EQ(engine->Objects().size(), objectsBefore);
}

// Errors inside valid JSON give the path to the value, such as the second component of the first
// object. Malformed text has no such path and gives line and column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScene,
    ::testing::Values(LoadError{"BadType", "scenes/BadType.scene.json: /objects/0/components/1/type: "
                                           "unknown component type \"NoSuchComponent\""},
                      LoadError{"BadRef", "scenes/BadRef.scene.json: /objects/0/components/0/target: "
                                          "no object or component with id 99"},
                      LoadError{"Malformed", "scenes/Malformed.scene.json:2:18: malformed JSON"},
                      LoadError{"NoSuchScene", "no scene named \"NoSuchScene\""}));

TEST_F(SceneTest, InstantiateRemapsInnerReferencesKeepsOuterOnesAndWakesInsideTheCall) {
    GameObject& outside = Make("Outside");
    GameObject& original = Make("Original");
    GameObject& child = Make("Child", &original.GetTransform());
    auto& a = original.AddComponent<AllKinds>();
    auto& b = child.AddComponent<AllKinds>();
    child.AddComponent<EngineTests::Recorder>().label = "Copy";
    a.partner = &b;
    a.target = &outside;
    a.points = {&child.GetTransform(), &outside.GetTransform()};
    b.partner = &a;
    // Drops what the original's Recorder logged, so the list below comes from the copy alone.
    Calls().clear();

    GameObject& copy = Instantiate(original, nullptr, Vec3(10, 0, 0));
    // Checked before any Step, which shows that the copy woke inside Instantiate. Start is absent
    // because no frame has run yet.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Copy.Awake", "Copy.OnEnable"}));
    auto* ca = copy.GetComponent<AllKinds>();
    Transform* copyChild = copy.GetTransform().GetChild(0);
    auto* cb = copyChild->GetGameObject().GetComponent<AllKinds>();
    EXPECT_NE(ca, &a);
    EXPECT_EQ(ca->partner.Get(), cb);
    EXPECT_EQ(cb->partner.Get(), ca);
    // `outside` is not below the original, so the copy goes on sharing it.
    EXPECT_EQ(ca->target.Get(), &outside);
    EXPECT_EQ(ca->points[0].Get(), copyChild);
    EXPECT_EQ(ca->points[1].Get(), &outside.GetTransform());
    EXPECT_FLOAT_EQ(copy.GetTransform().Position().x, 10);

    // Given a component, Instantiate copies its whole object and returns the matching component of
    // the copy. `a` sits on the parent, outside what is copied here, so the reference to it stays.
    auto& cloned = Instantiate(b);
    EXPECT_EQ(cloned.GetGameObject().Name(), "Child");
    EXPECT_EQ(cloned.partner.Get(), &a) << "a copy of the child alone keeps its reference out";
}

// A single load asked for inside a frame (a click handler on an object of the scene it replaces)
// leaves the caller in place until the frame is over; the next frame starts in the new scene.
TEST_F(SceneTest, SingleLoadAskedDuringAFrameTakesEffectAtTheNextFrame) {
    ASSERT_TRUE(Scenes().LoadScene("Fixture"));
    // A Ref tests false once its object is destroyed, so it can still be asked after the scene has
    // gone. A plain pointer would dangle.
    Ref<GameObject> world(engine->Find("World"));
    ASSERT_TRUE(world);
    Scene* loaded = nullptr;
    int calls = 0;
    bool worldDuringFrame = false;
    // The asker belongs to the scene that goes.
    auto& hook = world->AddComponent<CallOnUpdate>();
    hook.call = [&] {
        // Update runs again if the object is still there in the next frame, and without this guard
        // it would ask for a second load.
        if (calls++ > 0) return;
        Scenes().LoadSceneAsync("Extra", [&](Scene* s) { loaded = s; });
        // Taken straight after the request, while the caller's own Update is still running.
        worldDuringFrame = static_cast<bool>(world);
    };
    Step();
    EXPECT_TRUE(worldDuringFrame);
    EXPECT_TRUE(world) << "the old scene went inside the frame that asked";
    // The frame that asked has ended and the callback has still not run. The next Step does the
    // load.
    EXPECT_EQ(loaded, nullptr);
    Step();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(&Scenes().ActiveScene(), loaded);
    EXPECT_FALSE(world);
    EXPECT_NE(engine->Find("Extra A"), nullptr);
}

TEST_F(SceneTest, ASingleLoadOfAMissingSceneKeepsTheScenesOpen) {
    ASSERT_TRUE(Scenes().LoadScene("Fixture"));
    LogCapture log;
    bool called = false;
    // Starts as a real scene, so a null afterwards proves that the callback was given null and not
    // merely that it was skipped.
    Scene* loaded = &Scenes().ActiveScene();
    Scenes().LoadSceneAsync("NoSuchScene", [&](Scene* s) {
        called = true;
        loaded = s;
    });
    Step();
    EXPECT_TRUE(called);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_NE(engine->Find("World"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(SceneTest, AdditiveLoadCompletesOnALaterFrameAndRootsCanMoveScenes) {
    ASSERT_TRUE(Scenes().LoadScene("Fixture"));
    Scene* loaded = nullptr;
    bool called = false;
    Scenes().LoadSceneAdditiveAsync("Extra", [&](Scene* s) {
        called = true;
        loaded = s;
    });
    // Asking alone neither calls back nor creates objects, even though the file is at hand.
    EXPECT_FALSE(called);
    EXPECT_EQ(engine->Find("Extra A"), nullptr);
    Step();
    ASSERT_TRUE(called);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RootCount(), 2);
    // Loaded at the start of the frame, so its objects already ran that frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ExtraA.Awake", "ExtraA.OnEnable", "ExtraA.Start",
                                                 "ExtraA.Update", "ExtraA.LateUpdate"}));

    GameObject* extraA = engine->Find("Extra A");
    Scene& main = Scenes().ActiveScene();
    // From here on "Extra A" belongs to the main scene, so unloading the added scene destroys
    // "Extra B" but not it.
    Scenes().MoveGameObjectToScene(*extraA, main);
    EXPECT_EQ(extraA->GetScene(), &main);
    Ref<GameObject> extraB(engine->Find("Extra B"));
    Scenes().UnloadScene(*loaded);
    EXPECT_FALSE(extraB);
    EXPECT_NE(engine->Find("Extra A"), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveSceneLoads) {
    ASSERT_TRUE(Scenes().LoadScene("Extra"));
    GameObject& keeper = Make("Keeper");
    // Only the parent is marked. The child has to survive because it hangs below it.
    Make("Child", &keeper.GetTransform());
    DontDestroyOnLoad(keeper);
    Ref<GameObject> extra(engine->Find("Extra B"));
    ASSERT_TRUE(Scenes().LoadScene("Fixture"));
    EXPECT_FALSE(extra);
    ASSERT_NE(engine->Find("Keeper"), nullptr);
    // A marked object moves to the persistent scene, which a single load leaves open.
    EXPECT_EQ(engine->Find("Keeper")->GetScene(), &Scenes().PersistentScene());
    EXPECT_NE(engine->Find("Child"), nullptr);
}

TEST_F(SceneTest, ComponentsInChildrenComeInHierarchyOrder) {
    GameObject& root = Make("R");
    GameObject& a = Make("A", &root.GetTransform());
    GameObject& a1 = Make("A1", &a.GetTransform());
    GameObject& b = Make("B", &root.GetTransform());
    // Components are added in a mixed order, so neither creation order nor the order of adding
    // could give the expected list by chance.
    for (GameObject* go : {&b, &a1, &root, &a}) go->AddComponent<AllKinds>().text = go->Name();
    // `b` is left out of the plain search and found once inactive objects are asked for, which
    // makes four.
    b.SetActive(false);
    std::vector<AllKinds*> found;
    root.GetComponentsInChildren(found);
    std::vector<std::string> names;
    for (auto* k : found) names.push_back(k->text);
    EXPECT_EQ(names, (std::vector<std::string>{"R", "A", "A1"}));
    found.clear();
    root.GetComponentsInChildren(found, true);
    EXPECT_EQ(found.size(), 4u);
    // The search upwards begins at the object itself, so it finds "A1" and not the parent's "A".
    EXPECT_EQ(a1.GetComponentInParent<AllKinds>()->text, "A1");
    // Being inactive does not take `b` out of its place: it is still the second child, at index 1.
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1);
}

} // namespace
