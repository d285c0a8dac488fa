/*
 * Runs the game's menu screens inside a test engine, one frame at a time, and checks the texts,
 * colours, poses, callbacks and log lines they leave behind. A test builds its screens under an
 * inactive root, wires their public fields by hand, then calls Wake() to switch the whole tree on,
 * so the wiring must be finished before that call. From there it shows or hides screens, feeds
 * fingers, and uses Step() to let frames pass. The fixtures for the curtain and the in-game
 * overlay build on the common one and return a screen that is already wired and awake. Timing
 * checks rest on a frame of 1/60 s, so Step(30) is half a second.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "game/Game.h"
#include "input/TouchInputHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "presentation/NimbTime.h"
#include "support/EngineFixture.h"
#include "ui/Background.h"
#include "ui/Body.h"
#include "ui/Fail.h"
#include "ui/InGame.h"
#include "ui/Intro.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"
#include "ui/TargetDestroyTuto.h"
#include "ui/Tuto.h"
#include "ui/Win.h"

using namespace Platform;
using namespace BrelkTools::TouchInput;
using BrelkTools::Menus::Menu;
using BrelkTools::Menus::MenuManager;

namespace {

/// An interface root with a manager and the screens a test adds, woken by Wake(); a touch handler
/// and the game clock run.
class ScreensTest : public Testing::EngineTest {
protected:
    // The root starts inactive, so components added to it or below it wait for Wake(). The touch
    // handler sits on its own object outside that root and runs from the start.
    ScreensTest() {
        NimbKit::AutoCreatedServices::Ensure<NimbTime>();
        auto& handler = Make("Input").AddComponent<TouchInputHandler>();
        handler.SetActive(true);
        root = &GameObject::CreateInactive("Interface");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        manager = &root->AddComponent<MenuManager>();
    }

    // Builds two nested objects: the outer one holds the screen component, the inner one its body
    // with a CanvasGroup. The body pointer is set by hand here, and Child() reads it, so a screen
    // must come from this method before children are added to it.
    template <class T> T& Screen(const std::string& name) {
        GameObject& go = Make(name, &root->GetTransform());
        go.AddComponent<RectTransform>().Stretch();
        auto& screen = go.AddComponent<T>();
        GameObject& bodyObject = Make(name + " Body", &go.GetTransform());
        bodyObject.AddComponent<RectTransform>().Stretch();
        bodyObject.AddComponent<CanvasGroup>();
        screen.body = &bodyObject.AddComponent<BrelkTools::Menus::Body>();
        return screen;
    }
    // Puts an object under the screen's body and returns the requested component. A RectTransform
    // is added in either case; when T is RectTransform itself, that one is returned, because
    // adding T again would ask for a second one on the same object.
    template <class T> T& Child(Menu& screen, const std::string& name) {
        GameObject& go = Make(name, &screen.GetBody()->GetTransform());
        auto& rt = go.AddComponent<RectTransform>();
        if constexpr (std::is_same_v<T, RectTransform>)
            return rt;
        else
            return go.AddComponent<T>();
    }
    void Wake() { root->SetActive(true); }
    // A full tap: the step after each phase lets press and lift arrive in separate frames. The
    // finger is up again on return, so calls can follow one another with the same finger id.
    void Touch() {
        auto& input = GetEngine().Get<InputSystem>();
        input.FeedFinger(1, TouchPhase::Began, 540, 960);
        Step();
        input.FeedFinger(1, TouchPhase::Ended, 540, 960);
        Step();
    }

    GameObject* root = nullptr;
    MenuManager* manager = nullptr;
};

// ---- Background ----

class BackgroundTest : public ScreensTest {
protected:
    // Wires a complete curtain and wakes the tree. The body's own CanvasGroup serves as the
    // curtain's fade, so no second one is added. The two colours differ so that a test can tell
    // the splash look from the default one.
    Menus::Background& Curtain(bool autoSplash) {
        auto& bg = Screen<Menus::Background>("Background");
        bg.autoSplashScreen = autoSplash;
        bg.backgroundCanvasGroup = bg.GetBody()->GetGameObject().GetComponent<CanvasGroup>();
        bg.backgroundImage = &bg.GetBody()->GetGameObject().AddComponent<Image>();
        bg.iconRectTransform = &Child<RectTransform>(bg, "Icon");
        bg.iconSplashScreen = &Child<Image>(bg, "Splash icon");
        bg.loadingCanvasGroup = &Child<CanvasGroup>(bg, "Loading");
        bg.backgroundColorDefault = Color(1, 1, 1, 1);
        bg.backgroundColorSplashScreen = Color(0.2f, 0.4f, 0.8f, 1);
        manager->menuList.background = &bg;
        Wake();
        return bg;
    }
    static bool SplashIconOn(Menus::Background& bg) {
        return bg.iconSplashScreen->GetGameObject().ActiveSelf();
    }
};

// The counter follows shows, not hides: it reads 1 after the first show and 2 after show, hide,
// show. The default colour is back as soon as Hide() returns, before the second show.
TEST_F(BackgroundTest, OnlyTheFirstShowUsesTheSplashLook) {
    auto& bg = Curtain(true);
    bg.Show();
    EXPECT_EQ(bg.backgroundImage->GetColor(), bg.backgroundColorSplashScreen);
    EXPECT_TRUE(SplashIconOn(bg));
    EXPECT_EQ(bg.BackgroundShowCount(), 1);
    bg.Hide();
    EXPECT_EQ(bg.backgroundImage->GetColor(), bg.backgroundColorDefault)
        << "the splash look ends with the first hide";
    bg.Show();
    EXPECT_EQ(bg.backgroundImage->GetColor(), bg.backgroundColorDefault);
    EXPECT_FALSE(SplashIconOn(bg));
    EXPECT_EQ(bg.BackgroundShowCount(), 2);
}

TEST_F(BackgroundTest, WithoutAutoSplashTheSplashLookIsNeverUsed) {
    auto& bg = Curtain(false);
    bg.Show();
    EXPECT_EQ(bg.backgroundImage->GetColor(), bg.backgroundColorDefault);
    EXPECT_FALSE(SplashIconOn(bg));
}

// Curtain and icon move in opposition: an opaque curtain (alpha 1) goes with an icon scaled to 0,
// a transparent one with an icon at full scale. The icon animations below end in these same poses.
TEST_F(BackgroundTest, ShownAndHiddenPoses) {
    auto& bg = Curtain(false);
    bg.SetBackgroundShown();
    EXPECT_EQ(bg.backgroundCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(0));
    bg.SetBackgroundHidden();
    EXPECT_EQ(bg.backgroundCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(1));
}

// Thirty frames are 0.5 s, twice the 0.25 s fade, so the panel has reached full alpha. The second
// show must clear that leftover alpha, or the panel would be visible before anyone asks for it.
TEST_F(BackgroundTest, TheLoadingPanelFadesInAndStartsEachShowTransparent) {
    auto& bg = Curtain(false);
    bg.Show();
    EXPECT_EQ(bg.loadingCanvasGroup->Alpha(), 0.0f);
    bg.ShowLoadingPanel(0.25f);
    Step(30);
    EXPECT_EQ(bg.loadingCanvasGroup->Alpha(), 1.0f);
    bg.Hide();
    bg.Show();
    EXPECT_EQ(bg.loadingCanvasGroup->Alpha(), 0.0f);
}

TEST_F(BackgroundTest, AnimationLoopEndsOneStepAfterFullProgress) {
    auto& bg = Curtain(false);
    bg.Show();
    Step();
    std::vector<float> progress;
    int done = 0;
    bg.AnimationLoop(
        0.1f, 0.05f, [&](float p) { progress.push_back(p); }, [&] { ++done; });
    // 1/60 s per frame: six steps reach 0.1, the seventh passes it; the callback one step later.
    while (done == 0 && progress.size() < 20) Step();
    // Stops the test here if no step was reported, since back() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(done, 1);
    for (float p : progress) EXPECT_TRUE(p >= 0 && p <= 1);
    // After the callback the loop must be over: five more frames add no progress value and no
    // second callback.
    const std::size_t steps = progress.size();
    Step(5);
    EXPECT_EQ(progress.size(), steps);
    EXPECT_EQ(done, 1);
}

// With a 0.5 s duration, the step made inside the call takes 1/60 s, leaving alpha near 0.967. The
// following one-second frame would finish the animation if taken whole; capped at 0.05 s it
// removes only 0.1, leaving about 0.867.
TEST_F(BackgroundTest, AFrameHitchAdvancesTheAnimationByAtMostMaxDelta) {
    auto& bg = Curtain(false);
    bg.Show();
    Step();
    bool done = false;
    bg.AnimateHideIcon(std::nullopt, 0.5f, [&] { done = true; });
    const float before = bg.backgroundCanvasGroup->Alpha();
    EXPECT_NEAR(before, 1.0f - (1.0f / 60.0f) / 0.5f, 1e-4) << "the first step runs at once";
    Step(1, 1.0f);
    EXPECT_NEAR(bg.backgroundCanvasGroup->Alpha(), before - 0.05f / 0.5f, 1e-4);
    EXPECT_FALSE(done);
    // About 0.43 s, or 26 frames, remain. The limit of 60 makes a stuck animation fail the test
    // instead of hanging it.
    for (int i = 0; i < 60 && !done; ++i) Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(1));
}

TEST_F(BackgroundTest, ShowIconPlacesTheIconAndFadesTheCurtainIn) {
    auto& bg = Curtain(false);
    bg.Show();
    // Moved away from the origin first, so that the reset to zero made by an empty target can be
    // seen.
    bg.iconRectTransform->GetTransform().SetLocalPosition(Vec3(50, 60, 0));
    bool done = false;
    bg.AnimateShowIcon(std::nullopt, 0.2f, [&] { done = true; });
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalPosition(), Vec3(0));
    for (int i = 0; i < 30 && !done; ++i) Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(0));

    done = false;
    // A given target is checked as a world position, while the empty target above puts the icon at
    // the local origin. Both are in place as soon as the call returns, before any frame.
    bg.AnimateShowIcon(Vec3(10, 20, 0), 0.2f, [&] { done = true; });
    EXPECT_EQ(bg.iconRectTransform->GetTransform().Position(), Vec3(10, 20, 0));
}

// Unlike AnimateHideIcon, which ends with the icon at scale 1, the plain fades keep it at 0 in
// both directions, starting within the call itself.
TEST_F(BackgroundTest, FadesLeaveTheIconHidden) {
    auto& bg = Curtain(false);
    bg.Show();
    bool done = false;
    bg.AnimateShowFade(0.1f, [&] { done = true; });
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(0));
    for (int i = 0; i < 30 && !done; ++i) Step();
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 1.0f);
    done = false;
    bg.AnimateHideFade(0.1f, [&] { done = true; });
    for (int i = 0; i < 30 && !done; ++i) Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(bg.iconRectTransform->GetTransform().LocalScale(), Vec3(0));
}

// One pair of arguments for AnimationLoop; the name becomes the test's suffix.
struct BadLoopCase {
    const char* name;
    float duration;
    float maxDelta;
};
class BackgroundBadLoop : public BackgroundTest, public ::testing::WithParamInterface<BadLoopCase> {};

TEST_P(BackgroundBadLoop, StillEndsWithFiniteProgressAndAWarning) {
    auto& bg = Curtain(false);
    bg.Show();
    Step();
    // Capturing starts after the show and its frame, so the single expected warning belongs to the
    // loop. One warning in total also means it is not repeated per frame.
    LogCapture log;
    std::vector<float> progress;
    bool done = false;
    bg.AnimationLoop(
        GetParam().duration, GetParam().maxDelta, [&](float p) { progress.push_back(p); },
        [&] { done = true; });
    for (int i = 0; i < 200 && !done; ++i) Step();
    EXPECT_TRUE(done);
    // The finite check names the NaN case outright; the range check would reject NaN too, since
    // comparisons with NaN are false.
    for (float p : progress) EXPECT_TRUE(std::isfinite(p) && p >= 0 && p <= 1) << p;
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// Each case pairs one bad value with a usable one (0.2 s duration or 0.05 s cap), so a failure
// points to a single argument.
INSTANTIATE_TEST_SUITE_P(Values, BackgroundBadLoop,
                         ::testing::Values(BadLoopCase{"ZeroMaxDelta", 0.2f, 0},
                                           BadLoopCase{"NegativeMaxDelta", 0.2f, -1},
                                           BadLoopCase{"NaNMaxDelta", 0.2f, std::nanf("")},
                                           BadLoopCase{"NegativeDuration", -1, 0.05f},
                                           BadLoopCase{"NaNDuration", std::nanf(""), 0.05f}),
                         [](const ::testing::TestParamInfo<BadLoopCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names to be unique within the suite.
                             return std::string(p.param.name);
                         });

// Progress 1 is reported inside the call, before any frame passes, but the callback still waits
// for the next step, as it does after a loop of normal length.
TEST_F(BackgroundTest, ZeroDurationGivesProgressOneThenTheCallback) {
    auto& bg = Curtain(false);
    bg.Show();
    Step();
    std::vector<float> progress;
    bool done = false;
    bg.AnimationLoop(
        0, 0.05f, [&](float p) { progress.push_back(p); }, [&] { done = true; });
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

// The curtain was never shown, so no frames are awaited: the end pose and the callback both come
// before the call returns.
TEST_F(BackgroundTest, AnAnimationOfAHiddenCurtainJumpsToItsEnd) {
    auto& bg = Curtain(false);
    bool done = false;
    bg.AnimateHideIcon(std::nullopt, 0.5f, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 0.0f);
}

// Hiding five frames into a 60-frame animation settles it at once: the callback runs and alpha
// goes to 1, the end of a show animation, even though the screen is being hidden. The 70 frames
// after the next show outlast the full second, proving that it neither resumes nor calls back
// twice.
TEST_F(BackgroundTest, HidingTheCurtainMidAnimationStillCallsBack) {
    auto& bg = Curtain(false);
    bg.Show();
    Step();
    int done = 0;
    bg.AnimateShowIcon(std::nullopt, 1.0f, [&] { ++done; });
    Step(5);
    EXPECT_EQ(bg.RunningAnimations(), 1);
    bg.HideImmediately();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bg.backgroundCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(bg.RunningAnimations(), 0);
    bg.Show();
    Step(70);
    EXPECT_EQ(done, 1);
}

// ---- InGame ----

class InGameTest : public ScreensTest {
protected:
    // Badge group and ellipse share one object, so the group's active flag and scale are those of
    // the whole badge. The black-to-white gradient gives each position its own shade, which lets
    // the colour tests tell positions apart.
    Menus::InGame& Overlay() {
        auto& screen = Screen<Menus::InGame>("InGame");
        screen.scoreText = &Child<Text>(screen, "Score");
        GameObject& badge = Make("Badge", &screen.GetBody()->GetTransform());
        badge.AddComponent<RectTransform>().SetSizeDelta({200, 200});
        screen.multiplicatorCanvasGroup = &badge.AddComponent<CanvasGroup>();
        screen.multiplicatorElipse = &badge.AddComponent<Ellipse>();
        GameObject& label = Make("Label", &badge.GetTransform());
        label.AddComponent<RectTransform>();
        screen.multiplicatorText = &label.AddComponent<Text>();
        screen.colorGradient = Gradient::TwoColors(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
        // Captures the fixture rather than a number, so a test only has to assign score for the
        // next read to see it.
        screen.SetScoreSource([this] { return score; });
        Wake();
        return screen;
    }
    int score = 0;
};

// The padding counts digits, not characters: -5 becomes "-005", with the sign in front of three
// digits. Longer numbers are not cut.
TEST_F(InGameTest, ScoresHaveAtLeastThreeDigits) {
    EXPECT_EQ(Menus::InGame::FormatScore(7), "007");
    EXPECT_EQ(Menus::InGame::FormatScore(1234), "1234");
    EXPECT_EQ(Menus::InGame::FormatScore(0), "000");
    EXPECT_EQ(Menus::InGame::FormatScore(-5), "-005");
}

// No frame passes after Show(), so the text and the stored value must come from the show itself
// and not from a per-frame update.
TEST_F(InGameTest, ShowReadsTheScoreAndHidesTheBadge) {
    auto& screen = Overlay();
    score = 7;
    screen.Show();
    EXPECT_EQ(screen.scoreText->GetText(), "007");
    EXPECT_EQ(screen.scoreValue, 7);
    EXPECT_FALSE(screen.multiplicatorCanvasGroup->GetGameObject().ActiveSelf());
}

TEST_F(InGameTest, AScoreChangeIsWrittenAndPunched) {
    auto& screen = Overlay();
    screen.Show();
    Step();
    score = 12;
    Step();
    EXPECT_EQ(screen.scoreText->GetText(), "012");
    const float scale = screen.scoreText->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 1.0f) << "punched from 1.25";
    // Thirteen frames after the change, about 0.22 s, the punch has to be over and the scale
    // exactly back at 1.
    Step(12);
    EXPECT_FLOAT_EQ(screen.scoreText->GetTransform().LocalScale().x, 1.0f);
}

// A null source is allowed and counts as a score of zero.
TEST_F(InGameTest, WithoutAScoreSourceTheScoreReadsZero) {
    auto& screen = Overlay();
    screen.SetScoreSource(nullptr);
    screen.Show();
    Step();
    EXPECT_EQ(screen.scoreText->GetText(), "000");
}

// The last field is the expected gradient position, value / max held within 0 to 1: 3 / 15 gives
// 0.2, and 20 / 15 is about 1.33 and becomes 1. With a max of 0 there is nothing to divide by, so
// a positive value takes the end of the gradient and zero takes its start.
struct PopCase {
    const char* name;
    int value;
    int max;
    float at;
};
class InGamePop : public InGameTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(InGamePop, BadgeTextAndColour) {
    auto& screen = Overlay();
    screen.colorGradientMax = GetParam().max;
    screen.Show();
    screen.PopMultiplicator(GetParam().value, 0.15f);
    EXPECT_TRUE(screen.multiplicatorCanvasGroup->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen.multiplicatorText->GetText(), "X" + std::to_string(GetParam().value));
    // The fill is compared for exact equality, so the expected colour goes through the shape's
    // 8-bit conversion first.
    const Color expected = Shape::To8Bit(screen.colorGradient.Evaluate(GetParam().at));
    EXPECT_EQ(screen.multiplicatorElipse->FillColor(), expected);
    EXPECT_TRUE(std::isfinite(screen.multiplicatorElipse->FillColor().r));
    EXPECT_GT(screen.multiplicatorCanvasGroup->GetTransform().LocalScale().x, 1.0f);
    // Twenty frames are about 0.33 s, well past the 0.15 s pop.
    Step(20);
    EXPECT_FLOAT_EQ(screen.multiplicatorCanvasGroup->GetTransform().LocalScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Values, InGamePop,
    ::testing::Values(PopCase{"ThreeOfFifteen", 3, 15, 0.2f}, PopCase{"ClampedAtTheEnd", 20, 15, 1.0f},
                      PopCase{"ZeroMaxPositive", 3, 0, 1.0f}, PopCase{"ZeroMaxZero", 0, 0, 0.0f}),
    [](const ::testing::TestParamInfo<PopCase>& p) { return std::string(p.param.name); });

// ---- Intro, IntroSimple, Tuto, TargetDestroyTuto ----

TEST_F(ScreensTest, IntroShowsItsPromptAndButtonAndNeverContinuesByItself) {
    // The prompt is dimmed and the button switched off beforehand, so the checks prove that Show()
    // changed both. Neither ButtonHatch() nor a tap on the screen may reach the continue callback.
    auto& intro = Screen<Menus::Intro>("Intro");
    intro.tapToHatch = &Child<CanvasGroup>(intro, "Prompt");
    intro.tapToHatch->SetAlpha(0.2f);
    GameObject& button = Make("Button", &intro.GetBody()->GetTransform());
    button.SetActive(false);
    intro.fullScreenButton = &button;
    Wake();
    int continued = 0;
    intro.SetContinueCallback([&] { ++continued; });
    intro.Show();
    EXPECT_EQ(intro.tapToHatch->Alpha(), 1.0f);
    EXPECT_TRUE(button.ActiveSelf());
    intro.ButtonHatch();
    Touch();
    EXPECT_EQ(continued, 0);
}

TEST_F(ScreensTest, IntroSimpleContinuesOnceForTwoQuickTouches) {
    auto& intro = Screen<Menus::IntroSimple>("IntroSimple");
    Wake();
    int continued = 0;
    intro.SetContinueCallback([&] { ++continued; });
    intro.Show();
    EXPECT_TRUE(intro.IsListening());
    auto& input = GetEngine().Get<InputSystem>();
    input.FeedFinger(1, TouchPhase::Began, 100, 100);
    Step();
    input.FeedFinger(1, TouchPhase::Ended, 100, 100);
    // The second finger lands in the same frame in which the first lifts. Listening ended with the
    // first touch-down, so neither this press nor the later tap counts: three presses, one
    // continue.
    input.FeedFinger(2, TouchPhase::Began, 200, 200);
    Step();
    input.FeedFinger(2, TouchPhase::Ended, 200, 200);
    Step();
    Touch();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(intro.IsListening());
}

// The show hooks run three times before the tap. A listener added by each run could make one touch
// continue more than once.
TEST_F(ScreensTest, IntroSimpleListensOnceHoweverOftenItIsShown) {
    auto& intro = Screen<Menus::IntroSimple>("IntroSimple");
    Wake();
    int continued = 0;
    intro.SetContinueCallback([&] { ++continued; });
    intro.Show();
    intro.Show(); // already shown: the hooks run again
    intro.ShowImmediately();
    Touch();
    EXPECT_EQ(continued, 1);
}

// Hidden before any touch, the intro keeps listening: the next touch-down anywhere continues, once.
TEST_F(ScreensTest, AHiddenIntroSimpleListensUntilItsFirstTouch) {
    auto& intro = Screen<Menus::IntroSimple>("IntroSimple");
    Wake();
    int continued = 0;
    intro.SetContinueCallback([&] { ++continued; });
    intro.Show();
    intro.Hide();
    EXPECT_EQ(intro.State(), Menu::States::Hidden);
    EXPECT_TRUE(intro.IsListening());
    Touch();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(intro.IsListening());
    Touch();
    EXPECT_EQ(continued, 1);
    // Only a new show makes the intro listen again: the first and third taps count, the second
    // does not, which gives 2.
    intro.Show();
    Touch();
    EXPECT_EQ(continued, 2);
}

TEST_F(ScreensTest, ADestroyedIntroSimpleNoLongerListens) {
    auto& intro = Screen<Menus::IntroSimple>("IntroSimple");
    Wake();
    int continued = 0;
    intro.SetContinueCallback([&] { ++continued; });
    intro.Show();
    Destroy(intro.GetGameObject());
    Step();
    Touch();
    EXPECT_EQ(continued, 0);
    // Looks at the handler's own list as well, because a silent callback alone would not show that
    // the destroyed screen has left it.
    EXPECT_EQ(TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Count(), 0);
}

TEST_F(ScreensTest, TheTutorialHidesOnTheFirstTouch) {
    auto& tuto = Screen<Menus::Tuto>("Tuto");
    manager->menuList.tuto = &tuto;
    Wake();
    tuto.Show();
    EXPECT_TRUE(tuto.IsListening());
    Touch();
    EXPECT_EQ(tuto.State(), Menu::States::Hidden);
    EXPECT_FALSE(tuto.IsListening());
    // Hidden before any touch, it still hears the next one; that touch's hide finds it hidden.
    tuto.Show();
    tuto.HideImmediately();
    EXPECT_TRUE(tuto.IsListening());
    // Starts after HideImmediately(), so the counted message can come only from the touch.
    LogCapture log;
    Touch();
    EXPECT_FALSE(tuto.IsListening());
    EXPECT_EQ(tuto.State(), Menu::States::Hidden);
    EXPECT_EQ(log.Count("The menu is already hidden"), 1);
}

TEST_F(ScreensTest, TargetDestroyTutoIsAPlainScreen) {
    auto& hint = Screen<Menus::TargetDestroyTuto>("TargetDestroyTuto");
    Wake();
    hint.Show();
    EXPECT_EQ(hint.State(), Menu::States::Shown);
    hint.Hide();
    EXPECT_EQ(hint.State(), Menu::States::Hidden);
}

// ---- Win and Fail ----

TEST_F(ScreensTest, WinAndFailCountLevelsFromOne) {
    // No game object exists in this test, and both screens then show level 1.
    auto& win = Screen<Menus::Win>("Win");
    win.text = &Child<Text>(win, "Counter");
    win.levelNumberText = &Child<Text>(win, "Level");
    auto& fail = Screen<Menus::Fail>("Fail");
    fail.levelNumberText = &Child<Text>(fail, "Level");
    Wake();
    win.Show();
    fail.Show();
    EXPECT_EQ(win.text->GetText(), "0");
    EXPECT_EQ(win.levelNumberText->GetText(), "1");
    EXPECT_EQ(fail.levelNumberText->GetText(), "1");

    // The win counter shows the bare number, "4", where the in-game badge would write "X4".
    win.PopMultiplicator(4, 0.15f);
    EXPECT_EQ(win.text->GetText(), "4");
    EXPECT_GT(win.text->GetTransform().LocalScale().x, 1.0f);
    Step(20);
    EXPECT_FLOAT_EQ(win.text->GetTransform().LocalScale().x, 1.0f);
    win.Hide();
    win.Show();
    EXPECT_EQ(win.text->GetText(), "0") << "a new show starts the counter again";
}

// The saved level counts from zero and the displayed one from one, so 4 in the file is shown as 5.
TEST_F(ScreensTest, WinShowsThePlayersLevel) {
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the engine restarts and the game can read it.
    std::ofstream(dataDir.File("DefaultPlayerProgress.save")) << R"({"level":4})";
    RestartEngine();
    // The fixture's constructor set up the clock and touch handler before the restart, so both are
    // made again for the new run.
    NimbKit::AutoCreatedServices::Ensure<NimbTime>();
    Make("Input").AddComponent<TouchInputHandler>();
    GameObject& gameObject = GameObject::CreateInactive("Game");
    gameObject.AddComponent<NimbGame::Games::Game>();
    gameObject.SetActive(true);
    // Stops here if the game did not start, so that a missing game is not mistaken for a wrongly
    // read level.
    ASSERT_NE(NimbGame::Games::Game::Instance(), nullptr);
    EXPECT_EQ(Menus::DisplayedLevelNumber(), 5);
}

} // namespace
