/*
 * Tests how menus are shown and hidden: the order of hooks, events and callbacks, the transitions
 * that move and fade a menu's body, and the input blocker that is up while they run. A test calls
 * BuildRoot, then AddScreen for each menu, then Wake, which registers the menus, and afterwards
 * drives them with Show, Hide and Step. RecordingMenu writes what happens to one shared log, whose
 * order is compared as a whole. A running transition holds one block on the manager, and the
 * blocker goes away when the count is back at 0.
 */
#include "ui/MenuManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/UiTestHelpers.h"
#include "support/EngineFixture.h"
#include "ui/Body.h"

using namespace Platform;
using namespace BrelkTools::Menus;
using namespace BrelkTools::Menus::Transitions;

namespace MenuTests {

// One log for the whole process, shared by all menus and by the callbacks made with Note, so
// entries from different sources keep their true order.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

/// A screen that records its hooks and events as "<name>.<what>".
class RecordingMenu final : public Menu {
    GRAVIK_OBJECT(RecordingMenu, Menu)

public:
    // Subscribed at construction: a hidden menu's object has never woken.
    RecordingMenu() {
        OnShowStartEvent.Add([this] { Record("ShowStartEvent"); }, this);
        OnShowEndEvent.Add([this] { Record("ShowEndEvent"); }, this);
        OnHideStartEvent.Add([this] { Record("HideStartEvent"); }, this);
        OnHideEndEvent.Add([this] { Record("HideEndEvent"); }, this);
    }
    void OnShowStart() override {
        // The base hook runs before the entry is written, so an event raised inside it would be
        // logged ahead of the hook. The expected order, hook first and event second, shows that
        // the event follows the hook's return.
        Menu::OnShowStart();
        Record("OnShowStart");
    }
    void OnShowEnd() override {
        Menu::OnShowEnd();
        Record("OnShowEnd");
    }
    void OnHideStart() override {
        Menu::OnHideStart();
        Record("OnHideStart");
    }
    void OnHideEnd() override {
        Menu::OnHideEnd();
        Record("OnHideEnd");
    }
    // The object's name comes first, so tests can tell menus apart by prefix, as in
    // "A.OnShowStart".
    void Record(const char* what) { Log().push_back(GetGameObject().Name() + "." + what); }
    template <class V> void Reflect(V& v) { Menu::Reflect(v); }
};
GRAVIK_REGISTER(RecordingMenu, "MenuTests.RecordingMenu")

} // namespace MenuTests

namespace {

using MenuTests::RecordingMenu;

class MenuManagerTest : public Testing::EngineTest {
protected:
    // The log is static and would otherwise still hold the entries of the test before.
    MenuManagerTest() { MenuTests::Log().clear(); }

