/*
 * Checks the helpers that act on cameras, layers, components, transforms, references, collisions,
 * textures, rects and outlines, each through small objects built in the test itself. Two
 * registered components serve as material: Tuned, whose field list changes with its state, and
 * Other, which has no fields of its own. Most engine tests follow one pattern: build objects, call
 * the helper, then compare the state and, for bad input, the number of errors a LogCapture caught.
 * Destruction that is not forced shows only after Step(). The outline tests at the end are pure
 * geometry and need no engine.
 */
#include "core/GameObjectX.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameObjectExtensions.h"
#include "core/StringExtensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"
#include "platform/physics/BoxCollider.h"
#include "platform/rig/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace CoreTest {

/// A component with a few fields of different kinds; with `asText`, its "count" field is a text
/// instead of a number (a type whose field list depends on its state).
class Tuned final : public Platform::Behaviour {
    GRAVIK_OBJECT(Tuned, Platform::Behaviour)

public:
    // The visitor gets either the number or the text under the same name "count", by the value of
    // asText at the moment it arrives there. Two Tuned objects can therefore disagree on the type
    // of that field.
    template <class V> void Reflect(V& v) {
        Platform::Behaviour::Reflect(v);
        v("speed", speed);
        v("label", label);
        v("points", points);
        v("asText", asText);
        if (asText)
            v("count", countText);
        else
            v("count", count);
    }
    float speed = 1;
    std::string label = "a";
    std::vector<int> points;
    bool asText = false;
    int count = 0;
    // Only one of count and countText is listed at a time; the other is invisible to whatever goes
    // through the fields.
    std::string countText;
};

// A second type, there to be refused as a partner for Tuned when fields are copied.
class Other final : public Platform::Behaviour {
    GRAVIK_OBJECT(Other, Platform::Behaviour)

public:
    template <class V> void Reflect(V& v) { Platform::Behaviour::Reflect(v); }
};

// The registered name is what GetClassRef must give back further down, so the two have to change
// together.
GRAVIK_REGISTER(Tuned, "CoreTest.Tuned")
GRAVIK_REGISTER(Other, "CoreTest.Other")

} // namespace CoreTest

