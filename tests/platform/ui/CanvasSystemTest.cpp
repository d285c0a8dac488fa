/*
 * Feeds synthetic touches and mouse input to a running engine and compares what the canvas system
 * hits, sends and draws with fixed expectations. Hit tests ask Raycast directly through HitName.
 * Event tests mostly go through Finger, which feeds one touch phase and runs one frame, so the
 * expected lists follow frame order. PointerRecorder components append what they receive to the
 * shared Events list, which the fixture clears before a test body starts. Tests with several
 * gestures clear that list themselves in between.
 */
#include "platform/ui/CanvasSystem.h"

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace UiTests;

namespace UiTests {

// A function-local static, built on first use and shared by the recorders in the process. Its
// entries outlive the engine and the objects that wrote them, so it has to be cleared before a new
// sequence is compared.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

/// Records every pointer event it receives as "<object>.<Event>".
class PointerRecorder final : public Behaviour,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler,
                              public PointerEnterHandler,
                              public PointerExitHandler,
                              public BeginDragHandler,
                              public DragHandler,
                              public EndDragHandler {
    GRAVIK_OBJECT(PointerRecorder, Behaviour)

public:
    // The handlers ignore the event data: the tests compare which handler ran, on which object and
    // in what order, not positions.
    void OnPointerDown(const PointerEventData&) override { Record("Down"); }
    void OnPointerUp(const PointerEventData&) override { Record("Up"); }
    void OnPointerClick(const PointerEventData&) override { Record("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Record("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Record("Exit"); }
    void OnBeginDrag(const PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Record("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Record("EndDrag"); }
    template <class V> void Reflect(V& v) { Behaviour::Reflect(v); }

private:
    // Entries go by object name, so two recorders in one test need differently named objects to be
    // told apart.
    void Record(const char* what) { Events().push_back(GetGameObject().Name() + "." + what); }
};
GRAVIK_REGISTER(PointerRecorder, "UiTests.PointerRecorder")

/// Reads "is the finger over the interface" in its Update.
class OverReader final : public Behaviour {
    GRAVIK_OBJECT(OverReader, Behaviour)

public:
    void Update() override {
        // Runs during Update, so the answer is true in the frame of a touch only if the canvas
        // system has processed that touch earlier in the same frame.
        over.push_back(Engine::Current().Get<CanvasSystem>().IsPointerOverGameObject(0));
    }
    // One entry per Update, oldest first, so an index is a frame counted from the component's
    // first Update. Reflect does not visit it.
    std::vector<bool> over;
    template <class V> void Reflect(V& v) { Behaviour::Reflect(v); }
};
GRAVIK_REGISTER(OverReader, "UiTests.OverReader")

} // namespace UiTests

namespace {

class CanvasSystemTest : public Testing::EngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so clearing here keeps one test's
    // events out of the next.
    CanvasSystemTest() { Events().clear(); }
    CanvasSystem& Ui() { return GetEngine().Get<CanvasSystem>(); }
    InputSystem& In() { return GetEngine().Get<InputSystem>(); }
    // The hit is tested before Object() is used, because a miss has no object to name. Points are
    // in screen pixels with y growing upwards.
    std::string HitName(Vec2 p) {
        CanvasHit hit = Ui().Raycast(p);
        return hit ? hit.Object()->Name() : "none";
    }
    // One call is one frame: two phases fed through it can't share a frame. The id is the one the
    // input backend would report. OverReader asks about pointer 0 while touches arrive here with
    // id 1, so the two numberings differ.
    void Finger(TouchPhase phase, Vec2 p, std::int64_t id = 1) {
        In().FeedFinger(id, phase, p.x, p.y);
        Step();
    }
};

// The boxes are laid out so that each probe point separates one ordering rule from the others.
// Parent covers x 390 to 690 and y 810 to 1110, and the small boxes sit at or beyond its sides.
TEST_F(CanvasSystemTest, HitsFollowSortingOrderThenHierarchy) {
    Canvas& low = MakeCanvas("Low", 5);
    Canvas& high = MakeCanvas("High", 10);
    Canvas& highToo = MakeCanvas("HighToo", 10);
    MakeBox("InLow", low, {0, 0}, {400, 400});
    RectTransform& parent = MakeBox("Parent", high, {0, 0}, {300, 300});
    MakeBox("Child", parent, {100, 0}, {50, 50});
    MakeBox("FirstSibling", high, {-100, 0}, {50, 50});
    MakeBox("LaterInSameOrder", highToo, {-200, 0}, {50, 50});
    // Created after LaterInSameOrder and at the same place, but on the earlier canvas. Creation
    // order alone would put this one on top, so the probe at x 340 shows that canvas order is
    // compared first.
    MakeBox("BehindLater", high, {-200, 0}, {50, 50});
    // Centre is (540, 960).
    EXPECT_EQ(HitName({540, 960}), "Parent") << "higher sorting order wins though created later";
    EXPECT_EQ(HitName({640, 960}), "Child") << "a child is above its parent";
    EXPECT_EQ(HitName({440, 960}), "FirstSibling") << "created after Parent, drawn above it";
    EXPECT_EQ(HitName({340, 960}), "LaterInSameOrder")
        << "same order: the canvas later in hierarchy is on top";
    // 180 above the centre is outside Parent, which reaches 150, but inside InLow, which reaches
    // 200, so the hit falls through to the lower canvas.
    EXPECT_EQ(HitName({540, 1140}), "InLow");
    EXPECT_EQ(HitName({10, 10}), "none");
    // Raises the canvas from 5 to 20, above the two at 10. The next raycast has to see the new
    // order without a frame in between.
    low.SetSortingOrder(20);
    EXPECT_EQ(HitName({540, 960}), "InLow");
}

// The steps build on each other: what an earlier step made unhittable stays so until it is
// switched back, and that decides which object the next miss falls through to.
TEST_F(CanvasSystemTest, HitsSkipWhatCannotBeHitAndKeepTransparentTargets) {
    Canvas& canvas = MakeCanvas();
    RectTransform& below = MakeBox("Below", canvas, {0, 0}, {500, 500});
    RectTransform& clear = MakeBox("Clear", canvas, {0, 0}, {100, 100});
    clear.GetGameObject().GetComponent<Image>()->SetColor(Color::Clear());
    EXPECT_EQ(HitName({540, 960}), "Clear") << "a fully transparent target still hits by rectangle";
    // Clear stays out of the running from here on, so later misses land on Below.
    clear.GetGameObject().GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitName({540, 960}), "Below");

    RectTransform& group = MakeRect("Group", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    auto& cg = group.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& inGroup = MakeBox("InGroup", group, {0, 0}, {100, 100});
    EXPECT_EQ(HitName({540, 960}), "InGroup");
    cg.SetAlpha(0);
    EXPECT_EQ(HitName({540, 960}), "InGroup") << "alpha does not stop hits";
    cg.SetBlocksRaycasts(false);
    EXPECT_EQ(HitName({540, 960}), "Below") << "a group that does not block lets pointers through";
    auto& inner = inGroup.GetGameObject().AddComponent<CanvasGroup>();
    // InGroup's own group blocks by default. Ignoring parents ends the walk up the hierarchy
    // there, so the outer group's refusal no longer counts.
    inner.SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName({540, 960}), "InGroup") << "a group that ignores its parents blocks again";
    inGroup.GetGameObject().SetActive(false);
    EXPECT_EQ(HitName({540, 960}), "Below") << "inactive objects are skipped";
    // With Clear not a target and InGroup inactive, Below was the last candidate, so disabling it
    // leaves nothing to hit.
    below.GetGameObject().GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitName({540, 960}), "none") << "disabled graphics are skipped";

    // Order 100 and a 1000 by 1000 box would win at the centre if this canvas took part. Below is
    // enabled again so that the probe has something to fall through to.
    Canvas& deaf = MakeCanvas("NoRaycaster", 100);
    deaf.GetGameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    MakeBox("Unhittable", deaf, {0, 0}, {1000, 1000});
    below.GetGameObject().GetComponent<Image>()->SetEnabled(true);
    EXPECT_EQ(HitName({540, 960}), "Below") << "a canvas without a raycaster is not hit";
}

// The half axes are 100 and 50. At 95 to the right, 0.95² is about 0.90, below 1 and so inside.
// Going up 45 as well adds 0.9² = 0.81, giving about 1.71, which is outside although the rectangle
// still contains the point.
TEST_F(CanvasSystemTest, EllipseHitsInsideItsCurveOnly) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = Make("Dot", &canvas.GetTransform());
    go.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    go.AddComponent<Ellipse>();
    EXPECT_EQ(HitName({540 + 95, 960}), "Dot");
    EXPECT_EQ(HitName({540 + 95, 960 + 45}), "none") << "inside the rectangle, outside the ellipse";
}

