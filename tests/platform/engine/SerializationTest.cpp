#include "platform/engine/Serialization.h"

#include <gtest/gtest.h>

#include "Kinds.h"
#include "platform/engine/Files.h"
#include "support/EngineFixture.h"

using namespace Platform;
using EngineTests::AllKinds;
using EngineTests::Mood;
using EngineTests::Nested;

namespace {

class SerializationTest : public Testing::EngineTest {
protected:
    SerializationTest() { UseTestContent(); }

    // References written as the index of the object in `objects`.
    std::vector<Object*> objects;
    JsonWriter::RefWriter WriteRef() {
        return [this](const Object* o) -> OrderedJson {
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (objects[i] == o) return static_cast<int>(i);
            return engine->Assets().PathOf(o);
        };
    }
    JsonReader::RefResolver ReadRef() {
        return [this](const Json& v, std::string& problem) -> Object* {
            if (v.is_string()) return engine->Assets().Load(v.get<std::string>());
            auto i = v.get<std::size_t>();
            if (i >= objects.size()) {
                problem = "bad index";
                return nullptr;
            }
            return objects[i];
        };
    }
};

TEST_F(SerializationTest, EveryFieldKindRoundTrips) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    auto& src = a.AddComponent<AllKinds>();
    auto& other = b.AddComponent<AllKinds>();
    objects = {&a, &other, &b.GetTransform()};
    src.flag = true;
    src.number = -12;
    src.ratio = 0.25f;
    src.text = "héllo \"quoted\"";
    src.v2 = {1, 2};
    src.v3 = {1, 2, 3};
    src.v4 = {1, 2, 3, 4};
    src.rotation = Math::Euler({10, 20, 30});
    src.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    src.mood = Mood::Sleepy;
    src.mask = LayerMask(0x80000005u);
    src.target = &a;
    src.partner = &other;
    src.palette = engine->Assets().Load<EngineTests::Palette>("resources/Palette.json");
    src.numbers = {3, 1, 2};
    src.points = {&b.GetTransform()};
    src.nested = {5, "five", {0.5f, 1.5f}};
    src.nestedList = {{1, "a", {}}, {2, "b", {2}}};

    std::string text = ToJsonString(src, WriteRef());
    auto& dst = Make("C").AddComponent<AllKinds>();
    std::string error;
    ASSERT_TRUE(FromJsonString(text, dst, error, "memory", ReadRef())) << error;
    // Everything but the rotation (Euler angles carry float noise) reads back to
    // the same text.
    auto withoutRotation = [](std::string json) {
        Json j = Json::parse(json);
        j.erase("rotation");
        return j.dump();
    };
    EXPECT_EQ(withoutRotation(ToJsonString(dst, WriteRef())), withoutRotation(text));
    EXPECT_TRUE(dst.flag);
    EXPECT_EQ(dst.number, -12);
    EXPECT_EQ(dst.text, src.text);
    EXPECT_EQ(dst.mood, Mood::Sleepy);
    EXPECT_EQ(dst.mask, src.mask);
    EXPECT_LT(glm::length(dst.rotation * Axis::forward - src.rotation * Axis::forward), 1e-4f);
    EXPECT_EQ(dst.target.Get(), &a);
    EXPECT_EQ(dst.partner.Get(), &other);
    EXPECT_EQ(dst.palette.Get(), src.palette.Get());
    EXPECT_EQ(dst.points.at(0).Get(), &b.GetTransform());
    EXPECT_EQ(dst.nested, src.nested);
    EXPECT_EQ(dst.nestedList, src.nestedList);
}

TEST_F(SerializationTest, WritesDeclaredOrderOnOneLineWithoutSpaces) {
    Nested n{3, "x y", {1}};
    EXPECT_EQ(ToJsonString(n), R"({"count":3,"label":"x y","weights":[1.0]})");
}

TEST_F(SerializationTest, UnknownMembersAreIgnoredAndMissingOnesKeepTheirValues) {
    Nested n{3, "keep", {}};
    std::string error;
    ASSERT_TRUE(FromJsonString(R"({"count": 9, "unknown": [1, 2], "extra": {"a": 1}})", n, error));
    EXPECT_EQ(n.count, 9);
    EXPECT_EQ(n.label, "keep");
}