namespace {

using namespace Platform;
using namespace BrelkTools::Core::Extensions;
using CoreTest::Other;
using CoreTest::Tuned;
using NimbKit::CameraExtensions;
using NimbKit::GameObjectExtensions;
using NimbKit::PhysicsExtensions;
using NimbKit::TypeExtensions;

class GameObjectXTest : public Testing::EngineTest {};

enum class Culling { Show, Hide, Toggle };
// One operation on one layer, with the whole mask before and after it, so that a change to any
// other bit fails as well.
struct CullingCase {
    const char* name;
    std::uint32_t before;
    Culling op;
    int layer;
    std::uint32_t after;
};

// Takes the parameter through WithParamInterface, since the engine fixture already brings the
// gtest Test base that TestWithParam would add a second time.
class CameraCullingTest : public GameObjectXTest, public ::testing::WithParamInterface<CullingCase> {};

TEST_P(CameraCullingTest, ChangesOneBitOfTheMask) {
    const CullingCase& c = GetParam();
    Camera& camera = Make("Camera").AddComponent<Camera>();
    camera.cullingMask = LayerMask(c.before);
    switch (c.op) {
    case Culling::Show:
        CameraX::LayerCullingShow(camera, c.layer);
        break;
    case Culling::Hide:
        CameraX::LayerCullingHide(camera, c.layer);
        break;
    case Culling::Toggle:
        CameraX::LayerCullingToggle(camera, c.layer);
        break;
    }
    EXPECT_EQ(camera.cullingMask.value, c.after);
    // The expected answer is read from the row's own `after` mask. The mask is unsigned, so layer
    // 31 shifts down to a plain 0 or 1.
    EXPECT_EQ(CameraX::LayerCullingIncludes(camera, c.layer), ((c.after >> c.layer) & 1u) != 0);
}

// Layer n is bit n: showing 4 turns 0x1 into 0x11, and toggling 2 in 0x5 takes away the 4 and
// leaves 0x1. Layer 31 covers the top bit, and the two "Keeps" rows check that showing or hiding
// twice is the same as once.
INSTANTIATE_TEST_SUITE_P(
    Masks, CameraCullingTest,
    ::testing::Values(CullingCase{"ShowAddsTheBit", 0x1u, Culling::Show, 4, 0x11u},
                      CullingCase{"ShowKeepsASetBit", 0x11u, Culling::Show, 4, 0x11u},
                      CullingCase{"HideClearsTheBit", 0xFFFFFFFFu, Culling::Hide, 31, 0x7FFFFFFFu},
                      CullingCase{"HideKeepsAClearBit", 0x1u, Culling::Hide, 3, 0x1u},
                      CullingCase{"ToggleSets", 0x0u, Culling::Toggle, 0, 0x1u},
                      CullingCase{"ToggleClears", 0x5u, Culling::Toggle, 2, 0x1u}),
    [](const ::testing::TestParamInfo<CullingCase>& row) { return std::string(row.param.name); });

TEST_F(GameObjectXTest, CameraCullingByLayerNameAndBadLayers) {
    // Gives the name a number, so that the calls by name below can be checked against bit 9.
    LayerNames::Set(9, "Crowd");
    Camera& camera = Make("Camera").AddComponent<Camera>();
    camera.cullingMask = LayerMask::Everything();
    CameraExtensions::LayerCullingHide(camera, "Crowd");
    EXPECT_FALSE(CameraExtensions::LayerCullingIncludes(camera, "Crowd"));
    EXPECT_EQ(camera.cullingMask.value, ~(1u << 9));
    // Turns bit 9 on again, so the mask is full once more before the bad layers are tried.
    CameraExtensions::LayerCullingToggle(camera, "Crowd");
    EXPECT_TRUE(CameraX::LayerCullingIncludes(camera, 9));

    LogCapture log;
    CameraX::LayerCullingHide(camera, "NoSuchLayer");
    CameraX::LayerCullingShow(camera, 32);
    CameraX::LayerCullingHide(camera, -1);
    EXPECT_EQ(camera.cullingMask.value, 0xFFFFFFFFu) << "bad layers change nothing";
    EXPECT_FALSE(CameraX::LayerCullingIncludes(camera, "NoSuchLayer"));
    // Two, because the hide and the question in the line above each report the unknown name.
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchLayer"), 2);
    // One for 32 and one for -1, the first numbers outside the range on either side.
    EXPECT_EQ(log.Count(LogLevel::Error, "outside 0..31"), 2);
}

TEST_F(GameObjectXTest, SetLayerReachesDescendantsOnlyWhenAsked) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root.GetTransform());
    GameObject& grandChild = Make("GrandChild", &child.GetTransform());
    // Without the third argument only the object itself changes; with true, the whole tree below
    // it does, down to the grandchild.
    GameObjectX::SetLayer(root, 5);
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(child.Layer(), 0);
    GameObjectExtensions::SetLayer(root, 7, true);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(child.Layer(), 7);
    EXPECT_EQ(grandChild.Layer(), 7);
    LogCapture log;
    GameObjectX::SetLayer(root, 40, true);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(grandChild.Layer(), 7);
    // One error for a tree of three objects: the bad number is refused once, and neither the root
    // nor its descendants change.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(GameObjectXTest, CopyComponentAddsOneOfTheSameTypeWithTheFields) {
    GameObject& from = Make("From");
    Tuned& source = from.AddComponent<Tuned>();
    source.speed = 3.5f;
    source.label = "copied";
    source.points = {1, 2, 3};
    source.count = 7;
    GameObject& to = Make("To");
    Tuned* copy = GameObjectX::CopyComponent(to, source);
    ASSERT_NE(copy, nullptr);
    // The returned pointer must be the component that now sits on the target, not a loose one.
    EXPECT_EQ(to.GetComponent<Tuned>(), copy);
    EXPECT_EQ(copy->speed, 3.5f);
    EXPECT_EQ(copy->label, "copied");
    EXPECT_EQ(copy->points, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->count, 7);
    // Changing the source afterwards shows whether the vector's contents were copied.
    source.points.push_back(4);
    EXPECT_EQ(copy->points.size(), 3u) << "a copy, not a share";
}

TEST_F(GameObjectXTest, CopyFieldsOfRefusesOtherTypesAndReportsFieldsThatCannotBeCopied) {
    GameObject& go = Make("Holder");
    Tuned& a = go.AddComponent<Tuned>();
    Tuned& b = go.AddComponent<Tuned>();
    Other& other = go.AddComponent<Other>();
    // The target comes first, the source second. Types that differ give null.
    EXPECT_EQ(ComponentX::CopyFieldsOf(other, a), nullptr);

    a.speed = 9;
    a.asText = false;
    a.count = 4;
    // Makes b list its text as "count" while a lists its number.
    b.asText = true;
    b.countText = "kept";
    // The target's "count" is a text, the source's a number: that one field cannot be copied.
    LogCapture log;
    // One field that fails does not fail the call: the target is still returned.
    EXPECT_EQ(ComponentX::CopyFieldsOf(b, a), &b);
    EXPECT_EQ(b.speed, 9) << "the other fields are copied";
    EXPECT_EQ(log.Count(LogLevel::Error, "GetCopyOf error"), 1);
    EXPECT_EQ(b.countText, "kept");
    // The source's 4 must not slip into the number that b was not listing.
    EXPECT_EQ(b.count, 0);
}