    /// The interface root: a canvas holding the manager and the menus made by AddScreen, woken
    /// when Wake() activates it.
    void BuildRoot() {
        root = &GameObject::CreateInactive("Interface");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<GraphicRaycaster>();
        manager = &root->AddComponent<MenuManager>();
    }
    // Builds a stretched menu object with a child that carries the body. Transitions act on the
    // body's rectangle and canvas group, not on the menu object itself. The parent is still
    // inactive, so nothing wakes yet and a test can go on setting fields.
    RecordingMenu& AddScreen(const std::string& name, bool showAtInit = false) {
        GameObject& go = Make(name, &root->GetTransform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.Stretch();
        rt.SetAnchoredPosition({300, 0}); // laid aside in the editor
        auto& menu = go.AddComponent<RecordingMenu>();
        menu.showAtInit = showAtInit;
        GameObject& bodyObject = Make(name + " Body", &go.GetTransform());
        auto& bodyRect = bodyObject.AddComponent<RectTransform>();
        bodyRect.SetSizeDelta({1000, 500});
        bodyObject.AddComponent<CanvasGroup>();
        bodyObject.AddComponent<Image>();
        menu.body = &bodyObject.AddComponent<Body>();
        return menu;
    }
    // Menus are registered while the root wakes, so screens have to be added before this call.
    void Wake() { root->SetActive(true); }
    // Registers a default-made asset and returns it for the test to adjust. Fields a test leaves
    // alone keep the type's defaults, and several expectations below rest on those.
    template <class T> T& Asset(const std::string& name) {
        auto& t = static_cast<T&>(GetEngine().Assets().Add("test/" + name + ".json", std::make_unique<T>()));
        return t;
    }
    // The text is captured by value because a callback can run many frames after the call that
    // received it. The entry has no menu prefix, which marks the callback's place among the hooks.
    Menu::Callback Note(std::string what) {
        return [what] { MenuTests::Log().push_back(what); };
    }
    std::vector<std::string>& Calls() { return MenuTests::Log(); }

    GameObject* root = nullptr;
    MenuManager* manager = nullptr;
};

// B is shown on waking and runs the full set of show hooks, while A is put into the hidden state
// without a single hook, so the log holds B's entries only.
TEST_F(MenuManagerTest, WakingRegistersMenusAndMakesTheBlocker) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    RecordingMenu& b = AddScreen("B", true);
    Wake();
    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(manager->GetMenu("A"), &a);
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());
    EXPECT_EQ(b.State(), Menu::States::Shown);
    EXPECT_TRUE(b.GetGameObject().ActiveSelf());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.OnShowStart", "B.ShowStartEvent", "B.OnShowEnd",
                                                 "B.ShowEndEvent"}));
    EXPECT_EQ(RectTransform::Of(a.GetGameObject())->AnchoredPosition(), Vec2(0, 0)) << "snapped into place";

    GameObject* blocker = manager->Blocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->Name(), "Blocker");
    EXPECT_EQ(blocker->GetTransform().Parent(), &root->GetTransform());
    // The high sorting order puts the blocker above the other canvases, and its colour has an
    // alpha of 0, so it can catch input without being seen.
    EXPECT_EQ(blocker->GetComponent<Canvas>()->SortingOrder(), 999999);
    EXPECT_EQ(blocker->GetComponent<Image>()->GetColor(), Color(0, 0, 0, 0));
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_EQ(manager->DisplayedMenus(), (std::vector<Menu*>{&b}));
    EXPECT_EQ(manager->HiddenOrAlmostMenus(), (std::vector<Menu*>{&a}));
}

// The first menu to claim a name keeps it. The second is left uninitialised and appears in neither
// list, hence one menu in total.
TEST_F(MenuManagerTest, DuplicateAndUnknownNames) {
    BuildRoot();
    RecordingMenu& first = AddScreen("Win");
    RecordingMenu& second = AddScreen("Win");
    LogCapture log;
    Wake();
    EXPECT_EQ(log.Count(LogLevel::Error, "a menu named 'Win' is already registered"), 1);
    EXPECT_EQ(manager->GetMenu("Win"), &first);
    EXPECT_EQ(second.State(), Menu::States::NotInit) << "the later menu is skipped";
    EXPECT_EQ(manager->ShownOrAlmostMenus().size() + manager->HiddenOrAlmostMenus().size(), 1u);
    EXPECT_EQ(manager->GetMenu("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no menu named 'Nope'"), 1);
}

TEST_F(MenuManagerTest, ShowAndHideWithTransitionsRunHooksInOrderAndBlock) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    auto& fade = Asset<Fade>("Fade");
    // 0.1 s is 6 frames, so the Step(10) calls below run past the end of the fade.
    fade.duration = 0.1f;
    manager->transitionIn = &fade;
    manager->transitionOut = &fade;
    Wake();
    a.Show(Note("shown"));
    EXPECT_EQ(a.State(), Menu::States::Show);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    EXPECT_TRUE(manager->IsBlocked());
    EXPECT_TRUE(manager->Blocker()->ActiveSelf());
    EXPECT_EQ(a.GetBody()->CanvasGroup()->Alpha(), 0.0f) << "the fade starts from its start value at once";
    Step(10);
    EXPECT_EQ(a.State(), Menu::States::Shown);
    EXPECT_FALSE(manager->IsBlocked());
    EXPECT_EQ(a.GetBody()->CanvasGroup()->Alpha(), 1.0f);
    // The callback given to Show comes when the transition is over but before the end hook and the
    // end event. Hide keeps the same order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnShowStart", "A.ShowStartEvent", "shown", "A.OnShowEnd",
                                                 "A.ShowEndEvent"}));
    Calls().clear();
    a.Hide(Note("hidden"));
    EXPECT_EQ(a.State(), Menu::States::Hide);
    // The object stays active while the hide plays, since it must still be drawn. It is switched
    // off only at the end.
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
    Step(10);
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnHideStart", "A.HideStartEvent", "hidden", "A.OnHideEnd",
                                                 "A.HideEndEvent"}));
    // The same fade serves both directions, so its start value of 0 is also where the hide leaves
    // the body.
    EXPECT_EQ(a.GetBody()->CanvasGroup()->Alpha(), 0.0f) << "back at the hide transition's start pose";
}

