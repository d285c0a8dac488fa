// The intro screens of the shipped game and the tap that starts play, however early it comes.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"
#include "ui/IntroSimple.h"
#include "ui/MenuManager.h"

namespace {

using BrelkTools::Menus::Menu;
using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;

class IntroScreensPlayTest : public Testing::EngineTest, public ::testing::WithParamInterface<int> {};

// A tap `GetParam()` frames after the intro screen starts showing (0: in the same frame the show
// began, the curtain still fading) starts play, and both intro screens are gone once they finish
// showing; none of them is left over the run.
TEST_P(IntroScreensPlayTest, ATapStartsPlayAndTakesBothIntroScreensAway) {
    ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    auto* menus = BrelkTools::Menus::MenuManager::Instance();
    ASSERT_NE(menus, nullptr);
    Menu* intro = menus->MenuList().IntroSimple();
    Menu* tuto = menus->MenuList().Tuto();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(tuto, nullptr);
    for (int frame = 0; frame < 60 * 10 && !intro->IsDisplayed(); ++frame) Step();
    ASSERT_EQ(intro->State(), Menu::States::Show) << "the intro shows with its transition";
    Step(GetParam());
    Platform::LogCapture log;
    auto& input = GetEngine().Get<Platform::InputSystem>();
    input.FeedFinger(3, Platform::TouchPhase::Began, 540, 700);
    Step();
    input.FeedFinger(3, Platform::TouchPhase::Ended, 540, 700);
    Step(60);
    LevelSceneDefault* level = LevelSceneDefault::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->State(), LevelSceneBase::States::Play);
    EXPECT_FALSE(intro->IsDisplayed()) << "\"TAP TO START\" stays over the run";
    EXPECT_FALSE(tuto->IsDisplayed()) << "\"DRAG TO STEER\" stays over the run";
    EXPECT_EQ(log.Count("The menu is already hidden"), 0);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterTheShowBegan, IntroScreensPlayTest, ::testing::Values(0, 2, 8, 30),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "After" + std::to_string(p.param) + "Frames";
                         });

} // namespace