TEST_F(GameObjectXTest, CopyComponentOfATransformIsRefused) {
    GameObject& from = Make("From");
    GameObject& to = Make("To");
    LogCapture log;
    // The cast hands the transform over as a plain Component, so its real type can only be found
    // at run time.
    EXPECT_EQ(GameObjectX::CopyComponent(to, static_cast<const Component&>(from.GetTransform())), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // The target still has just the transform it was made with.
    EXPECT_EQ(to.Components().size(), 1u);
}

TEST_F(GameObjectXTest, FindClosestObjectsOfTypeTakesTheNearestActiveOneAndTheFirstOnTies) {
    // With no object of the type in the scene the answer is null.
    EXPECT_EQ(GameObjectX::FindClosestObjectsOfType<Tuned>(Vec3(0)), nullptr);
    GameObject& far = Make("Far");
    far.GetTransform().SetPosition({10, 0, 0});
    Tuned& farOne = far.AddComponent<Tuned>();
    GameObject& left = Make("Left");
    left.GetTransform().SetPosition({-2, 0, 0});
    Tuned& leftOne = left.AddComponent<Tuned>();
    GameObject& right = Make("Right");
    right.GetTransform().SetPosition({2, 0, 0});
    right.AddComponent<Tuned>();
    GameObject& hidden = Make("Hidden");
    hidden.AddComponent<Tuned>();
    // Must be passed over however near it is, because it is inactive.
    hidden.SetActive(false);
    // Left and Right are both 2 away; Left was made first and wins.
    EXPECT_EQ(GameObjectX::FindClosestObjectsOfType<Tuned>(Vec3(0)), &leftOne) << "ties go to the first";
    // From x = 9, Far is 1 away, Right 7 and Left 11.
    EXPECT_EQ(GameObjectX::FindClosestObjectsOfType<Tuned>(Vec3(9, 0, 0)), &farOne);
}

TEST_F(GameObjectXTest, OnlyChildrenAndTheirSafeDestruction) {
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root.GetTransform());
    GameObject& b = Make("B", &root.GetTransform());
    Tuned& bTuned = b.AddComponent<Tuned>();
    GameObject& c = Make("C", &root.GetTransform());
    // A grandchild with the same component, which must stay out of the list of direct children.
    Make("Deep", &b.GetTransform()).AddComponent<Tuned>();
    Tuned& cTuned = c.AddComponent<Tuned>();

    const std::vector<Transform*> children = TransformX::GetOnlyChildren(root.GetTransform());
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], &a.GetTransform());
    EXPECT_EQ(children[2], &c.GetTransform());
    EXPECT_EQ(TransformX::GetOnlyChildrenOfType<Tuned>(root.GetTransform()),
              (std::vector<Tuned*>{&bTuned, &cTuned}))
        << "direct children only";

    // Destroys the children that carry the component, not merely the component: B and C go, B's
    // child with it, and A stays.
    TransformX::SafeDestroyChildrenOfType<Tuned>(root.GetTransform());
    // The destruction waits for the end of the frame, so the count is right only after a step.
    Step();
    ASSERT_EQ(root.GetTransform().ChildCount(), 1);
    EXPECT_EQ(root.GetTransform().GetChild(0), &a.GetTransform());
    TransformX::SafeDestroyChildren(root.GetTransform());
    Step();
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);
}

TEST_F(GameObjectXTest, SafeDestroyReturnsAnEmptyReference) {
    GameObject& later = Make("Later");
    Ref<GameObject> kept(&later);
    // The returned reference is empty at once, though the object lives until the step; assigning
    // it back clears the caller's own reference.
    Ref<GameObject> cleared = ObjectX::SafeDestroy(&later);
    EXPECT_FALSE(cleared.Get());
    EXPECT_TRUE(kept.Get()) << "gone at the end of the frame";
    Step();
    EXPECT_FALSE(kept.Get());

    Ref<GameObject> now(&Make("Now"));
    // A second reference is needed to see the object go, since the first is overwritten by the
    // empty result.
    Ref<GameObject> alsoNow = now;
    now = ObjectX::SafeDestroy(now, true);
    EXPECT_FALSE(alsoNow.Get()) << "forced: gone at once";
    // Null is accepted and gives an empty reference; the cast tells the compiler which type is
    // meant.
    EXPECT_FALSE(ObjectX::SafeDestroy(static_cast<GameObject*>(nullptr)).Get());
}