TEST_F(MenuManagerTest, RepeatedCallsTakeTheAlreadyPathsAtOnce) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A", true);
    RecordingMenu& b = AddScreen("B");
    auto& wait = Asset<Transitions::Wait>("Wait");
    manager->transitionIn = &wait;
    Wake();
    Calls().clear();
    LogCapture log;
    // Showing a shown menu still runs all hooks and the callback, but at once, without a
    // transition or a block.
    a.Show(Note("again"));
    EXPECT_EQ(log.Count(LogLevel::Message, "The menu is already shown"), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnShowStart", "A.ShowStartEvent", "again", "A.OnShowEnd",
                                                 "A.ShowEndEvent"}));
    EXPECT_EQ(a.State(), Menu::States::Shown);
    EXPECT_FALSE(manager->IsBlocked());

    Calls().clear();
    b.Show();
    // B is not fully shown yet, so Hide takes the path for a hidden menu: it logs its message and
    // runs the hide hooks immediately, but does not stop the show in progress, which ends in Shown
    // 20 frames later.
    b.Hide(Note("hide during show"));
    EXPECT_EQ(log.Count(LogLevel::Message, "The menu is already hidden"), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.OnShowStart", "B.ShowStartEvent", "B.OnHideStart",
                                                 "B.HideStartEvent", "hide during show", "B.OnHideEnd",
                                                 "B.HideEndEvent"}));
    Step(20);
    EXPECT_EQ(b.State(), Menu::States::Shown) << "the running show still completes";
}

// Hide keeps its rule (a hide during a show takes the already-hidden path); HideOnceShown waits
// for the show's end instead, then hides with the default transition; an immediate call drops it.
TEST_F(MenuManagerTest, HideOnceShownDuringAShowHidesWhenTheShowEnds) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    RecordingMenu& b = AddScreen("B");
    auto& wait = Asset<Transitions::Wait>("Wait");
    manager->transitionIn = &wait;
    manager->transitionOut = &wait;
    Wake();
    Calls().clear();
    LogCapture log;
    a.Show(Note("shown"));
    a.HideOnceShown(Note("hidden"));
    EXPECT_TRUE(a.HidePending());
    EXPECT_EQ(a.State(), Menu::States::Show);
    // The step has to outlast one wait but not two: the show is then over while the hide that
    // follows it is still running.
    Step(20);
    EXPECT_EQ(a.State(), Menu::States::Hide) << "the show is over: the hide runs";
    Step(20);
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_FALSE(a.HidePending());
    EXPECT_EQ(log.Count(LogLevel::Message, "The menu is already hidden"), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnShowStart", "A.ShowStartEvent", "shown", "A.OnShowEnd",
                                                 "A.ShowEndEvent", "A.OnHideStart", "A.HideStartEvent",
                                                 "hidden", "A.OnHideEnd", "A.HideEndEvent"}));
    EXPECT_FALSE(manager->IsBlocked());

    // Shown or hidden already: a plain Hide.
    a.Show();
    Step(20);
    // With no show running there is nothing to wait for, so the hide starts within the call.
    a.HideOnceShown();
    EXPECT_EQ(a.State(), Menu::States::Hide);
    Step(20);
    Calls().clear();
    a.HideOnceShown(Note("already"));
    EXPECT_EQ(log.Count(LogLevel::Message, "The menu is already hidden"), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnHideStart", "A.HideStartEvent", "already",
                                                 "A.OnHideEnd", "A.HideEndEvent"}));

    // A ShowImmediately after it wins: the kept hide is dropped.
    b.Show();
    b.HideOnceShown(Note("dropped"));
    b.ShowImmediately();
    // Cleared after ShowImmediately has finished, so an empty log 20 frames later proves that
    // neither the pending hide nor its callback came afterwards.
    Calls().clear();
    Step(20);
    EXPECT_EQ(b.State(), Menu::States::Shown);
    EXPECT_TRUE(Calls().empty());
}

