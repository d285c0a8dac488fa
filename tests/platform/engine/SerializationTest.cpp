/*
 * Checks that component fields and nested structs survive a trip through JSON text, that malformed
 * input is refused with a located message, and that assets load from files. The field tests go
 * through ToJsonString and FromJsonString, while the number tests call ParseJson and the
 * converters directly. Object references need two callbacks from the fixture, one turning a
 * pointer into an index or asset path and one turning it back; both use the same `objects` list.
 * Failed reads are checked for what they report and for what they leave untouched.
 */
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
    // The lambda reads `objects` through `this` at call time, so a test may fill the list after
    // asking for the writer. An object outside the list is written as its asset path.
    JsonWriter::RefWriter WriteRef() {
        return [this](const Object* o) -> OrderedJson {
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (objects[i] == o) return static_cast<int>(i);
            return engine->Assets().PathOf(o);
        };
    }
    // Mirror of WriteRef: a JSON string is an asset path to load, anything else an index. The list
    // must keep its order between writing and reading, or references land on the wrong object.
    JsonReader::RefResolver ReadRef() {
        return [this](const Json& v, std::string& problem) -> Object* {
            if (v.is_string()) return engine->Assets().Load(v.get<std::string>());
            auto i = v.get<std::size_t>();
            // With three objects, index 3 is the first one refused; the text in `problem` tells
            // the reader why there is no object.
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
    // Fixes the indices before anything is written: `target` becomes 0, `partner` becomes 1 and
    // the one entry of `points` becomes 2.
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
    // Sets bits 0, 2 and 31; the top bit would be lost or turn negative if the mask passed through
    // a signed 32-bit value.
    src.mask = LayerMask(0x80000005u);
    src.target = &a;
    src.partner = &other;
    // The palette is not in `objects`, so this reference takes the asset path branch of both
    // callbacks.
    src.palette = engine->Assets().Load<EngineTests::Palette>("resources/Palette.json");
    src.numbers = {3, 1, 2};
    src.points = {&b.GetTransform()};
    src.nested = {5, "five", {0.5f, 1.5f}};
    src.nestedList = {{1, "a", {}}, {2, "b", {2}}};

    std::string text = ToJsonString(src, WriteRef());
    // A new component starts from its defaults, so the values found in it later must have come
    // from the text.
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
    // The text comparison is what covers `ratio`, the vectors, `tint` and `numbers`, which have no
    // check of their own below.
    EXPECT_EQ(withoutRotation(ToJsonString(dst, WriteRef())), withoutRotation(text));
    EXPECT_TRUE(dst.flag);
    EXPECT_EQ(dst.number, -12);
    EXPECT_EQ(dst.text, src.text);
    EXPECT_EQ(dst.mood, Mood::Sleepy);
    EXPECT_EQ(dst.mask, src.mask);
    // Compares where both rotations send the same vector, with a tolerance, because the trip
    // through Euler angles is not bit-exact.
    EXPECT_LT(glm::length(dst.rotation * Axis::forward - src.rotation * Axis::forward), 1e-4f);
    EXPECT_EQ(dst.target.Get(), &a);
    EXPECT_EQ(dst.partner.Get(), &other);
    EXPECT_EQ(dst.palette.Get(), src.palette.Get());
    EXPECT_EQ(dst.points.at(0).Get(), &b.GetTransform());
    EXPECT_EQ(dst.nested, src.nested);
    EXPECT_EQ(dst.nestedList, src.nestedList);
}

TEST_F(SerializationTest, WritesDeclaredOrderOnOneLineWithoutSpaces) {
    // The weight 1 must come out as 1.0, and the space inside the label must stay although none is
    // written between members.
    Nested n{3, "x y", {1}};
    EXPECT_EQ(ToJsonString(n), R"({"count":3,"label":"x y","weights":[1.0]})");
}

TEST_F(SerializationTest, UnknownMembersAreIgnoredAndMissingOnesKeepTheirValues) {
    Nested n{3, "keep", {}};
    std::string error;
    // `count` goes from 3 to 9, while `label` is absent from the text and has to keep "keep".
    ASSERT_TRUE(FromJsonString(R"({"count": 9, "unknown": [1, 2], "extra": {"a": 1}})", n, error));
    EXPECT_EQ(n.count, 9);
    EXPECT_EQ(n.label, "keep");
}

struct BadCase {
    const char* json;
    // A part of the message, not the whole; the test searches for it.
    const char* expected;
};
// WithParamInterface adds the parameter to a fixture that already has a base, so these cases still
// run with an engine.
class MalformedInput : public SerializationTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedInput, NamesFileAndLocationAndLeavesTargetUnchanged) {
    // The fields get values of their own first, so that both a partly applied read and a reset to
    // defaults would change the snapshot taken below.
    auto& target = Make().AddComponent<AllKinds>();
    target.number = 5;
    target.text = "before";
    target.numbers = {1};
    std::string before = ToJsonString(target);
    std::string error;
    EXPECT_FALSE(FromJsonString(GetParam().json, target, error, "data/thing.json", ReadRef()));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // rfind with position 0 can match at the start alone, so this means "begins with the file
    // name".
    EXPECT_EQ(error.rfind("data/thing.json", 0), 0u) << error;
    EXPECT_EQ(ToJsonString(target), before);
}