TEST_F(GameObjectXTest, AverageNormalAndCenterOfACollision) {
    Collision none;
    // No contacts give zero vectors, not a division by zero.
    EXPECT_EQ(CollisionX::GetAverageNormal(none), Vec3(0));
    EXPECT_EQ(CollisionX::GetAverageCenter(none), Vec3(0));
    // Each contact is a point, then its normal. The normals add up to (1, 1, 0), which at length
    // one is 0.70711 on both axes; the points average to (1, 2, 0).
    Collision two{{ContactPoint{{0, 0, 0}, {0, 1, 0}}, ContactPoint{{2, 4, 0}, {1, 0, 0}}}};
    const Vec3 n = CollisionX::GetAverageNormal(two);
    EXPECT_NEAR(n.x, 0.70711f, 1e-4f);
    EXPECT_NEAR(n.y, 0.70711f, 1e-4f);
    EXPECT_EQ(CollisionX::GetAverageCenter(two), Vec3(1, 2, 0));
}

TEST_F(GameObjectXTest, ToTexture2DFillsTheSizeAndRefusesEmptySizes) {
    const Color orange(1, 0.5f, 0, 1);
    auto texture = ColorExtensions::ToTexture2D(orange, 4, 2);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels().size(), 8u);
    // The last pixel of the last row, to show that the fill reaches the end.
    EXPECT_EQ(texture->GetPixel(3, 1), orange);
    LogCapture log;
    // A size of zero and a negative one both give no texture and one error each.
    EXPECT_FALSE(ColorExtensions::ToTexture2D(orange, 0, 3));
    EXPECT_FALSE(ColorExtensions::ToTexture2D(orange, 3, -1));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(GameObjectXTest, RectTransformEdgesAreSetOneAtATime) {
    GameObject& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = Make("Panel", &canvas.GetTransform());
    RectTransform& rect = panel.AddComponent<RectTransform>();
    // Stretched first, so that the offsets below are distances from the parent's edges.
    rect.Stretch();
    RectTransformX::SetLeft(rect, 10);
    RectTransformX::SetBottom(rect, 20);
    RectTransformX::SetRight(rect, 30);
    RectTransformX::SetTop(rect, 40);
    EXPECT_EQ(rect.OffsetMin(), Vec2(10, 20));
    // Right and top are given as positive insets but are stored negative, since the maximum corner
    // moves inwards.
    EXPECT_EQ(rect.OffsetMax(), Vec2(-30, -40));
    RectTransformX::SetLeft(rect, 0);
    EXPECT_EQ(rect.OffsetMin(), Vec2(0, 20)) << "the bottom stays";
    EXPECT_EQ(rect.OffsetMax(), Vec2(-30, -40));
}

TEST_F(GameObjectXTest, GetClassRefNamesTheTypeAndItsModule) {
    EXPECT_EQ(TypeExtensions::GetClassRef(nullptr), "");
    const std::string ref = TypeExtensions::GetClassRef(&Tuned::StaticType());
    // The form is the registered name, a comma and a space, then the module, which must be a bare
    // name without a path.
    EXPECT_EQ(ref, "CoreTest.Tuned, " + TypeExtensions::ModuleName());
    EXPECT_FALSE(TypeExtensions::ModuleName().empty());
    EXPECT_EQ(TypeExtensions::ModuleName().find('/'), std::string::npos);
}

TEST_F(GameObjectXTest, CircularCastFindsThePostOnTheArc) {
    GameObject& post = Make("Post");
    // Half-way along the arc: 5 * cos 45° = 3.5355 on both x and z.
    post.GetTransform().SetPosition({3.5355f, 0, 3.5355f});
    BoxCollider& box = post.AddComponent<BoxCollider>();
    box.SetSize(Vec3(0.5f));
    RaycastHit hit;
    // Turning from +x about -y leads towards +z, where the post is; about +y, as in the next call,
    // the arc bends to -z and misses it.
    ASSERT_TRUE(PhysicsExtensions::CircularCast(Vec3(0), {0, -1, 0}, 5, {1, 0, 0}, 90, 8, hit));
    EXPECT_EQ(hit.GetCollider(), &box);
    EXPECT_FALSE(PhysicsExtensions::CircularCast(Vec3(0), {0, 1, 0}, 5, {1, 0, 0}, 90, 8, hit));
    // A miss must clear the hit, which still held the box from the call before.
    EXPECT_EQ(hit.GetCollider(), nullptr);
    // The same arc that found the post finds nothing with a count of 0.
    EXPECT_FALSE(PhysicsExtensions::CircularCast(Vec3(0), {0, -1, 0}, 5, {1, 0, 0}, 90, 0, hit));
}

} // namespace