// Neither the manager nor the menu has a transition, so Show completes within the call, with the
// same order of hooks and callback as a show that takes time.
TEST_F(MenuManagerTest, WithoutAnyTransitionShowIsImmediateAndNeverBlocks) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    Wake();
    a.Show(Note("cb"));
    EXPECT_EQ(a.State(), Menu::States::Shown);
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnShowStart", "A.ShowStartEvent", "cb", "A.OnShowEnd",
                                                 "A.ShowEndEvent"}));
}

// The two shows overlap, each with a transition passed in the call. After 10 frames (0.17 s) the
// 0.1 s wait is over and the 0.3 s one is not, so one block remains. After 25 frames (0.42 s) both
// are released.
TEST_F(MenuManagerTest, BlockCountsOverlappingTransitions) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    RecordingMenu& b = AddScreen("B");
    auto& shortWait = Asset<Transitions::Wait>("Short");
    shortWait.duration = 0.1f;
    auto& longWait = Asset<Transitions::Wait>("Long");
    longWait.duration = 0.3f;
    Wake();
    a.Show(nullptr, false, &shortWait);
    b.Show(nullptr, false, &longWait);
    EXPECT_EQ(manager->BlockCount(), 2);
    Step(10);
    EXPECT_EQ(a.State(), Menu::States::Shown);
    EXPECT_EQ(manager->BlockCount(), 1);
    EXPECT_TRUE(manager->Blocker()->ActiveSelf());
    Step(15);
    EXPECT_EQ(manager->BlockCount(), 0);
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());

    // Releasing with no block held leaves the count at 0. A negative count would swallow the next
    // Block and let input through during a transition.
    manager->Unblock(false);
    EXPECT_EQ(manager->BlockCount(), 0);
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
    manager->Block();
    manager->Block();
    manager->Block();
    // Passing true drops all the blocks at once, so three calls to Block need a single release.
    manager->Unblock(true);
    EXPECT_EQ(manager->BlockCount(), 0);
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
}

// The callback waits for the slowest hide and runs once, not once per menu. C was never shown and
// so has no part in it.
TEST_F(MenuManagerTest, HideAllMenusCallsBackOnceWhenEveryHideIsDone) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A", true);
    RecordingMenu& b = AddScreen("B", true);
    AddScreen("C");
    Wake();
    int calls = 0;
    manager->HideAllMenus([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "hides without transitions finish at once: called after both";
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_EQ(b.State(), Menu::States::Hidden);

    manager->HideAllMenus([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "no menu shown: called at once";

    auto& quick = Asset<Transitions::Wait>("Quick");
    quick.duration = 0.1f;
    auto& slow = Asset<Transitions::Wait>("Slow");
    slow.duration = 0.3f;
    // Each menu gets its own transition: after 10 frames only the 0.1 s hide is done and the
    // callback must still wait, and after 25 the 0.3 s one is done too.
    a.transitionOut = &quick;
    b.transitionOut = &slow;
    a.ShowImmediately();
    b.ShowImmediately();
    manager->HideAllMenus([&] { ++calls; });
    Step(10);
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_EQ(calls, 2);
    Step(15);
    EXPECT_EQ(calls, 3) << "once, after the second completion";
}

// The fade lasts 12 frames and is cut off after 3, first during a show and then during a hide.
TEST_F(MenuManagerTest, ImmediateCallsStopARunningTransition) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    auto& fade = Asset<Fade>("Fade");
    fade.duration = 0.2f;
    a.transitionIn = &fade;
    a.transitionOut = &fade;
    Wake();
    a.Show(Note("interrupted show"));
    Step(3);
    Calls().clear();
    a.HideImmediately(Note("hidden now"));
    // The interrupted show's callback still runs, ahead of the hide's own entries, so a caller
    // waiting for it is not left hanging. The show's end hook and end event do not appear.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"interrupted show", "A.OnHideStart", "A.HideStartEvent",
                                                 "hidden now", "A.OnHideEnd", "A.HideEndEvent"}));
    EXPECT_FALSE(manager->IsBlocked()) << "the stopped show's block is released";
    Step(20);
    EXPECT_EQ(a.State(), Menu::States::Hidden) << "the stopped show never completes";
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());

    a.ShowImmediately();
    a.Hide();
    Step(3);
    EXPECT_LT(a.GetBody()->CanvasGroup()->Alpha(), 1.0f);
    a.ShowImmediately();
    // The value is 0 because this fade starts at 0 in either direction. It is read straight after
    // the call, before another frame runs.
    EXPECT_EQ(a.GetBody()->CanvasGroup()->Alpha(), 0.0f) << "an interrupted hide goes back to its start pose";
    Step(20);
    EXPECT_EQ(a.State(), Menu::States::Shown);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
}