// Locations are JSON pointers with indices from zero: the third number is /numbers/2. Syntax
// errors give line and column instead, so the stray brace is at 2:10. In the first case `number`
// is valid and `text` is not, so the good value must not stick. Several numbers would look valid
// if cut to 32 bits: 4294967296 would become 0, and 8589934593 would become 1. 1e39 is a valid
// double beyond float range, while 1e400 overflows a double and already fails in the parser.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    ::testing::Values(
        BadCase{R"({"number": 1, "text": 5})", "/text: expected a string"},
        BadCase{R"({"number": "x"})", "/number: expected an integer"},
        BadCase{R"({"numbers": [1, 2, "three"]})", "/numbers/2: expected an integer"},
        BadCase{R"({"v3": [1, 2]})", "/v3: expected an array of 3 numbers"},
        BadCase{R"({"mood": "Furious"})", "/mood: unknown value \"Furious\""},
        BadCase{R"({"nestedList": [{"count": true}]})", "/nestedList/0/count: expected an integer"},
        BadCase{R"({"tint": "#12345"})", "/tint: expected a colour"},
        BadCase{R"({"mask": ["NoSuchLayer"]})", "/mask/0: expected a layer name"},
        BadCase{"{\"number\": 1,\n \"text\": }", "data/thing.json:2:10: malformed JSON"},
        BadCase{R"({"number": 2147483648})",
                "/number: expected an integer from -2147483648 to 2147483647, got 2147483648"},
        BadCase{R"({"numbers": [1, 1e300]})", "/numbers/1: expected an integer from"},
        BadCase{R"({"number": 0.5})", "/number: expected an integer from"},
        BadCase{R"({"ratio": 1e39})", "/ratio: expected a finite number within float range"},
        BadCase{R"({"v3": [1, 2, -1e39]})", "/v3/2: expected a finite number within float range"},
        BadCase{R"({"mood": 4294967296})", "/mood: expected an integer from"},
        BadCase{R"({"mask": 8589934593})", "/mask: layer mask out of 32 bits"},
        BadCase{R"({"mask": [4294967297]})", "/mask/0: expected a layer name"},
        BadCase{R"({"number": 1e400})", "data/thing.json: malformed JSON (number overflow"}));

// Whole numbers are read exactly or not at all, for every integer width a field may have.
struct IntegerCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* json;
    bool fitsInt;
    bool fitsInt64;
    bool fitsUint32;
    long long value; ///< when it fits an int64
};

class IntegerRange : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRange, ReadsExactlyOrRefuses) {
    const IntegerCase& c = GetParam();
    Json j;
    std::string error;
    // Each case is valid JSON, so a refusal can only come from JsonToInteger.
    ASSERT_TRUE(ParseJson(c.json, j, error, "number")) << error;
    // 7 is the value of no case, so a field still holding 7 was not written.
    int i = 7;
    long long l = 7;
    std::uint32_t u = 7;
    EXPECT_EQ(JsonToInteger(j, i), c.fitsInt);
    EXPECT_EQ(JsonToInteger(j, l), c.fitsInt64);
    EXPECT_EQ(JsonToInteger(j, u), c.fitsUint32);
    // For 2147483648 the int stays 7 while the other two fields take the value. Where nothing
    // fits, the `value` of the case is not looked at.
    EXPECT_EQ(i, c.fitsInt ? c.value : 7) << "an integer that does not fit leaves the field as it was";
    EXPECT_EQ(l, c.fitsInt64 ? c.value : 7);
    EXPECT_EQ(u, c.fitsUint32 ? static_cast<std::uint32_t>(c.value) : 7u);
}