namespace {

using NimbKit::PolygonExtensions;
using Platform::Vec2;

// Compares point by point, so the order and the starting point matter too. The ASSERT on the sizes
// returns before a shorter list could be read past its end.
void ExpectOutline(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "point " << i;
    }
}

struct OffsetRow {
    const char* name;
    std::vector<Vec2> square;
};

class OutlineOffsetTest : public ::testing::TestWithParam<OffsetRow> {};

TEST_P(OutlineOffsetTest, ASquareGrowsByTheOffsetOnEverySideWhateverItsWinding) {
    const std::vector<Vec2>& square = GetParam().square;
    const std::vector<Vec2> grown = PolygonExtensions::OffsetOutline(square, 0.5f);
    std::vector<Vec2> want;
    // Pushes each corner away from the origin by the signs of its coordinates, (1, 1) to (1.5,
    // 1.5). This holds only for squares centred on the origin.
    for (Vec2 p : square) want.push_back(p + Vec2(p.x > 0 ? 0.5f : -0.5f, p.y > 0 ? 0.5f : -0.5f));
    ExpectOutline(grown, want);
    // The negative offset must undo the positive one exactly, corner by corner.
    ExpectOutline(PolygonExtensions::OffsetOutline(grown, -0.5f), square);
}

// The same four corners walked both ways round; an offset that took its outward side from the
// walking direction alone would shrink one of them.
INSTANTIATE_TEST_SUITE_P(
    Windings, OutlineOffsetTest,
    ::testing::Values(OffsetRow{"CounterClockwise", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
                      OffsetRow{"Clockwise", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}),
    [](const ::testing::TestParamInfo<OffsetRow>& row) { return std::string(row.param.name); });

TEST(OutlineTest, OffsetLeavesDegenerateOutlinesAndLimitsSharpCorners) {
    const std::vector<Vec2> line{{0, 0}, {1, 0}, {2, 0}};
    // A straight line and a pair of points enclose no area, so they have no outside to grow to and
    // come back unchanged.
    ExpectOutline(PolygonExtensions::OffsetOutline(line, 1), line);
    ExpectOutline(PolygonExtensions::OffsetOutline({{0, 0}, {1, 0}}, 1), {{0, 0}, {1, 0}});
    // A needle: its tip moves no more than four times the offset.
    const std::vector<Vec2> needle{{0, 0}, {10, 0.2f}, {0, 0.4f}};
    const std::vector<Vec2> grown = PolygonExtensions::OffsetOutline(needle, 0.1f);
    // Without the limit this tip would move about 5: its half angle is about 0.02, and 0.1 / 0.02
    // = 5. The limit is 4 * 0.1 = 0.4, with a little room for rounding.
    EXPECT_LE(glm::length(grown[1] - needle[1]), 0.4f + 1e-5f);
    // Limited, but still moved outwards.
    EXPECT_GT(grown[1].x, needle[1].x);
}

TEST(OutlineTest, SimplifyDropsPointsWithinTheToleranceAndKeepsCorners) {
    // A square with a slightly bent middle point on each side.
    const std::vector<Vec2> bumpy{{0, 0}, {1, 0.01f}, {2, 0}, {2.01f, 1},
                                  {2, 2}, {1, 1.99f}, {0, 2}, {-0.01f, 1}};
    // The middle points lie 0.01 off their sides, inside the tolerance of 0.05 but outside the
    // 0.001 used next, which keeps all eight.
    ExpectOutline(PolygonExtensions::SimplifyOutline(bumpy, 0.05f), {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(PolygonExtensions::SimplifyOutline(bumpy, 0.001f).size(), bumpy.size()) << "below the bends";
    EXPECT_EQ(PolygonExtensions::SimplifyOutline(bumpy, 0).size(), bumpy.size());
    // However large the tolerance, an outline stays an outline.
    EXPECT_EQ(PolygonExtensions::SimplifyOutline(bumpy, 100).size(), 3u);
}

} // namespace