struct BadCase {
    const char* json;
    const char* expected;
};
class MalformedInput : public SerializationTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedInput, NamesFileAndLocationAndLeavesTargetUnchanged) {
    auto& target = Make().AddComponent<AllKinds>();
    target.number = 5;
    target.text = "before";
    target.numbers = {1};
    std::string before = ToJsonString(target);
    std::string error;
    EXPECT_FALSE(FromJsonString(GetParam().json, target, error, "data/thing.json", ReadRef()));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(error.rfind("data/thing.json", 0), 0u) << error;
    EXPECT_EQ(ToJsonString(target), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    ::testing::Values(BadCase{R"({"number": 1, "text": 5})", "/text: expected a string"},
                      BadCase{R"({"number": "x"})", "/number: expected an integer"},
                      BadCase{R"({"numbers": [1, 2, "three"]})", "/numbers/2: expected an integer"},
                      BadCase{R"({"v3": [1, 2]})", "/v3: expected an array of 3 numbers"},
                      BadCase{R"({"mood": "Furious"})", "/mood: unknown value \"Furious\""},
                      BadCase{R"({"nestedList": [{"count": true}]})",
                              "/nestedList/0/count: expected an integer"},
                      BadCase{R"({"tint": "#12345"})", "/tint: expected a colour"},
                      BadCase{R"({"mask": ["NoSuchLayer"]})", "/mask/0: expected a layer name"},
                      BadCase{"{\"number\": 1,\n \"text\": }", "data/thing.json:2:10: malformed JSON"}));

TEST_F(SerializationTest, DataAssetsLoadByResourceNameAndBadFilesFailOnce) {
    auto* palette = Resources::Load<EngineTests::Palette>("Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_FLOAT_EQ(palette->intensity, 2.5f);
    EXPECT_NEAR(palette->main.g, 0x66 / 255.0f, 1e-6f);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Palette"), palette) << "cached";

    LogCapture log;
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Broken"), nullptr);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "resources/Broken.json:"), 1);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "resources/Missing.json"), 1);
    EXPECT_EQ(Resources::TryLoadObject("AlsoMissing"), nullptr);
    EXPECT_EQ(log.Count("AlsoMissing"), 0);
}

// Files of a registered extension are made by their loader (here: a palette as bright as the
// file is long); empty files are refused.
const bool blobLoader = [] {
    AssetDatabase::RegisterLoader(".blob",
                                  [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                      std::string text;
                                      if (!Files::ReadText(path, text) || text.empty()) {
                                          error = "empty blob";
                                          return nullptr;
                                      }
                                      auto palette = std::make_unique<EngineTests::Palette>();
                                      palette->intensity = static_cast<float>(text.size());
                                      return palette;
                                  });
    return true;
}();

TEST_F(SerializationTest, RegisteredLoadersMakeAssetsFromOtherFiles) {
    auto* seven = engine->Assets().Load<EngineTests::Palette>("blobs/Seven.blob");
    ASSERT_NE(seven, nullptr);
    EXPECT_FLOAT_EQ(seven->intensity, 7);
    EXPECT_EQ(seven->Name(), "Seven");
    EXPECT_EQ(engine->Assets().Load("blobs/Seven.blob"), seven) << "cached";

    LogCapture log;
    EXPECT_EQ(engine->Assets().Load("blobs/Empty.BLOB"), nullptr) << "extensions compare without case";
    EXPECT_EQ(engine->Assets().Load("blobs/Empty.BLOB"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "blobs/Empty.BLOB: empty blob"), 1);
    EXPECT_EQ(engine->Assets().Load("blobs/Missing.blob"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "blobs/Missing.blob: cannot read the file"), 1);
}

TEST_F(SerializationTest, CloneOfAnAssetIsAnIndependentCopy) {
    auto* palette = Resources::Load<EngineTests::Palette>("Palette");
    auto copy = CloneObject(*palette);
    copy->intensity = 9;
    EXPECT_FLOAT_EQ(palette->intensity, 2.5f);
    EXPECT_EQ(copy->main, palette->main);
}

} // namespace