// The second argument asks for the menus already shown to be closed. It is tried on Show and on
// ShowImmediately, in opposite directions.
TEST_F(MenuManagerTest, CloseShownMenusHidesTheOthersFirst) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A", true);
    RecordingMenu& b = AddScreen("B");
    Wake();
    b.Show(nullptr, true);
    EXPECT_EQ(a.State(), Menu::States::Hidden);
    EXPECT_EQ(b.State(), Menu::States::Shown);
    a.ShowImmediately(nullptr, true);
    EXPECT_EQ(b.State(), Menu::States::Hidden);
    EXPECT_EQ(a.State(), Menu::States::Shown);
}

TEST_F(MenuManagerTest, TransparentBlockerSwallowsPointersWhileATransitionRuns) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    auto& wait = Asset<Transitions::Wait>("Wait");
    wait.duration = 0.2f;
    a.transitionIn = &wait;
    // This canvas stands apart from the interface root and has a sorting order of 10, far below
    // the blocker's, so a tap on its button has to pass the blocker first.
    Canvas& game = UiTests::MakeCanvas("Game", 10);
    RectTransform& box = UiTests::MakeBox("Play", game, {0, 0}, {400, 400});
    auto& button = box.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Wake();
    InputSystem& in = GetEngine().Get<InputSystem>();
    // Presses and lifts at the middle of the screen, where the button lies, with a frame after
    // each so that the two are handled separately. A tap therefore takes 2 of the transition's 12
    // frames.
    auto tap = [&] {
        in.FeedFinger(1, TouchPhase::Began, 540, 960);
        Step();
        in.FeedFinger(1, TouchPhase::Ended, 540, 960);
        Step();
    };
    a.Show();
    tap();
    EXPECT_EQ(clicks, 0);
    // The point lies near a corner, well outside the button, so a hit there shows that the blocker
    // is not limited to the middle.
    CanvasHit hit = GetEngine().Get<CanvasSystem>().Raycast({10, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Object()->Name(), "Blocker") << "covers the whole screen";
    std::vector<CanvasDrawItem> draw;
    GetEngine().Get<CanvasSystem>().BuildDrawList(draw);
    for (const auto& item : draw) EXPECT_NE(item.graphic->GetGameObject().Name(), "Blocker") << "never drawn";
    // Together with the two frames of the tap this makes 17, past the 12 of the wait.
    Step(15);
    EXPECT_EQ(a.State(), Menu::States::Shown);
    tap();
    EXPECT_EQ(clicks, 1) << "released once the transition is done";
}

