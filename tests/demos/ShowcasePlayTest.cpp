// The showcase's PLAY, tapped as a player taps it: the game starts in its place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/LevelDataScene.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Loads the showcase and taps at positions taken from the laid-out button rather than at fixed
// numbers, so moving the button does not break the tests. One test follows a tap into the running
// game, the other shows that a near miss changes nothing.
class ShowcasePlayTest : public Testing::EngineTest {
protected:
    ShowcasePlayTest() {
        EXPECT_TRUE(StartupHooks::RunAll(GetEngine()));
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Showcase"));
        Step(10);
    }
    // Looked up afresh on each call, so it tells whether the button exists now; the second test
    // relies on that to see that the showcase is still there.
    Button* PlayButton() {
        std::vector<Button*> buttons;
        GetEngine().FindObjectsOfType(buttons);
        for (Button* b : buttons)
            if (b->GetGameObject().Name() == "Play Button") return b;
        return nullptr;
    }
    // Press and release fall in separate frames at the same point, so the button receives a tap
    // and not a drag.
    void Tap(Vec2 at) {
        auto& input = GetEngine().Get<InputSystem>();
        input.FeedFinger(3, TouchPhase::Began, at.x, at.y);
        Step();
        input.FeedFinger(3, TouchPhase::Ended, at.x, at.y);
        Step();
    }
    // Corners 0 and 2 are diagonally opposite, so their average is the middle: (400, 300) and
    // (680, 420) give (540, 360). The result goes to Tap unchanged, as screen pixels.
    static Vec2 Centre(const Component& c) {
        Vec3 corners[4];
        c.GetGameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Gives "none" when there is no game yet, when it has no level data, and when that data is of
    // another type, since dynamic_cast yields null for the last two. This lets the test call it on
    // any frame while loading is under way.
    std::string LoadedLevel() {
        auto* game = NimbGame::Games::Game::Instance();
        auto* data = game ? dynamic_cast<NimbGame::Levels::LevelScenes::LevelDataScene*>(game->GetLevelData())
                          : nullptr;
        return data ? data->SceneName() : "none";
    }
};

TEST_F(ShowcasePlayTest, TappingPlayStartsTheGameAtTheSavedLevel) {
    Button* play = PlayButton();
    ASSERT_NE(play, nullptr);
    LogCapture log(false);
    Tap(Centre(*play));
    EXPECT_EQ(log.Count(LogLevel::Message, "Loading the scene Game"), 1);
    Step(2);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "Game");
    EXPECT_EQ(GetEngine().Find("Play Button"), nullptr) << "the showcase stayed under the game";
    // The level becomes available some time after the scene does, so this polls for up to 600
    // frames and stops as soon as a name appears. If none does, the next check fails showing
    // "none".
    for (int frame = 0; frame < 600 && LoadedLevel() == "none"; ++frame) Step();
    EXPECT_EQ(LoadedLevel(), "Level01");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ShowcasePlayTest, ATapBesidePlayStaysOnTheShowcase) {
    Button* play = PlayButton();
    ASSERT_NE(play, nullptr);
    const Vec2 at = Centre(*play);
    // 400 pixels above the button's centre, with the same two frames of waiting as the test above,
    // in which a hit would have changed the scene.
    Tap({at.x, at.y + 400});
    Step(2);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "Showcase");
    EXPECT_NE(PlayButton(), nullptr);
}

} // namespace