// The cases sit on both sides of each limit. Floating notation counts when the value is whole:
// -3.0 is read as -3, and 3e9 fits 32 unsigned bits but not an int. TwoPow63 is one above the
// int64 maximum; that maximum itself rounds to 2^63 as a double, so a plain "not greater than"
// test on doubles would let it through.
INSTANTIATE_TEST_SUITE_P(
    Numbers, IntegerRange,
    ::testing::Values(IntegerCase{"Zero", "0", true, true, true, 0},
                      IntegerCase{"IntMax", "2147483647", true, true, true, 2147483647},
                      IntegerCase{"IntMin", "-2147483648", true, true, false, -2147483648LL},
                      IntegerCase{"IntMaxPlusOne", "2147483648", false, true, true, 2147483648LL},
                      IntegerCase{"IntMinMinusOne", "-2147483649", false, true, false, -2147483649LL},
                      IntegerCase{"Uint32PlusTwo", "4294967297", false, true, false, 4294967297LL},
                      IntegerCase{"Int64Max", "9223372036854775807", false, true, false,
                                  9223372036854775807LL},
                      IntegerCase{"Uint64Max", "18446744073709551615", false, false, false, 0},
                      IntegerCase{"WholeFloat", "-3.0", true, true, false, -3},
                      IntegerCase{"ThreeE9", "3e9", false, true, true, 3000000000LL},
                      IntegerCase{"OneE10", "1e10", false, true, false, 10000000000LL},
                      IntegerCase{"TwoPow63", "9223372036854775808.0", false, false, false, 0},
                      IntegerCase{"OneE300", "1e300", false, false, false, 0},
                      IntegerCase{"Fraction", "0.5", false, false, false, 0},
                      IntegerCase{"Text", "\"1\"", false, false, false, 0},
                      IntegerCase{"Boolean", "true", false, false, false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(JsonNumbers, FloatsMustBeFiniteAndInRange) {
    // True when the text parses and the number converts; a failure of either leaves `f` alone.
    auto read = [](const char* text, float& f) {
        Json j;
        std::string error;
        return ParseJson(text, j, error, "number") && JsonToFloat(j, f);
    };
    float f = 7;
    EXPECT_TRUE(read("3.4028234e38", f));
    EXPECT_FLOAT_EQ(f, 3.4028234e38f);
    EXPECT_TRUE(read("-12", f));
    EXPECT_EQ(f, -12.0f);
    // Put back to 7 so that the three refusals below can be seen to write nothing.
    f = 7;
    EXPECT_FALSE(read("1e39", f));
    EXPECT_FALSE(read("-1e39", f));
    EXPECT_FALSE(read("null", f));
    EXPECT_EQ(f, 7.0f);
    double d = 0;
    // Far beyond a float but fine for a double: the range check depends on the type of the target.
    Json big = 1e300;
    EXPECT_TRUE(JsonToFloat(big, d));
    EXPECT_EQ(d, 1e300);
}

TEST(JsonNumbers, ParseNeverThrows) {
    // Covers overflow at the top level and inside containers, a lone surrogate escape, an unclosed
    // object and empty text. An exception would fail the test, since nothing here catches it.
    for (const char* text : {"1e400", "-1e400", "[1e999999]", "{\"a\":1e400}", "\"\\ud800\"", "{", ""}) {
        Json j = 5;
        std::string error;
        EXPECT_FALSE(ParseJson(text, j, error, "f.json")) << text;
        EXPECT_EQ(error.rfind("f.json", 0), 0u) << error;
        EXPECT_EQ(j, Json(5)) << "unchanged";
    }
}

TEST_F(SerializationTest, DataAssetsLoadByResourceNameAndBadFilesFailOnce) {
    // The short name stands for resources/Palette.json: folder and extension are added by the
    // lookup.
    auto* palette = Resources::Load<EngineTests::Palette>("Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_FLOAT_EQ(palette->intensity, 2.5f);
    EXPECT_NEAR(palette->main.g, 0x66 / 255.0f, 1e-6f);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Palette"), palette) << "cached";

    LogCapture log;
    // Loaded twice on purpose: both calls give null, but the failure is remembered and logged
    // once.
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Broken"), nullptr);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "resources/Broken.json:"), 1);
    EXPECT_EQ(Resources::Load<EngineTests::Palette>("Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "resources/Missing.json"), 1);
    // Unlike Load, TryLoadObject says nothing in the log about a name it cannot find.
    EXPECT_EQ(Resources::TryLoadObject("AlsoMissing"), nullptr);
    EXPECT_EQ(log.Count("AlsoMissing"), 0);
}

// Files of a registered extension are made by their loader (here: a palette as bright as the
// file is long); empty files are refused.
const bool blobLoader = [] {
    // Runs while the program's globals are initialised, so the extension is known before the first
    // test starts.
    AssetDatabase::RegisterLoader(".blob",
                                  [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                      std::string text;
                                      // An unreadable file and an empty one end alike here, yet
                                      // the test below expects "cannot read the file" for a
                                      // missing one, so that message comes from the database and
                                      // not from this loader.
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
    // The loader sets no name; the asset gets it from the file name without folder and extension.
    EXPECT_EQ(seven->Name(), "Seven");
    EXPECT_EQ(engine->Assets().Load("blobs/Seven.blob"), seven) << "cached";

    LogCapture log;
    // The upper-case extension finds the ".blob" loader, while the logged path keeps the spelling
    // of the request.
    EXPECT_EQ(engine->Assets().Load("blobs/Empty.BLOB"), nullptr) << "extensions compare without case";
    EXPECT_EQ(engine->Assets().Load("blobs/Empty.BLOB"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "blobs/Empty.BLOB: empty blob"), 1);
    EXPECT_EQ(engine->Assets().Load("blobs/Missing.blob"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "blobs/Missing.blob: cannot read the file"), 1);
}

TEST_F(SerializationTest, CloneOfAnAssetIsAnIndependentCopy) {
    auto* palette = Resources::Load<EngineTests::Palette>("Palette");
    // The cached palette is shared by everyone who loads it, so changing the clone must not reach
    // it.
    auto copy = CloneObject(*palette);
    copy->intensity = 9;
    EXPECT_FLOAT_EQ(palette->intensity, 2.5f);
    EXPECT_EQ(copy->main, palette->main);
}

} // namespace