TEST_F(CanvasSystemTest, TapOnAnElementSendsEnterDownUpClickExit) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeBox("Box", canvas, {0, 0}, {200, 200});
    box.GetGameObject().AddComponent<PointerRecorder>();
    Finger(TouchPhase::Began, {540, 960});
    // A slide of 10 pixels stays inside Box, which spans x 440 to 640, and starts no drag, so the
    // release still counts as a click.
    Finger(TouchPhase::Moved, {550, 960});
    Finger(TouchPhase::Ended, {550, 960});
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Box.Enter", "Box.Down", "Box.Up", "Box.Click", "Box.Exit"}));
}

// Three gestures share one engine and one drag threshold. They cover a drag released over its
// handler, a drag released away from it, and a canceled touch.
TEST_F(CanvasSystemTest, SlidingOffReleasesWithoutClickAndDraggingBubblesToTheHandler) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeBox("Panel", canvas, {0, 0}, {800, 800});
    panel.GetGameObject().AddComponent<PointerRecorder>();
    RectTransform& icon = MakeBox("Icon", panel, {0, 0}, {100, 100});
    // Measured from the press at x 540: 555 is 15 away and sends nothing, while 600 is 60 away and
    // sends BeginDrag and the first Drag in the same frame.
    GetEngine().Get<CanvasSystem>().SetDragThreshold(20);
    Finger(TouchPhase::Began, {540, 960});
    Finger(TouchPhase::Moved, {555, 960});
    Finger(TouchPhase::Moved, {600, 960});
    // Off Icon, which ends at x 590, but still on Panel, which ends at 940. Panel therefore gets
    // no Exit until the finger lifts.
    Finger(TouchPhase::Moved, {620, 960});
    Finger(TouchPhase::Ended, {620, 960});
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Panel.Enter", "Panel.Down", "Panel.BeginDrag", "Panel.Drag",
                                        "Panel.Drag", "Panel.Up", "Panel.EndDrag", "Panel.Exit"}))
        << "the icon has no handlers: its parent takes the events; a drag is no click";

    Events().clear();
    icon.GetGameObject().AddComponent<PointerRecorder>();
    // A disabled recorder must get nothing, otherwise Panel entries would mix with Icon's, since
    // Panel lies under the whole gesture.
    panel.GetGameObject().GetComponent<PointerRecorder>()->SetEnabled(false);
    Finger(TouchPhase::Began, {540, 960});
    // 240 above the centre is past Icon's edge at 50 and past the drag threshold. Hover is updated
    // before dragging, hence Exit before BeginDrag, yet the pressed object keeps receiving Drag,
    // Up and EndDrag.
    Finger(TouchPhase::Moved, {540, 1200});
    Finger(TouchPhase::Ended, {540, 1200});
    EXPECT_EQ(Events(), (std::vector<std::string>{"Icon.Enter", "Icon.Down", "Icon.Exit", "Icon.BeginDrag",
                                                  "Icon.Drag", "Icon.Up", "Icon.EndDrag"}))
        << "released away from the icon: no click";

    Events().clear();
    Finger(TouchPhase::Began, {540, 960});
    Finger(TouchPhase::Canceled, {540, 960});
    EXPECT_EQ(Events(), (std::vector<std::string>{"Icon.Enter", "Icon.Down", "Icon.Up", "Icon.Exit"}))
        << "a canceled touch does not click";
}

