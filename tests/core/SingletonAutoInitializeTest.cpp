/*
 * Follows automatic singleton creation from the startup scan to the waking of the first scene.
 * Small registered types stand for a concrete service, an abstract one, a service of the second
 * family and settings objects loaded from resources. The fixture writes a scene and a resource
 * file whose type strings match those registrations. The order matters: the scan has to run before
 * the scene loads, because the probe component records what it sees while it wakes.
 */
#include "core/SingletonAutoInitialize.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/FrameLoop.h"
#include "core/SingletonAutoLoad.h"
#include "core/SingletonScriptableObject.h"
#include "core/StateMachineUpdater.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"

using namespace Platform;
namespace Brelk = BrelkTools::Core::DesignPatterns;
namespace Nimb = NimbKit::DesignPatterns;

namespace CoreTest {

class ToolService final : public Brelk::SingletonAutoInitialize<ToolService> {
    GRAVIK_OBJECT(ToolService, Brelk::SingletonAutoInitialize<ToolService>)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
// The registered name, including its Helpers part, becomes the name of the GameObject that the
// scan creates for the service.
GRAVIK_REGISTER(ToolService, "CoreTest.Helpers.ToolService")

class AbstractToolService : public Brelk::SingletonAutoInitialize<AbstractToolService> {
    GRAVIK_OBJECT(AbstractToolService, Brelk::SingletonAutoInitialize<AbstractToolService>)
public:
    // The pure virtual method makes the type impossible to construct, so the scan has to pass over
    // it although it is registered.
    virtual void Work() = 0;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(AbstractToolService, "CoreTest.Helpers.AbstractToolService")

class FrameworkService final : public Nimb::SingletonAutoLoad<FrameworkService> {
    GRAVIK_OBJECT(FrameworkService, Nimb::SingletonAutoLoad<FrameworkService>)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(FrameworkService, "CoreTest.FrameworkService")

class ScannedSettings : public Brelk::SingletonScriptableObject<ScannedSettings> {
    GRAVIK_OBJECT(ScannedSettings, Brelk::SingletonScriptableObject<ScannedSettings>)
public:
    int value = 0;
    template <class V> void Reflect(V& v) {
        Base::Reflect(v);
        // The key has to match the field in the resource file; that is how the 7 written by the
        // fixture reaches this member.
        v("value", value);
    }
};
GRAVIK_REGISTER(ScannedSettings, "CoreTest.ScannedSettings")
GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(ScannedSettings, "CoreTestScannedSettings")

// Inherits its base's resource name.
class DerivedSettings final : public ScannedSettings {
    GRAVIK_OBJECT(DerivedSettings, ScannedSettings)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
// The type has a registration but no resource declaration of its own, so the attribute lookup for
// it has to go through its base.
GRAVIK_REGISTER(DerivedSettings, "CoreTest.DerivedSettings")

class MissingSettings final : public Brelk::SingletonScriptableObject<MissingSettings> {
    GRAVIK_OBJECT(MissingSettings, Brelk::SingletonScriptableObject<MissingSettings>)
public:
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
// The fixture writes no resource under the name given for this type, which leaves its instance
// null after the scan.
GRAVIK_REGISTER(MissingSettings, "CoreTest.MissingSettings")
GRAVIK_SINGLETON_SCRIPTABLE_OBJECT(MissingSettings, "CoreTestNoSuchResource")

/// Records whether the auto-created services were there when a scene component woke.
class WakeProbe final : public Component {
    GRAVIK_OBJECT(WakeProbe, Component)
public:
    void Awake() override {
        // Instance() on this family returns null when nothing is registered instead of creating an
        // object, so asking here does not produce the service that the probe is looking for.
        sawToolService = ToolService::Instance() != nullptr;
        sawFrameworkService = FrameworkService::Instance() != nullptr;
    }
    bool sawToolService = false;
    bool sawFrameworkService = false;
    template <class V> void Reflect(V& v) { Base::Reflect(v); }
};
GRAVIK_REGISTER(WakeProbe, "CoreTest.WakeProbe")

namespace {

template <class T> int CountOf() {
    std::vector<T*> all;
    FindObjectsOfType(all, true);
    return static_cast<int>(all.size());
}

class StartupScanTest : public ContentTest {
protected:
    StartupScanTest() {
        // LoadScene finds this file by its stem, Probe. The component type string must equal the
        // name WakeProbe is registered under.
        WriteContent("scenes/Probe.scene.json",
                     R"({"objects": [{"name": "Probe", "components": [{"type": "CoreTest.WakeProbe"}]}]})");
        WriteContent("resources/CoreTestScannedSettings.json",
                     R"({"type": "CoreTest.ScannedSettings", "value": 7})");
        UseWrittenContent();
    }
};

template <class T> void ExpectOneServiceNamedAfterItsType(const char* fullName) {
    T* service = T::Instance();
    // A fatal assertion in a helper returns only from the helper. A missing service therefore
    // skips its own remaining checks, and the calling test goes on to the next service.
    ASSERT_NE(service, nullptr) << fullName;
    EXPECT_EQ(service->GetGameObject().Name(), fullName);
    // Living in the persistent scene is what keeps the service when ordinary scenes are replaced.
    EXPECT_EQ(service->GetGameObject().GetScene(), &Engine::Current().Scenes().PersistentScene());
    EXPECT_EQ(CountOf<T>(), 1) << fullName;
}

TEST_F(StartupScanTest, EveryConcreteServiceExistsOnceBeforeTheFirstSceneWakes) {
    EXPECT_EQ(ToolService::Instance(), nullptr) << "nothing exists before the scan";
    // The hooks run before the load because the probe's flags are set in Awake; with the order
    // reversed they would record that the services were missing.
    StartupHooks::RunAll(GetEngine());
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Probe"));

    ExpectOneServiceNamedAfterItsType<ToolService>("CoreTest.Helpers.ToolService");
    ExpectOneServiceNamedAfterItsType<FrameworkService>("CoreTest.FrameworkService");
    ExpectOneServiceNamedAfterItsType<NimbKit::FrameLoop>("NimbKit.FrameLoop");
    ExpectOneServiceNamedAfterItsType<Brelk::Helpers::StateMachineUpdater>(
        "BrelkTools.Core.DesignPatterns.Helpers.StateMachineUpdater");
    // Services are named after their types, so a lookup by that name shows that the abstract type
    // left no object behind.
    EXPECT_EQ(GetEngine().Find("CoreTest.Helpers.AbstractToolService"), nullptr);

    WakeProbe* probe = GetEngine().Find("Probe")->GetComponent<WakeProbe>();
    EXPECT_TRUE(probe->sawToolService);
    EXPECT_TRUE(probe->sawFrameworkService);

    Step();
    // A result of 0 means that the scan created nothing new; the count below confirms that the
    // service was not doubled.
    EXPECT_EQ(Brelk::SingletonAutoInitializeBase::RunStartupScan(), 0) << "a second scan keeps what exists";
    EXPECT_EQ(Nimb::SingletonAutoLoadBase::RunStartupScan(), 0);
    EXPECT_EQ(CountOf<ToolService>(), 1);
}

TEST_F(StartupScanTest, NewcomerOverwritesTheRegistry) {
    Brelk::SingletonAutoInitializeBase::RunStartupScan();
    // The pointer is kept because Instance() stops leading to this object once the newcomer
    // registers.
    ToolService* scanned = ToolService::Instance();
    ToolService& newcomer = Make("Extra").AddComponent<ToolService>();
    // Adding the component is enough to take over the registry, with no frame in between. The
    // older service stays alive but is no longer reachable through Instance().
    EXPECT_EQ(ToolService::Instance(), &newcomer);
    EXPECT_FALSE(scanned->IsDestroying()) << "auto-created services destroy nobody";
}

TEST_F(StartupScanTest, ScriptableSingletonsLoadTheirResourceOrStayEmpty) {
    LogCapture log;
    // Asking for the settings does not load them; the instance stays null until the scan has run.
    EXPECT_EQ(ScannedSettings::Instance(), nullptr);
    // ScannedSettings and DerivedSettings both name the one resource.
    EXPECT_EQ(Brelk::SingletonScriptableObjectBase::RunStartupScan(), 2);
    ASSERT_NE(ScannedSettings::Instance(), nullptr);
    // ScannedSettings itself is served here even though its derived type loads from the same
    // resource.
    EXPECT_EQ(ScannedSettings::Instance()->value, 7);
    EXPECT_EQ(MissingSettings::Instance(), nullptr);
    // The capture was opened before the scan, so the count covers everything logged while
    // MissingSettings was looked for.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "a missing resource is not an error";
    // The pointer is checked with a fatal assertion because the next statement dereferences it.
    ASSERT_NE(Brelk::SingletonScriptableObjectBase::AttributeOf(DerivedSettings::StaticType()), nullptr);
    EXPECT_EQ(Brelk::SingletonScriptableObjectBase::AttributeOf(DerivedSettings::StaticType())->filename,
              "CoreTestScannedSettings");
}

} // namespace
} // namespace CoreTest