TEST_F(MenuManagerTest, MoveFadeHideReturnsTheBodyToItsStartPose) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A", true);
    auto& move = Asset<MoveFade>("MoveFade");
    move.duration = 0.1f;
    // Moves are in units of the body's own size, so -1 is one body width, 1000, to the left. After
    // 3 of the 6 frames the body is on its way there.
    move.moveFrom = {0, 0};
    move.moveTo = {-1, 0};
    move.fadeFrom = 1;
    move.fadeTo = 0;
    a.transitionOut = &move;
    Wake();
    RectTransform& body = *a.GetBody()->RectTransform();
    a.Hide();
    Step(3);
    EXPECT_LT(body.AnchoredPosition().x, 0.0f);
    Step(10);
    // Once hidden, the body is put back at the transition's start values, position 0 and alpha 1.
    // That is why ShowImmediately, which plays no transition, finds it in place.
    EXPECT_EQ(body.AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(a.GetBody()->CanvasGroup()->Alpha(), 1.0f);
    a.ShowImmediately();
    EXPECT_EQ(body.AnchoredPosition(), Vec2(0, 0)) << "shown in place";
}

// What a transition should give at its two ends. The positions are those expected on the body, not
// the transition's own fields, and kind both selects the transition and names the test.
struct PoseCase {
    const char* kind;
    Vec2 fromPosition, toPosition;
    float fromScale, toScale;
    float fromAlpha, toAlpha;
};

class TransitionPoses : public MenuManagerTest, public ::testing::WithParamInterface<PoseCase> {};

// Checks a transition directly on a menu that is already shown, without going through Show or
// Hide.
TEST_P(TransitionPoses, PlayStartsAtFromAndEndsAtTo) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A", true);
    Transition* t = nullptr;
    std::string kind = GetParam().kind;
    if (kind == "Fade") {
        auto& f = Asset<Fade>(kind);
        f.fadeFrom = 0.2f;
        f.fadeTo = 0.9f;
        t = &f;
    } else if (kind == "MoveFade") {
        auto& m = Asset<MoveFade>(kind);
        // With a body of 1000 x 500, a start of {1, 0.5} is (1000, 250) and an end of {0, -1} is
        // (0, -500), the positions in the table. The fade is left at its defaults, which run from
        // 0 to 1.
        m.moveFrom = {1, 0.5f};
        m.moveTo = {0, -1};
        t = &m;
    } else {
        auto& s = Asset<ScaleFade>(kind);
        s.scaleFrom = 0.5f;
        s.scaleTo = 2;
        s.scaleEase = Ease::Linear;
        t = &s;
    }
    Wake();
    RectTransform& body = *a.GetBody()->RectTransform();
    CanvasGroup& group = *a.GetBody()->CanvasGroup();
    // Puts the body at the end pose first. Otherwise it might already be at the start pose, and
    // the checks after Play could not show that Play jumps there at once.
    t->SetToTo(a);
    EXPECT_EQ(body.AnchoredPosition(), GetParam().toPosition);
    EXPECT_EQ(group.Alpha(), GetParam().toAlpha);
    bool done = false;
    t->Play(a, [&] { done = true; });
    EXPECT_EQ(body.AnchoredPosition(), GetParam().fromPosition);
    EXPECT_NEAR(body.GetTransform().LocalScale().x, GetParam().fromScale, 1e-5f);
    EXPECT_EQ(group.Alpha(), GetParam().fromAlpha);
    Step(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(body.AnchoredPosition(), GetParam().toPosition);
    EXPECT_NEAR(body.GetTransform().LocalScale().x, GetParam().toScale, 1e-5f);
    EXPECT_EQ(group.Alpha(), GetParam().toAlpha);
    // Going back to the start pose works on its own too, without a running transition.
    t->SetToFrom(a);
    EXPECT_EQ(group.Alpha(), GetParam().fromAlpha);
}

// The body is 1000 x 500: moves are in body sizes.
INSTANTIATE_TEST_SUITE_P(Kinds, TransitionPoses,
                         ::testing::Values(PoseCase{"Fade", {0, 0}, {0, 0}, 1, 1, 0.2f, 0.9f},
                                           PoseCase{"MoveFade", {1000, 250}, {0, -500}, 1, 1, 0, 1},
                                           PoseCase{"ScaleFade", {0, 0}, {0, 0}, 0.5f, 2, 0, 1}),
                         [](const auto& param) { return std::string(param.param.kind); });