TEST_F(CanvasSystemTest, ButtonClicksTintsAndObeysGroups) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeBox("Button", canvas, {0, 0}, {200, 100});
    auto& button = box.GetGameObject().AddComponent<Button>();
    // Without a fade the tint reaches its target in the frame of the state change, so it can be
    // compared exactly after one step.
    button.Colors().fadeDuration = 0;
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Image& image = *box.GetGameObject().GetComponent<Image>();
    Finger(TouchPhase::Began, {540, 960});
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image.Tint(), button.Colors().pressedColor);
    Finger(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.Tint(), button.Colors().normalColor);

    // The group sits on the canvas object, above the button, so this also checks that the setting
    // reaches down the hierarchy.
    auto& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    // A frame with no touch: the Disabled state has to come from the group alone, not from a
    // press.
    Step();
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(image.Tint(), button.Colors().disabledColor);
    Finger(TouchPhase::Began, {540, 960});
    Finger(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 1) << "not interactable under the group";
    group.SetInteractable(true);
    // The roles are swapped: the group allows input and the button refuses it. Either refusal is
    // enough to stop the click.
    button.SetInteractable(false);
    Finger(TouchPhase::Began, {540, 960});
    Finger(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasSystemTest, OverInterfaceIsKnownBeforeUpdateAndMouseHovers) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeBox("Box", canvas, {0, 0}, {200, 200});
    box.GetGameObject().AddComponent<PointerRecorder>();
    auto& reader = Make("Reader").AddComponent<OverReader>();
    // Four frames follow, one per Finger call plus a bare Step, and give four readings. The first
    // is true because the touch is processed before Update runs; the others are off Box or after
    // the release.
    Finger(TouchPhase::Began, {540, 960});
    Finger(TouchPhase::Moved, {10, 10});
    Finger(TouchPhase::Ended, {10, 10});
    Step();
    EXPECT_EQ(reader.over, (std::vector<bool>{true, false, false, false}));
    // An id with no pointer behind it answers false.
    EXPECT_FALSE(Ui().IsPointerOverGameObject(99));

    Events().clear();
    In().SetMousePresent(true);
    In().FeedMouseMove(540, 960);
    Step();
    // Asked without an id, the query covers a mouse that merely hovers with no button held.
    EXPECT_TRUE(Ui().IsPointerOverGameObject());
    In().FeedMouseButton(0, true, 540, 960);
    Step();
    In().FeedMouseButton(0, false, 540, 960);
    Step();
    // Moving off Box is what ends the hover. Releasing the button does not, so Exit comes after
    // Click.
    In().FeedMouseMove(0, 0);
    Step();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Box.Enter", "Box.Down", "Box.Up", "Box.Click", "Box.Exit"}))
        << "the mouse hovers once; its button is finger 0";
}

