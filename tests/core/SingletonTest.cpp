/*
 * Compares two singleton families through their visible lifecycle. In the tool family, Instance()
 * may create a missing object, and an attribute on the type decides about duplicates, scene loads
 * and what gets destroyed. In the framework family, Instance() only looks up, and the newest
 * component replaces the older one. Registration changes at once, but destroyed objects are
 * removed only when a frame runs, so the tests check the destroying flag first, then step, then
 * check that the object is gone.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/NimbSingleton.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"

using namespace Platform;
namespace Brelk = BrelkTools::Core::DesignPatterns;

namespace CoreTest {

// The concrete type is passed through to the singleton base, so each type keeps a registration of
// its own although they share this layer. The counter belongs to the object, which lets a test
// tell which of two instances had its hook run.
template <class T> class Counted : public Brelk::Singleton<T> {
public:
    void OnUninstantiate() override { ++uninstantiated; }
    int uninstantiated = 0;
};

class ToolManager final : public Counted<ToolManager> {
    GRAVIK_OBJECT(ToolManager, Counted<ToolManager>)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
// The same string serves as the component type in the scene files and as the name of the object
// that Instance() creates.
GRAVIK_REGISTER(ToolManager, "CoreTest.Menus.ToolManager")

// One type per attribute row: the attribute belongs to the type.
#define CORE_TEST_SINGLETON(Name, ...)                                                                       \
    class Name final : public Counted<Name> {                                                                \
        GRAVIK_OBJECT(Name, Counted<Name>)                                                                   \
    public:                                                                                                  \
        static constexpr Brelk::SingletonAttribute singletonAttribute{__VA_ARGS__};                          \
        template <class V> void Reflect(V& v) { Base::Reflect(v); }                                          \
    };                                                                                                       \
    GRAVIK_REGISTER(Name, "CoreTest." #Name)

using DDOL = Brelk::DontDestroyOnLoadMode;
using Multi = Brelk::MultipleInstanceMode;
using Auto = Brelk::AutoCreateMode;
using Kill = Brelk::DestroyMode;
// The arguments give, in order, survival of scene loads, the treatment of a second instance,
// whether Instance() may create, and whether the loser gives up its component or its whole object.
// QuitProbe passes none and so takes the defaults of the attribute.
CORE_TEST_SINGLETON(IgnoreGameObject, DDOL::Enable, Multi::Ignore, Auto::Enable, Kill::GameObject)
CORE_TEST_SINGLETON(ReplaceComponent, DDOL::Enable, Multi::Replace, Auto::Enable, Kill::Component)
CORE_TEST_SINGLETON(ReplaceGameObject, DDOL::Enable, Multi::Replace, Auto::Enable, Kill::GameObject)
CORE_TEST_SINGLETON(NoAutoCreate, DDOL::Enable, Multi::Ignore, Auto::Disable, Kill::Component)
CORE_TEST_SINGLETON(StaysInScene, DDOL::Disable, Multi::Ignore, Auto::Enable, Kill::Component)
CORE_TEST_SINGLETON(QuitProbe, )

class FrameworkManager final : public NimbKit::DesignPatterns::Singleton<FrameworkManager> {
    // This type derives from the framework family directly and carries no attribute; that family's
    // fixed behaviour applies.
    GRAVIK_OBJECT(FrameworkManager, NimbKit::DesignPatterns::Singleton<FrameworkManager>)
public:
    void OnInstantiate() override { ++instantiated; }
    void OnUninstantiate() override { ++uninstantiated; }
    int instantiated = 0;
    int uninstantiated = 0;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(FrameworkManager, "CoreTest.FrameworkManager")

namespace {

bool InPersistentScene(const Component& c) {
    return c.GetGameObject().GetScene() == &Engine::Current().Scenes().PersistentScene();
}

class SingletonTest : public ContentTest {
protected:
    // In TwoToolManagers the object A is listed before B, and the scene test relies on A's
    // component being the one that is kept. The Empty scene exists to replace whatever scene is
    // current.
    SingletonTest() {
        WriteContent("scenes/Empty.scene.json", R"({"objects": []})");
        WriteContent("scenes/TwoToolManagers.scene.json",
                     R"({"objects": [{"name": "A", "components": [{"type": "CoreTest.Menus.ToolManager"}]},
                                     {"name": "B", "components": [{"type": "CoreTest.Menus.ToolManager"}]}]})");
        WriteContent(
            "scenes/FrameworkManager.scene.json",
            R"({"objects": [{"name": "Second", "components": [{"type": "CoreTest.FrameworkManager"}]}]})");
        UseWrittenContent();
    }
};

TEST_F(SingletonTest, InstanceOfAbsentToolSingletonCreatesNamedObjectThatSurvivesSceneLoad) {
    ToolManager* created = ToolManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetGameObject().Name(), "CoreTest.Menus.ToolManager");
    EXPECT_EQ(ToolManager::Instance(), created);
    EXPECT_TRUE(InPersistentScene(*created));
    // Loading a scene and stepping once would remove anything bound to the previous scene; the
    // singleton stays because it was moved to the persistent one.
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Empty"));
    Step();
    EXPECT_EQ(ToolManager::Instance(), created);
    std::vector<ToolManager*> all;
    // Counting the live components shows that the later Instance() calls found the first object
    // and did not create another.
    FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SingletonTest, ToolSingletonsInOneSceneKeepOneAndTheDuplicateLosesOnlyItsComponent) {
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("TwoToolManagers"));
    GameObject* a = GetEngine().Find("A");
    GameObject* b = GetEngine().Find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ToolManager::Instance(), a->GetComponent<ToolManager>());
    // The duplicate is marked during the load but can still be fetched. GetComponent returns null
    // for it only after the next frame.
    EXPECT_TRUE(b->GetComponent<ToolManager>()->IsDestroying());
    Step();
    EXPECT_EQ(b->GetComponent<ToolManager>(), nullptr);
    EXPECT_FALSE(b->IsDestroying());
    // Removing the duplicate must not run the hook of the instance that stays.
    EXPECT_EQ(a->GetComponent<ToolManager>()->uninstantiated, 0);
}

struct DuplicateCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*run)(SingletonTest&);
};

// First wakes on object "First", then a second on object "Second"; checks who is left.
template <class T> void RunDuplicate(bool replace, bool wholeObject) {
    // The objects are made in a fixed order, since the attribute decides between the older and the
    // newer instance. With replace set, the older one loses; otherwise the newcomer does.
    GameObject& first = GameObject::Create("First");
    T& old = first.AddComponent<T>();
    GameObject& second = GameObject::Create("Second");
    T& newcomer = second.AddComponent<T>();
    T* loser = replace ? &old : &newcomer;
    T* winner = replace ? &newcomer : &old;
    EXPECT_EQ(T::Instance(), winner);
    EXPECT_TRUE(loser->IsDestroying());
    EXPECT_FALSE(winner->IsDestroying());
    // The flag is compared with wholeObject, so the check works both ways: the object must go when
    // the attribute says GameObject and must stay when it says Component.
    EXPECT_EQ(loser->GetGameObject().IsDestroying(), wholeObject);
    EXPECT_TRUE(InPersistentScene(*winner));
    Engine::Current().RunFrames(1);
    // Repeated after the frame because the loser has been torn down by then, and that must not
    // clear the winner's registration.
    EXPECT_EQ(T::Instance(), winner);
}

// SingletonTest is not a parameterised fixture, so the parameter interface is added beside it to
// keep the same content setup.
class SingletonDuplicateTest : public SingletonTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(SingletonDuplicateTest, SecondInstanceFollowsTheAttribute) {
    GetParam().run(*this);
}

// ToolManager declares no attribute of its own, so the first row checks the defaults: the newcomer
// loses its component and nothing else. The row names become part of the test names and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Attributes, SingletonDuplicateTest,
    ::testing::Values(DuplicateCase{"IgnoreComponent",
                                    [](SingletonTest&) { RunDuplicate<ToolManager>(false, false); }},
                      DuplicateCase{"IgnoreGameObject",
                                    [](SingletonTest&) { RunDuplicate<IgnoreGameObject>(false, true); }},
                      DuplicateCase{"ReplaceComponent",
                                    [](SingletonTest&) { RunDuplicate<ReplaceComponent>(true, false); }},
                      DuplicateCase{"ReplaceGameObject",
                                    [](SingletonTest&) { RunDuplicate<ReplaceGameObject>(true, true); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SingletonTest, AutoCreateDisabledCreatesOnlyWhenForced) {
    EXPECT_EQ(NoAutoCreate::Instance(), nullptr);
    // Looking the object up by name shows that the refused request did not leave an empty object
    // behind.
    EXPECT_EQ(GetEngine().Find("CoreTest.NoAutoCreate"), nullptr);
    GameObject& target = Make("Target");
    // An explicit Instantiate ignores the disabled automatic creation, and the object passed in
    // receives the component instead of a new one being made.
    NoAutoCreate* forced = NoAutoCreate::Instantiate(nullptr, &target);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(&forced->GetGameObject(), &target);
    EXPECT_EQ(NoAutoCreate::Instance(), forced);
}

TEST_F(SingletonTest, DontDestroyOnLoadDisabledStaysInItsScene) {
    StaysInScene* s = StaysInScene::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(InPersistentScene(*s));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Empty"));
    Step();
    // The check uses Find and not Instance(), because automatic creation is enabled for this type
    // and Instance() would make a new object.
    EXPECT_EQ(GetEngine().Find("CoreTest.StaysInScene"), nullptr);
}

TEST_F(SingletonTest, UninstantiateRemovesComponentOrObjectAndRunsHook) {
    ToolManager* first = ToolManager::Instance();
    // The object's address is saved while the component still exists, since the component cannot
    // be asked for it after the step.
    GameObject* firstObject = &first->GetGameObject();
    ToolManager::Uninstantiate(false);
    Step();
    EXPECT_EQ(firstObject->GetComponent<ToolManager>(), nullptr);
    EXPECT_FALSE(firstObject->IsDestroying());

    ToolManager* second = ToolManager::Instance();
    ASSERT_NE(second, nullptr);
    // The first object is still alive without its component, yet the next request makes a new
    // object and does not reuse it.
    EXPECT_NE(&second->GetGameObject(), firstObject);
    // The Ref tests false once its object has been destroyed, which a raw pointer could not show.
    Ref<GameObject> secondObject(second->GetGameObject());
    ToolManager::Uninstantiate(true);
    // This runs before the step, while the old component still occupies its memory, so a new
    // instance cannot happen to have the same address.
    EXPECT_EQ(ToolManager::Instance() == second, false) << "a destroyed instance is not live";
    Step();
    EXPECT_FALSE(secondObject);
}

TEST_F(SingletonTest, AfterQuitNothingIsCreatedAgain) {
    QuitProbe* probe = QuitProbe::Instance();
    ASSERT_NE(probe, nullptr);
    GetEngine().NotifyQuit();
    EXPECT_TRUE(QuitProbe::OnApplicationQuitSeen());
    // The existing instance has to go first; otherwise Instance() could return it and the refusal
    // to create would not be tested.
    Destroy(probe);
    Step();
    EXPECT_EQ(QuitProbe::Instance(), nullptr);
    // After quitting, even the explicit call is refused, unlike the case where only automatic
    // creation is disabled.
    EXPECT_EQ(QuitProbe::Instantiate(), nullptr);
    std::vector<QuitProbe*> all;
    FindObjectsOfType(all, true);
    EXPECT_TRUE(all.empty());
    // The quit state is static to the type and would outlast the engine unless a restart resets
    // it. After this call, probe must not be used.
    RestartEngine(content.Path());
    EXPECT_FALSE(QuitProbe::OnApplicationQuitSeen()) << "a new run starts fresh";
    EXPECT_NE(QuitProbe::Instance(), nullptr);
}

TEST_F(SingletonTest, FrameworkSingletonNeverCreatesAndNewestWins) {
    EXPECT_EQ(FrameworkManager::Instance(), nullptr);
    EXPECT_FALSE(FrameworkManager::IsInstantiated());
    EXPECT_EQ(GetEngine().Find("CoreTest.FrameworkManager"), nullptr);

    GameObject& firstObject = Make("First");
    FrameworkManager& first = firstObject.AddComponent<FrameworkManager>();
    EXPECT_EQ(FrameworkManager::Instance(), &first);
    // The hook has already run when AddComponent returns, without a frame in between.
    EXPECT_EQ(first.instantiated, 1);
    EXPECT_FALSE(InPersistentScene(first));

    // The additive load keeps the first object's scene, so the old and the new component meet. A
    // replacing load would remove the first one by itself and show nothing about the rule.
    Scene* second = GetEngine().Scenes().LoadSceneAdditive("FrameworkManager");
    ASSERT_NE(second, nullptr);
    FrameworkManager* newer = GetEngine().Find("Second")->GetComponent<FrameworkManager>();
    EXPECT_EQ(FrameworkManager::Instance(), newer);
    EXPECT_EQ(newer->instantiated, 1);
    EXPECT_TRUE(first.IsDestroying());
    EXPECT_FALSE(firstObject.IsDestroying()) << "only the old component goes";
    Step();
    EXPECT_EQ(FrameworkManager::Instance(), newer);
}

TEST_F(SingletonTest, FrameworkInstantiateAndUninstantiate) {
    FrameworkManager::Instantiate();
    FrameworkManager* made = FrameworkManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "CoreTest.FrameworkManager");
    FrameworkManager::Instantiate();
    std::vector<FrameworkManager*> all;
    FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u) << "a live instance blocks a second one";

    // The reference is taken while the object is alive, so the check after the step can tell that
    // the whole object went and not just the component.
    Ref<GameObject> object(made->GetGameObject());
    FrameworkManager::Uninstantiate();
    // Reading through made is valid here because removal waits for the frame; after the step below
    // it no longer is.
    EXPECT_EQ(made->uninstantiated, 1);
    EXPECT_FALSE(FrameworkManager::IsInstantiated());
    Step();
    EXPECT_FALSE(object);
    FrameworkManager::Uninstantiate(); // none registered: nothing happens

    // A fresh instance is needed because the earlier one was removed. It sits in an ordinary scene
    // and goes when that scene is replaced.
    FrameworkManager::Instantiate();
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Empty"));
    EXPECT_FALSE(FrameworkManager::IsInstantiated()) << "the framework family does not survive loads";
}

} // namespace
} // namespace CoreTest