TEST_F(MenuManagerTest, AnimatorTransitionSetsItsParameterAndWaits) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    auto& controller = Asset<AnimatorController>("Controller");
    AnimatorParameter open;
    open.name = "Open";
    open.type = AnimatorParameterType::Bool;
    controller.parameters.push_back(open);
    // The animator sits on a child of the menu and the transition is given only a parameter name,
    // so it has to find the animator through the menu it plays on.
    GameObject& animated = Make("Animated", &a.GetGameObject().GetTransform());
    auto& animator = animated.AddComponent<Platform::Animator>();
    animator.SetController(&controller);
    auto& transition = Asset<Transitions::Animator>("AnimatorTransition");
    transition.parameterType = Transitions::Animator::ParameterTypes::Bool;
    transition.parameterName = "Open";
    // 0.2 s is 12 frames: after 6 the menu is still in Show, after 16 it is Shown. The controller
    // has a parameter but no states, so it is the duration that ends the wait.
    transition.duration = 0.2f;
    a.transitionIn = &transition;
    Wake();
    a.Show();
    EXPECT_TRUE(animator.GetBool("Open"));
    Step(6);
    EXPECT_EQ(a.State(), Menu::States::Show) << "waits its duration whatever the animation does";
    Step(10);
    EXPECT_EQ(a.State(), Menu::States::Shown);
}

// No root is built here, so asking for the instance makes the object and the manager, and the
// blocker is there as soon as the call returns.
TEST_F(MenuManagerTest, InstanceIsCreatedOnDemandNamedAfterItsType) {
    MenuManager* created = MenuManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetGameObject().Name(), "BrelkTools.Menus.MenuManager");
    EXPECT_NE(created->Blocker(), nullptr);
}

} // namespace