// Top is created first but has the higher order, so its badge must come last. Bottom's items then
// follow the hierarchy, parent before child.
TEST_F(CanvasSystemTest, DrawListIsInOrderWithFinalAlphaAndSkipsWhatIsInvisible) {
    Canvas& top = MakeCanvas("Top", 2);
    Canvas& bottom = MakeCanvas("Bottom", 1);
    RectTransform& backdrop = MakeRect("Backdrop", bottom, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop.GetGameObject().GetComponent<Image>()->SetSprite("Curtain");
    auto& group = backdrop.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    GameObject& label = Make("Label", &backdrop.GetTransform());
    auto& text = label.AddComponent<Text>();
    text.SetText("X3");
    text.SetColor({1, 0, 0, 0.5f});
    // Alpha 0 keeps this box out of the list, which is why three items are expected. Raycasts
    // treat such a box differently and still hit it.
    MakeBox("Invisible", bottom, {0, 0}, {10, 10})
        .GetGameObject()
        .GetComponent<Image>()
        ->SetColor(Color::Clear());
    GameObject& badge = Make("Badge", &top.GetTransform());
    badge.AddComponent<RectTransform>();
    auto& ellipse = badge.AddComponent<Ellipse>();
    ellipse.SetFillColor({0.5f, 0.25f, 0.1f, 1});

    std::vector<CanvasDrawItem> items;
    Ui().BuildDrawList(items);
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, CanvasDrawKind::Image);
    EXPECT_EQ(items[0].sprite, "Curtain");
    EXPECT_EQ(items[0].color, (Color{1, 1, 1, 0.5f}));
    // Corner 2 is the upper right one; for a stretched image it is the far corner of the 1080 by
    // 1920 screen.
    EXPECT_EQ(items[0].corners[2], Vec3(1080, 1920, 0));
    EXPECT_EQ(items[1].kind, CanvasDrawKind::Text);
    EXPECT_EQ(items[1].text, "X3");
    EXPECT_EQ(items[1].color, (Color{1, 0, 0, 0.25f})) << "group alpha multiplies the text's own";
    EXPECT_EQ(items[2].kind, CanvasDrawKind::Shape);
    EXPECT_EQ(items[2].sortingOrder, 2);
    EXPECT_EQ(items[2].shape, ShapeKind::Ellipse);
    // Shape colours are rounded to 8 bits per channel: 0.25 * 255 = 63.75 becomes 64, so green
    // comes out as 64/255, about 0.251, rather than 0.25.
    EXPECT_EQ(items[2].fillColor, Shape::To8Bit({0.5f, 0.25f, 0.1f, 1}));
    EXPECT_NEAR(items[2].fillColor.g, 64.0f / 255.0f, 1e-6f);
    ASSERT_NE(items[2].points, nullptr);
    EXPECT_FALSE(items[2].points->empty());
}

