/*
 * Feeds one simulated finger to a virtual joystick on a 1080 by 1920 screen at 320 dpi and checks
 * the input, base position, knob position and skin that result. A test builds its stick through
 * the fixture, or builds a skin hierarchy by hand, then alternates finger events with frame steps
 * and reads the stick's state. The settings go in before the first frame, because that frame sets
 * the stick up. Raised inputs collect in one list shared by the sticks of a test, so a test that
 * counts them empties the list first.
 */
#include "input/VirtualJoystick.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/JoystickSkins.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace BrelkTools::VirtualJoysticks;
using Platform::TouchPhase;
using Platform::Vec2;

namespace {

// 320 dpi: 125.98 pixels per centimetre.
constexpr float cm = 320 / 2.54f;
// Kept well away from the (300, 300) where most touches begin, so a base that moved to the finger
// cannot be mistaken for one still at rest.
constexpr Vec2 rest{500, 800};

class VirtualJoystickTest : public Testing::EngineTest {
protected:
    // The screen size and dpi are set before a stick exists because its radius in pixels derives
    // from them. The touch handler stands on its own object and serves the sticks a test makes
    // later.
    VirtualJoystickTest() {
        GetEngine().ScreenData().Set(1080, 1920, 320);
        auto& handler = Make("Input").AddComponent<BrelkTools::TouchInput::TouchInputHandler>();
        handler.SetActive(true);
    }
    /// A joystick resting at `rest`, set up by `tune` before its first frame.
    VirtualJoystick& Joystick(JoystickTypes type, const std::function<void(VirtualJoystick&)>& tune = {}) {
        Platform::GameObject& go = Make("Joystick");
        go.GetTransform().SetPosition({rest.x, rest.y, 0});
        auto& joystick = go.AddComponent<VirtualJoystick>();
        joystick.SetJoystickType(type);
        // An empty std::function converts to false; calling it would throw, so the default
        // argument is skipped here.
        if (tune) tune(joystick);
        joystick.OnInput.Add([this](JoystickInput in) { inputs.push_back(in); });
        Step();
        return joystick;
    }
    /// One finger event, then two frames so every handler has seen it.
    void Finger(TouchPhase phase, Vec2 at) {
        // The finger id is fixed at 1, so a test has a single finger and must end one touch before
        // it begins the next.
        GetEngine().Get<Platform::InputSystem>().FeedFinger(1, phase, at.x, at.y);
        Step(2);
    }
    // Filled by the OnInput handlers of the sticks made through Joystick(). A held stick can add
    // an entry per frame, and Finger() alone runs two frames.
    std::vector<JoystickInput> inputs;
};

TEST_F(VirtualJoystickTest, InputIsTheOffsetInCentimetresOfRadius) {
    VirtualJoystick& j = Joystick(JoystickTypes::Default);
    EXPECT_NEAR(VirtualJoystick::PxPerCm(), 125.98f, 0.01f);
    EXPECT_EQ(j.StartPosition(), rest);
    Finger(TouchPhase::Began, {300, 300});
    EXPECT_EQ(j.StartPosition(), Vec2(300, 300)) << "a Default stick is placed under the finger";
    // 63 px divided by 125.98 px per centimetre is 0.5 cm, and with a radius of one centimetre
    // that reads as a deflection of 0.5.
    Finger(TouchPhase::Moved, {363, 300});
    EXPECT_NEAR(j.Input().x, 0.5f, 0.001f);
    EXPECT_NEAR(j.Input().y, 0, 1e-6f);
    EXPECT_NEAR(j.InputMagnitude(), 0.5f, 0.001f);
    ASSERT_FALSE(inputs.empty());
    EXPECT_NEAR(inputs.back().Magnitude, 0.5f, 0.001f);
    // A zero offset has no direction, so while the finger stays down the stick reports the last
    // deflection instead of dropping to zero.
    Finger(TouchPhase::Moved, {300, 300});
    EXPECT_NEAR(j.Input().x, 0.5f, 0.001f) << "back on the base keeps the last deflection";
    EXPECT_NEAR(j.InputMagnitude(), 0.5f, 0.001f);
    // The new offset of -63 px replaces the kept deflection entirely: x returns to 0 and does not
    // mix with the earlier 0.5.
    Finger(TouchPhase::Moved, {300, 237});
    EXPECT_NEAR(j.Input().y, -0.5f, 0.001f);
    EXPECT_NEAR(j.Input().x, 0, 1e-6f);
    // The finger lifts at the same point that kept 0.5 a moment ago, which shows that the release
    // clears the input, not the position.
    Finger(TouchPhase::Ended, {300, 300});
    EXPECT_FALSE(j.IsFingerOnScreen());
    EXPECT_EQ(j.Input(), Vec2(0));
    EXPECT_FALSE(j.InputIsMinValid());
}

TEST_F(VirtualJoystickTest, PulledFarADefaultStickHoldsTheRimAFollowStickDragsItsBase) {
    VirtualJoystick& held = Joystick(JoystickTypes::Default);
    Finger(TouchPhase::Began, {300, 300});
    // Three centimetres is about 378 px, three times the radius. The input is clamped to 1 and the
    // knob stops at x = 425.98 although the finger is at 677.95.
    Finger(TouchPhase::Moved, {300 + 3 * cm, 300});
    EXPECT_NEAR(held.Input().x, 1, 1e-5f);
    EXPECT_NEAR(held.CurrentPosition().x, 300 + cm, 0.01f) << "the knob stays on the rim";
    EXPECT_EQ(held.StartPosition(), Vec2(300, 300));
    Finger(TouchPhase::Ended, {300 + 3 * cm, 300});
    EXPECT_EQ(held.CurrentPosition(), held.StartPosition());
    // Both sticks would answer to the same finger, so the first is switched off before the second
    // is made.
    held.Deactivate();

    VirtualJoystick& follow = Joystick(JoystickTypes::Follow);
    Finger(TouchPhase::Began, {300, 300});
    Finger(TouchPhase::Moved, {300 + 3 * cm, 300});
    // The base needs frames to catch up. It should settle at about 551.95, which is 125.98 px
    // behind the finger, and the tolerance leaves one pixel for the last of the approach.
    Step(60);
    EXPECT_NEAR(follow.StartPosition().x, 300 + 2 * cm, 1.0f) << "the base ends one radius behind the finger";
    EXPECT_NEAR(follow.Input().x, 1, 1e-3f);
}

struct FixedRow {
    const char* name;
    float distanceCm;
    bool accepted;
};
class VirtualJoystickFixedTest : public VirtualJoystickTest,
                                 public ::testing::WithParamInterface<FixedRow> {};
TEST_P(VirtualJoystickFixedTest, OnlyTouchesNearTheRestPositionCount) {
    // The extra 0.5 cm widens the reach from the radius of one centimetre to 1.5 cm, so the rows
    // at 1.4 and 2 lie on either side of the limit.
    VirtualJoystick& j =
        Joystick(JoystickTypes::Fixed, [](VirtualJoystick& s) { s.fixedExtraRadius = 0.5f; });
    Finger(TouchPhase::Began, rest + Vec2(GetParam().distanceCm * cm, 0));
    EXPECT_EQ(j.IsFingerOnScreen(), GetParam().accepted);
    EXPECT_EQ(j.StartPosition(), rest) << "a Fixed base never moves";
}
// GoogleTest builds test names from these strings, which must be unique and free of dots and
// spaces; hence a word for 1.4.
INSTANTIATE_TEST_SUITE_P(Rows, VirtualJoystickFixedTest,
                         ::testing::Values(FixedRow{"TwoCentimetres", 2, false},
                                           FixedRow{"OnePointFour", 1.4f, true}),
                         [](const auto& row) { return std::string(row.param.name); });

struct DeadZoneRow {
    const char* name;
    DeadZoneTypes type;
    // Whether a stick that has already left the dead zone still counts as valid, and still raises
    // input, once the finger is back inside it.
    bool raisedBelow;
};
class VirtualJoystickDeadZoneTest : public VirtualJoystickTest,
                                    public ::testing::WithParamInterface<DeadZoneRow> {};
// The finger goes to 0.05, then 0.3, then 0.05 of the radius. The dead zone ends somewhere between
// the two values, so the first and last moves share a position and differ only in what came
// before.
TEST_P(VirtualJoystickDeadZoneTest, BackInsideTheDeadZone) {
    // The lambda captures nothing and can still read the row, because GetParam is a static member.
    VirtualJoystick& j =
        Joystick(JoystickTypes::Default, [](VirtualJoystick& s) { s.SetDeadZoneType(GetParam().type); });
    Finger(TouchPhase::Began, {300, 300});
    Finger(TouchPhase::Moved, {300 + 0.05f * cm, 300});
    EXPECT_EQ(j.InputIsMinValid(), GetParam().type == DeadZoneTypes::None) << "below the zone at first";
    Finger(TouchPhase::Moved, {300 + 0.3f * cm, 300});
    EXPECT_TRUE(j.InputIsMinValid());
    Finger(TouchPhase::Moved, {300 + 0.05f * cm, 300});
    // Cleared after the finger's own two frames, so the count covers exactly the three steps that
    // follow: three inputs when raised, none otherwise.
    inputs.clear();
    Step(3);
    EXPECT_EQ(j.InputIsMinValid(), GetParam().raisedBelow);
    EXPECT_EQ(inputs.size(), GetParam().raisedBelow ? 3u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Rows, VirtualJoystickDeadZoneTest,
                         ::testing::Values(DeadZoneRow{"First", DeadZoneTypes::First, true},
                                           DeadZoneRow{"Every", DeadZoneTypes::Every, false},
                                           DeadZoneRow{"None", DeadZoneTypes::None, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(VirtualJoystickTest, VerticalStickIgnoresSidewaysMovement) {
    VirtualJoystick& j = Joystick(JoystickTypes::Default,
                                  [](VirtualJoystick& s) { s.SetDirectionType(DirectionTypes::Vertical); });
    Finger(TouchPhase::Began, {300, 300});
    // A diagonal pull of 0.5 across and 0.25 up. The sideways part is dropped to exactly 0 and the
    // upward part keeps its own size, without being scaled up to the full pull.
    Finger(TouchPhase::Moved, {300 + 0.5f * cm, 300 + 0.25f * cm});
    EXPECT_EQ(j.Input().x, 0);
    EXPECT_NEAR(j.Input().y, 0.25f, 1e-3f);
}

TEST_F(VirtualJoystickTest, ResetStickReturnsToRestAndForcedActivationSubscribesOnce) {
    VirtualJoystick& j = Joystick(JoystickTypes::Reset);
    int taps = 0;
    j.OnTap.Add([&taps](JoystickTap) { ++taps; });
    // The stick already runs after its first frame, so these two calls come on top of an existing
    // subscription. Subscribing again would raise several inputs per frame.
    j.Activate(true);
    j.Activate(true);
    Step();
    Finger(TouchPhase::Began, {300, 300});
    Finger(TouchPhase::Moved, {300 + 0.5f * cm, 300});
    inputs.clear();
    Step();
    EXPECT_EQ(inputs.size(), 1u) << "one input per frame, whatever the activations";
    // The wait makes the first release too late to be a tap, so the single tap counted below comes
    // from the short touch at (400, 400).
    Step(10); // held past the tap limit
    Finger(TouchPhase::Ended, {300 + 0.5f * cm, 300});
    EXPECT_EQ(j.StartPosition(), rest);
    EXPECT_EQ(j.CurrentPosition(), rest);
    Finger(TouchPhase::Began, {400, 400});
    Finger(TouchPhase::Ended, {400, 400});
    EXPECT_EQ(taps, 1);
    j.Deactivate();
    Finger(TouchPhase::Began, {300, 300});
    EXPECT_FALSE(j.IsFingerOnScreen()) << "an inactive stick hears nothing";
}

TEST_F(VirtualJoystickTest, ZeroDpiFallsBackTo160) {
    // Set before the stick's first frame. Taken literally, 0 dpi would make a centimetre 0 px long
    // and leave the stick without a radius; 160 / 2.54 gives 62.992.
    GetEngine().ScreenData().dpi = 0;
    Joystick(JoystickTypes::Default);
    EXPECT_NEAR(VirtualJoystick::PxPerCm(), 62.992126f, 1e-4f);
}

TEST_F(VirtualJoystickTest, DefaultSkinSizesAndPlacesTheStick) {
    Platform::GameObject& go = Make("Joystick");
    // Placed away from the skin's root, so that the start position checked below can only have
    // come from the root.
    go.GetTransform().SetPosition({0, 0, 0});
    Platform::GameObject& skinObject = Make("Skin", &go.GetTransform());
    auto& group = skinObject.AddComponent<Platform::CanvasGroup>();
    auto& root = Make("Root", &skinObject.GetTransform()).AddComponent<Platform::RectTransform>();
    root.GetGameObject().GetTransform().SetPosition({rest.x, rest.y, 0});
    auto& center = Make("Center", &skinObject.GetTransform()).AddComponent<Platform::RectTransform>();
    auto& stick = Make("Stick", &skinObject.GetTransform()).AddComponent<Platform::RectTransform>();
    // Fitting a size to a scaled object means dividing by the scale, and a zero in x would break
    // that. The expected width equals the height, as if the scale were 1.
    center.GetGameObject().GetTransform().SetLocalScale({0, 1, 1});
    auto& skin = skinObject.AddComponent<Skins::Default>();
    skin.mainCanvasGroup = &group;
    skin.rootRectTransfrom = &root;
    skin.centerRectTransfrom = &center;
    skin.stickRectTransfrom = &stick;
    skin.SetLimitType(Skins::Default::LimitTypes::EdgeOut);
    // Opened before the joystick exists, so that it catches the warning raised while the skin is
    // sized in the first frame.
    Platform::LogCapture log;
    auto& joystick = go.AddComponent<VirtualJoystick>();
    Step();
    EXPECT_EQ(joystick.VirtualJoystickSkin(), &skin);
    EXPECT_EQ(log.CountLevel(Platform::LogLevel::Warning), 1)
        << "a zero scale is sized as 1, never divided by";
    // Base 2 cm = 252 px, knob 126 px; EdgeOut widens the base by the knob.
    EXPECT_EQ(center.SizeDelta(), Vec2(378, 378));
    EXPECT_EQ(stick.SizeDelta(), Vec2(126, 126));
    EXPECT_EQ(joystick.StartPosition(), rest) << "the rest position is the skin's root";
    EXPECT_EQ(group.Alpha(), 0) << "a Default stick shows only while touched";
    Finger(TouchPhase::Began, {300, 300});
    // An offset of 30 and 40 px is 50 px long, inside the 126 px radius, so the knob sits right
    // under the finger and not on the rim.
    Finger(TouchPhase::Moved, {330, 340});
    // The fade runs over several frames, so alpha is read only after it has had time to finish.
    Step(10);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    const Platform::Vec3 knob = stick.GetGameObject().GetTransform().Position();
    EXPECT_NEAR(knob.x, 330, 0.01f);
    EXPECT_NEAR(knob.y, 340, 0.01f);
    Finger(TouchPhase::Ended, {330, 340});
    Step(10);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

// Both looks size the ring from the movement radius (2 cm = 252 px at 320 dpi) and the knob as
// half of it; the Default look's limit type moves the ring's edge by the knob.
struct SkinSizeCase {
    const char* name;
    bool stretchy;
    // Applied to the Default look only; the Stretchy row carries a value that is not used.
    Skins::Default::LimitTypes limit;
    float ring;
    float knob;
};

class SkinSizeTest : public VirtualJoystickTest, public ::testing::WithParamInterface<SkinSizeCase> {};

TEST_P(SkinSizeTest, ActivationSizesRingAndKnob) {
    const SkinSizeCase& c = GetParam();
    Platform::GameObject& go = Make("Joystick");
    Platform::GameObject& skinObject = Make("Skin", &go.GetTransform());
    auto& group = skinObject.AddComponent<Platform::CanvasGroup>();
    auto& center = Make("Center", &skinObject.GetTransform()).AddComponent<Platform::RectTransform>();
    auto& stick = Make("Stick", &skinObject.GetTransform()).AddComponent<Platform::RectTransform>();
    // The fields shared by both looks are set through the base type. The limit type exists on the
    // Default look alone, so it is set before the concrete type is lost.
    Skins::KnobSkin* skin = nullptr;
    if (c.stretchy) {
        skin = &skinObject.AddComponent<Skins::Stretchy>();
    } else {
        auto& look = skinObject.AddComponent<Skins::Default>();
        look.SetLimitType(c.limit);
        skin = &look;
    }
    skin->mainCanvasGroup = &group;
    skin->centerRectTransfrom = &center;
    skin->stickRectTransfrom = &stick;
    auto& joystick = go.AddComponent<VirtualJoystick>();
    Step();
    EXPECT_EQ(joystick.VirtualJoystickSkin(), skin);
    EXPECT_EQ(center.SizeDelta(), Vec2(c.ring, c.ring));
    EXPECT_EQ(stick.SizeDelta(), Vec2(c.knob, c.knob));
    EXPECT_EQ(group.Alpha(), 0) << "a Default stick shows only while touched";
}

// With a base of 252 px and a knob of 126 px, Center keeps 252, EdgeIn takes the knob off and
// gives 126, and EdgeOut adds it and gives 378.
INSTANTIATE_TEST_SUITE_P(
    Looks, SkinSizeTest,
    ::testing::Values(SkinSizeCase{"DefaultCenter", false, Skins::Default::LimitTypes::Center, 252, 126},
                      SkinSizeCase{"DefaultEdgeIn", false, Skins::Default::LimitTypes::EdgeIn, 126, 126},
                      SkinSizeCase{"DefaultEdgeOut", false, Skins::Default::LimitTypes::EdgeOut, 378, 126},
                      SkinSizeCase{"Stretchy", true, Skins::Default::LimitTypes::Center, 126, 126}),
    [](const ::testing::TestParamInfo<SkinSizeCase>& p) { return std::string(p.param.name); });

// Scene files store the looks' fields in this order; the shared part comes first.
struct FieldNames {
    std::vector<std::string> names;
    // Reflect calls this for a field with its name and a reference to its value. Only the name is
    // kept, so the order of the calls becomes the order of the list.
    template <class F> void operator()(const char* name, F&) { names.emplace_back(name); }
};

TEST_F(VirtualJoystickTest, SkinLooksKeepTheirSavedFieldOrder) {
    const std::vector<std::string> shared{"stickFactorRadius", "mainCanvasGroup", "rootRectTransfrom",
                                          "centerRectTransfrom", "stickRectTransfrom"};
    // Compares only the end of the list, since base classes may report fields of their own first.
    // The list must hold at least n names, or the iterator would start before its beginning.
    auto tail = [](std::vector<std::string> all, std::size_t n) {
        return std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    };
    auto& look = Make("Default").AddComponent<Skins::Default>();
    FieldNames lookFields;
    look.Reflect(lookFields);
    std::vector<std::string> expected = shared;
    expected.insert(expected.end(), {"limitType", "displayAnimationDuration"});
    EXPECT_EQ(tail(lookFields.names, expected.size()), expected);
    auto& stretchy = Make("Stretchy").AddComponent<Skins::Stretchy>();
    FieldNames stretchyFields;
    stretchy.Reflect(stretchyFields);
    expected = shared;
    expected.push_back("displayAnimationDuration");
    EXPECT_EQ(tail(stretchyFields.names, expected.size()), expected);
}

} // namespace