namespace {

// The interface authored as a scene file: canvas, manager, a menu with its body and transition.
TEST_F(MenuManagerTest, InterfaceLoadsFromASceneFile) {
    // A content folder of its own, apart from dataDir. It has to outlive the loading below and is
    // removed when the test ends.
    Testing::TempDir content;
    std::filesystem::create_directories(content.File("scenes"));
    std::filesystem::create_directories(content.File("menus"));
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the engine reads it.
    std::ofstream(content.File("menus/Fade.json"))
        << R"({"type": "BrelkTools.Menus.Transitions.Fade", "duration": 0.1, "fadeEase": "OutQuad"})";
    // The numeric ids tie the parts together: the manager's menu list points at component 11, that
    // menu's body at component 21, and its end event at object 30, the title, which starts
    // inactive.
    std::ofstream(content.File("scenes/Ui.scene.json")) << R"({"objects": [
      {"id": 1, "name": "Interface", "components": [
         {"type": "Platform.Canvas", "sortingOrder": 3},
         {"type": "Platform.CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
         {"type": "Platform.GraphicRaycaster"},
         {"type": "BrelkTools.Menus.MenuManager", "id": 2, "transitionIn": "menus/Fade.json",
          "menuList": {"win": 11}}],
       "children": [
         {"id": 10, "name": "Win", "components": [
            {"type": "Platform.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
             "anchoredPosition": [500, 0]},
            {"type": "Menus.Win", "id": 11, "body": 21,
             "OnShowEndEvent": {"calls": [{"target": 30, "method": "SetActive", "argument": "Bool", "bool": true}]}}],
          "children": [
            {"id": 20, "name": "Body", "components": [
               {"type": "Platform.Image", "color": [1, 0, 0, 1], "sprite": "Panel"},
               {"type": "Platform.RectTransform", "sizeDelta": [800, 400], "pivot": [0.5, 0]},
               {"type": "Platform.CanvasGroup", "alpha": 1},
               {"type": "BrelkTools.Menus.Body", "id": 21}]},
            {"id": 30, "name": "Title", "active": false, "components": [
               {"type": "Platform.Text", "text": "LEVEL 1", "fontSize": 60, "alignment": "UpperCenter"},
               {"type": "Platform.RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "sizeDelta": [0, 100]}]}]}]}]})";
    // The engine is replaced only once the files are written, so that it starts on the finished
    // folder.
    RestartEngine(content.Path());
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Ui"));
    MenuManager* loaded = MenuManager::Instance();
    ASSERT_NE(loaded, nullptr);
    Menu* win = loaded->MenuList().Win();
    ASSERT_NE(win, nullptr);
    // The typed entry from the menu list and the lookup by object name must lead to the same menu.
    EXPECT_EQ(loaded->GetMenu("Win"), win);
    EXPECT_EQ(win->State(), Menu::States::Hidden);
    EXPECT_EQ(RectTransform::Of(win->GetGameObject())->AnchoredPosition(), Vec2(0, 0));
    ASSERT_NE(win->GetBody(), nullptr);
    win->Show();
    Step(10);
    EXPECT_EQ(win->State(), Menu::States::Shown);
    EXPECT_TRUE(GetEngine().Find("Title")->ActiveSelf()) << "the scene-bound end event showed the title";
    RectTransform& body = *win->GetBody()->RectTransform();
    // On a 1080 x 1920 screen the 800 wide body is centred, with (1080 - 800) / 2 = 140 on each
    // side. Its pivot is at the bottom, so the lower edge sits at half the height, 960.
    EXPECT_EQ(UiTests::ScreenRect(body), (Rect{140, 960, 800, 400}));
    std::vector<CanvasDrawItem> draw;
    GetEngine().Get<CanvasSystem>().BuildDrawList(draw);
    // The body's image and the title are the only items. The blocker is not drawn, and the title
    // is in the list only because the end event activated it.
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw[0].sprite, "Panel");
    EXPECT_EQ(draw[0].sortingOrder, 3);
    EXPECT_EQ(draw[1].text, "LEVEL 1");
    EXPECT_EQ(draw[1].alignment, TextAnchor::UpperCenter);
    EXPECT_EQ(draw[1].corners[1], Vec3(0, 1920, 0)) << "the title's top-left corner is the screen's";
}

// A menu destroyed during its transition releases its block: the interface takes input again.
struct DestroyCase {
    const char* name;
    bool hide;
    bool wholeObject;
};
class DestroyDuringTransition : public MenuManagerTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyDuringTransition, ReleasesTheBlock) {
    BuildRoot();
    RecordingMenu& a = AddScreen("A");
    RecordingMenu& other = AddScreen("Other");
    auto& fade = Asset<Fade>("Fade");
    fade.duration = 0.3f;
    a.transitionIn = &fade;
    a.transitionOut = &fade;
    other.transitionIn = &fade;
    Wake();
    if (GetParam().hide) {
        // The menu has to be shown first, because Hide on a hidden menu finishes at once and would
        // leave no transition to interrupt.
        a.ShowImmediately();
        a.Hide(Note("callback"));
    } else {
        a.Show(Note("callback"));
    }
    other.Show(); // a second transition holds its own block
    // Three of the fade's 18 frames have run, so both transitions are still going and hold a block
    // each.
    Step(3);
    ASSERT_EQ(manager->BlockCount(), 2);
    // Drops the entries made before the destruction, so whatever is found below was logged after
    // it.
    Calls().clear();
    if (GetParam().wholeObject)
        Destroy(a.GetGameObject());
    else
        Destroy(a);
    Step(1);
    EXPECT_EQ(manager->BlockCount(), 1) << "only the destroyed menu's block is released";
    // Runs well past the other menu's fade, so its block is released in the ordinary way and the
    // count reaches 0.
    Step(40);
    EXPECT_FALSE(manager->IsBlocked());
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
    EXPECT_EQ(other.State(), Menu::States::Shown);
    // Searching backwards from position 0 matches only at the start of the entry, so this finds
    // the destroyed menu's hooks and events and passes over those of "Other".
    for (const std::string& call : Calls()) EXPECT_EQ(call.rfind("A.", 0), std::string::npos) << call;
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "callback"), 0)
        << "a destroyed screen calls nobody back";
}

// The four rows combine both transitions with both ways of destroying the menu.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyDuringTransition,
                         ::testing::Values(DestroyCase{"ShowObject", false, true},
                                           DestroyCase{"ShowMenu", false, false},
                                           DestroyCase{"HideObject", true, true},
                                           DestroyCase{"HideMenu", true, false}),
                         [](const auto& p) { return std::string(p.param.name); });
} // namespace
