/*
 * Builds a small mixer of two channels from JSON and checks that a store finds its elements,
 * initialises them and carries their state over an engine restart. Saving runs from a channel's
 * live field through its small state struct into a JSON string, which the store writes next to the
 * channel's guid. Loading runs the same path backwards during Initialize, so the mixer must be
 * initialised before restored values can be read.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ElementSaveable.h"
#include "game/StoreSaveable.h"
#include "platform/engine/Files.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace BrelkTools::Core::DesignPatterns::Datastores;

namespace StoreTestTypes {

// The saved form of a channel, for example {"percent":40}.
struct Volume {
    int percent = 100;
    template <class V> void Reflect(V& v) { v("percent", percent); }
};

// A saveable element as the audio library uses them: its state is one small struct.
class Channel : public ElementSaveable<Volume> {
    GRAVIK_OBJECT(Channel, ElementSaveable<Volume>)

public:
    int percent = 100;
    bool sawSavedState = false;
    // Passes on the base's fields alone. The percent field is therefore not part of the asset's
    // JSON and travels through the two save methods below.
    template <class V> void Reflect(V& v) { ElementSaveable<Volume>::Reflect(v); }

protected:
    // An empty optional means nothing was stored for this channel, and percent then keeps its
    // current value. The flag lets a test tell that case from a restored value that happens to
    // equal the default.
    void FromElementSave(const std::optional<Volume>& saved) override {
        sawSavedState = saved.has_value();
        if (saved) percent = saved->percent;
    }
    Volume ToElementSave() const override { return Volume{percent}; }
};

class Mixer : public StoreSaveable<Channel> {
    GRAVIK_OBJECT(Mixer, StoreSaveable<Channel>)

public:
    template <class V> void Reflect(V& v) { StoreSaveable<Channel>::Reflect(v); }
};

GRAVIK_REGISTER(Channel, "StoreTestTypes.Channel")
GRAVIK_REGISTER(Mixer, "StoreTestTypes.Mixer")

} // namespace StoreTestTypes

namespace {

using StoreTestTypes::Channel;
using StoreTestTypes::Mixer;

class StoreTest : public Testing::EngineTest {
protected:
    // Adds the channels before the mixer, because the mixer's elements are paths that are looked
    // up in the asset database while its JSON is read. It must be called again after an engine
    // restart to fill the new database.
    Mixer& LoadMixer() {
        auto& db = GetEngine().Assets();
        auto addChannel = [&](const char* path, const char* json) {
            auto channel = std::make_unique<Channel>();
            std::string error;
            EXPECT_TRUE(FromJsonString(json, *channel, error)) << error;
            db.Add(path, std::move(channel));
        };
        addChannel("test/Music.json", R"({"guid":"guid-music","_name":"Music"})");
        addChannel("test/Effects.json", R"({"guid":"guid-effects","_name":"Effects"})");
        auto mixer = std::make_unique<Mixer>();
        std::string error;
        // Turns a path such as test/Music.json into the asset already stored under it.
        JsonReader::RefResolver resolve = [&](const Json& v, std::string&) {
            return db.Load(v.get<std::string>());
        };
        EXPECT_TRUE(
            FromJsonString(R"({"saveName":"MixerSave","elements":["test/Music.json","test/Effects.json"]})",
                           *mixer, error, "<mixer>", resolve))
            << error;
        return static_cast<Mixer&>(db.Add("test/Mixer.json", std::move(mixer)));
    }
};

TEST_F(StoreTest, ElementsAreFoundByExactGuidOrName) {
    Mixer& mixer = LoadMixer();
    ASSERT_EQ(mixer.Elements().size(), 2u);
    EXPECT_EQ(mixer.GetElementByGuid("guid-effects")->Name(), "Effects");
    EXPECT_EQ(mixer.GetElementByName("Music")->Guid(), "guid-music");
    // Names are matched with case, so music does not find Music.
    EXPECT_EQ(mixer.GetElementByName("music"), nullptr);
    EXPECT_EQ(mixer.GetElementByGuid(""), nullptr);
}

TEST_F(StoreTest, InitializeRunsWaitingCallbacksOnceAndLaterOnesAtOnce) {
    Mixer& mixer = LoadMixer();
    Channel& music = *mixer.GetElementByName("Music");
    std::vector<std::string> calls;
    music.AfterInitialization([&] { calls.push_back("early"); });
    // Registering before Initialize must not run the callback yet. It waits until the mixer's
    // Initialize reaches the channel.
    EXPECT_TRUE(calls.empty());
    mixer.Initialize();
    EXPECT_TRUE(music.Initialized());
    music.AfterInitialization([&] { calls.push_back("late"); });
    // A second Initialize must not run the early callback again, or the list would hold three
    // entries.
    music.Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(StoreTest, SaveableStoreKeepsElementStateAcrossRuns) {
    {
        // The inner scope ends this reference before the restart, so the old mixer cannot be used
        // by mistake afterwards.
        Mixer& mixer = LoadMixer();
        mixer.Initialize();
        EXPECT_FALSE(mixer.GetElementByName("Music")->sawSavedState);
        mixer.GetElementByName("Music")->percent = 40;
        ASSERT_TRUE(mixer.Save());
    }
    std::string text;
    ASSERT_TRUE(Files::ReadText(dataDir.File("MixerSave.save"), text));
    // Each value is JSON text held in a string, hence the escaped quotes. The Effects channel was
    // never touched and is still written, with its default of 100.
    EXPECT_EQ(text, R"({"datas":[{"guid":"guid-music","value":"{\"percent\":40}"},)"
                    R"({"guid":"guid-effects","value":"{\"percent\":100}"}]})");
    RestartEngine();
    Mixer& mixer = LoadMixer();
    mixer.Initialize();
    EXPECT_TRUE(mixer.GetElementByName("Music")->sawSavedState);
    EXPECT_EQ(mixer.GetElementByName("Music")->percent, 40);
    EXPECT_EQ(mixer.GetStoreSave()->GetData("guid-nobody"), "");
}

TEST(ElementTest, EveryNewElementGetsItsOwnGuid) {
    Channel a, b;
    // The usual text form of a UUID: 32 hex digits and four hyphens. Index 14 is the first digit
    // of the third group, which holds the version, and 4 marks a random one.
    EXPECT_EQ(a.Guid().size(), 36u);
    EXPECT_EQ(a.Guid()[14], '4');
    EXPECT_NE(a.Guid(), b.Guid());
    EXPECT_EQ(a.Name(), "Unnamed");
}

} // namespace