TEST_F(CanvasSystemTest, TextIsMeasuredWithTheGameFont) {
    const Font& font = Font::Default();
    // The measurements below mean nothing without the font, so the test stops here and prints the
    // path it tried.
    ASSERT_TRUE(font.Loaded()) << font.Path();
    Text& text = Make("T").AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("WWW");
    float wide = text.PreferredWidth();
    text.SetText("iii");
    // Three letters in both cases, so the difference comes from glyph widths. A fixed-width
    // fallback would fail here.
    EXPECT_GT(wide, text.PreferredWidth() * 1.5f);
    EXPECT_NEAR(text.PreferredHeight(), font.LineHeight(40), 1e-4f);
    text.SetText("iii\nii");
    EXPECT_NEAR(text.PreferredHeight(), 2 * font.LineHeight(40), 1e-4f);
    // Empty text takes no room at all, not the height of one empty line.
    text.SetText("");
    EXPECT_EQ(text.PreferredSize(), Vec2(0, 0));
    std::size_t at = 0;
    // The two bytes carry the bits 0x03 and 0x29: (0x03 << 6) | 0x29 = 0xE9. The position is reset
    // before the second call so that it starts at the first byte again.
    EXPECT_EQ(Font::NextCodePoint("\xC3\xA9", at), U'\u00E9');
    at = 0;
    EXPECT_EQ(Font::NextCodePoint("\xC3", at), U'\uFFFD') << "a cut sequence";
}

} // namespace
