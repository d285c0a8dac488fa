/*
 * Loads a preview scene for each screen and checks that the screen arrives shown, with its
 * references connected and nothing logged as a warning or error. One table row describes a screen:
 * its name leads to the scene file and the menu list entry, one function finds the component, and
 * another inspects its fields. The screen is reached both by type search and through the manager's
 * list, and the two must give the same object. Adding a screen takes a table row and a branch in
 * the name lookup.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/AutoCreatedServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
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
using BrelkTools::Menus::Menu;

namespace {

// The name serves as scene file name, expected screen ID, list key and test suffix, so these have
// to agree. The wired function receives a screen that is already known to be non-null and shown.
struct PrefabCase {
    const char* name;
    std::function<Menu*(Engine&)> find;
    std::function<bool(Menu&)> wired;
};

// Returns the concrete screen as a Menu, so that rows of different types fit one table. The row's
// wired function casts back with static_cast, which is unchecked, so both must name the same type.
template <class T> std::function<Menu*(Engine&)> Find() {
    return [](Engine& e) -> Menu* { return e.FindObjectOfType<T>(true); };
}

/// The screen the manager's list hands out under the screen's own name.
Menu* Listed(const std::string& name) {
    // The manager instance is dereferenced directly, so a scene with a manager must be loaded
    // first. An unknown name gives null, which then fails the comparison with the screen that was
    // found.
    const BrelkTools::Menus::MenuList& list = BrelkTools::Menus::MenuManager::Instance()->MenuList();
    if (name == "Background") return list.Background();
    if (name == "InGame") return list.InGame();
    if (name == "IntroSimple") return list.IntroSimple();
    if (name == "Intro") return list.Intro();
    if (name == "Tuto") return list.Tuto();
    if (name == "TargetDestroyTuto") return list.TargetDestroyTuto();
    if (name == "Win") return list.Win();
    if (name == "Fail") return list.Fail();
    return nullptr;
}

class ScreenPrefabs : public Testing::EngineTest, public ::testing::WithParamInterface<PrefabCase> {};

TEST_P(ScreenPrefabs, PreviewSceneShowsTheWiredScreen) {
    NimbKit::AutoCreatedServices::Ensure<NimbTime>();
    // Capturing starts before the load, so that messages from loading and from the first frames
    // are counted too.
    LogCapture log;
    const std::string scene = std::string("scenes/screens/") + GetParam().name + ".scene.json";
    ASSERT_TRUE(GetEngine().Scenes().LoadScene(scene)) << scene;
    // The screen needs frames to wake up and reach its shown state.
    Step(2);
    Menu* screen = GetParam().find(GetEngine());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ID(), GetParam().name);
    EXPECT_EQ(Listed(GetParam().name), screen) << "the scene's menu list points into the prefab instance";
    EXPECT_EQ(screen->State(), Menu::States::Shown);
    ASSERT_NE(screen->GetBody(), nullptr);
    EXPECT_NE(screen->GetBody()->CanvasGroup(), nullptr);
    EXPECT_TRUE(GetParam().wired(*screen));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPrefabs,
    ::testing::Values(
        PrefabCase{"Background", Find<Menus::Background>(),
                   [](Menu& m) {
                       // The colour comparison depends on this being the first show, when the
                       // splash look applies.
                       auto& s = static_cast<Menus::Background&>(m);
                       return s.iconRectTransform && s.backgroundCanvasGroup && s.iconSplashScreen &&
                              s.backgroundImage && s.loadingCanvasGroup && s.autoSplashScreen &&
                              s.backgroundImage->GetColor() == s.backgroundColorSplashScreen;
                   }},
        PrefabCase{"InGame", Find<Menus::InGame>(),
                   [](Menu& m) {
                       // The badge must be connected yet inactive, since it stays hidden until a
                       // multiplier pops.
                       auto& s = static_cast<Menus::InGame&>(m);
                       return s.scoreText && s.scoreText->GetText() == "000" && s.multiplicatorText &&
                              s.multiplicatorCanvasGroup && s.multiplicatorElipse &&
                              !s.multiplicatorCanvasGroup->GetGameObject().ActiveSelf();
                   }},
        PrefabCase{"IntroSimple", Find<Menus::IntroSimple>(),
                   [](Menu& m) { return static_cast<Menus::IntroSimple&>(m).IsListening(); }},
        PrefabCase{"Intro", Find<Menus::Intro>(),
                   [](Menu& m) {
                       // The button has to be active as well as connected, because showing the
                       // screen switches it on.
                       auto& s = static_cast<Menus::Intro&>(m);
                       return s.tapToHatch && s.fullScreenButton && s.fullScreenButton->ActiveSelf();
                   }},
        PrefabCase{"Tuto", Find<Menus::Tuto>(),
                   [](Menu& m) { return static_cast<Menus::Tuto&>(m).IsListening(); }},
        PrefabCase{"TargetDestroyTuto", Find<Menus::TargetDestroyTuto>(), [](Menu&) { return true; }},
        PrefabCase{"Win", Find<Menus::Win>(),
                   [](Menu& m) {
                       // The counter starts at 0 while the level number starts at 1.
                       auto& s = static_cast<Menus::Win&>(m);
                       return s.text && s.text->GetText() == "0" && s.levelNumberText &&
                              s.levelNumberText->GetText() == "1";
                   }},
        PrefabCase{"Fail", Find<Menus::Fail>(),
                   [](Menu& m) {
                       // Shares the level numbering of the win screen, so a fresh player also
                       // reads 1 here.
                       auto& s = static_cast<Menus::Fail&>(m);
                       return s.levelNumberText && s.levelNumberText->GetText() == "1";
                   }}),
    [](const ::testing::TestParamInfo<PrefabCase>& p) { return std::string(p.param.name); });

} // namespace
