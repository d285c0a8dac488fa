// The loading curtain on the shipped game, as a player sees it: how opaque it is drawn on every
// frame from the game's start and around a level change.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasSystem.h"
#include "run/level/LevelSceneDefault.h"
#include "support/EngineFixture.h"
#include "ui/Background.h"
#include "ui/MenuManager.h"

namespace {

using Gravik::Levels::LevelSceneBase;
using Gravik::Levels::LevelSceneDefault;

class CurtainPlayTest : public Testing::EngineTest {
protected:
    void Boot() {
        // No ads: only the curtain is looked at.
        std::ofstream(dataDir.File("debug-ads.json")) << R"({"fillRate": 0})";
        RestartEngine();
        ASSERT_TRUE(Platform::StartupHooks::RunAll(GetEngine()));
        ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    }

    /// The opacity the curtain's image is drawn with this frame; -1 when it is not drawn at all.
    float CurtainAlpha() {
        auto* menus = BrelkTools::Menus::MenuManager::Instance();
        ::Menus::Background* curtain = menus ? menus->MenuList().Background() : nullptr;
        const Platform::Graphic* image = curtain ? curtain->backgroundImage.Get() : nullptr;
        if (!image) return -1;
        GetEngine().Get<Platform::CanvasSystem>().BuildDrawList(items);
        for (const Platform::CanvasDrawItem& item : items)
            if (item.graphic == image) return item.color.a;
        return -1;
    }

    /// Steps `frames` frames and records the curtain's opacity after each, and whether the end
    /// screens were displayed.
    void Watch(int frames) {
        auto* menus = BrelkTools::Menus::MenuManager::Instance();
        for (int i = 0; i < frames; ++i) {
            Step();
            alphas.push_back(CurtainAlpha());
            bool shown = false;
            if (menus)
                for (BrelkTools::Menus::Menu* screen : std::initializer_list<BrelkTools::Menus::Menu*>{
                         menus->MenuList().Win(), menus->MenuList().Fail()})
                    shown |= screen && screen->IsDisplayed();
            endScreens.push_back(shown);
        }
    }

    /// The first frame at which a curtain that had begun to fade grows more opaque again while it
    /// is still drawn (a flash); -1 when there is none.
    int FlashFrame() const {
        bool fading = false;
        for (std::size_t i = 1; i < alphas.size(); ++i) {
            if (alphas[i] < 0) {
                fading = false;
                continue;
            }
            if (alphas[i - 1] < 0) continue;
            if (alphas[i] < alphas[i - 1] - 1e-4f) fading = true;
            if (fading && alphas[i] > alphas[i - 1] + 1e-4f) return static_cast<int>(i);
        }
        return -1;
    }

    std::string Around(int frame) const {
        std::string out;
        for (int i = std::max(0, frame - 4); i < std::min(static_cast<int>(alphas.size()), frame + 4); ++i)
            out += std::to_string(i) + ":" + std::to_string(alphas[static_cast<std::size_t>(i)]) + " ";
        return out;
    }

    std::vector<Platform::CanvasDrawItem> items;
    std::vector<float> alphas;
    std::vector<bool> endScreens;
};

TEST_F(CurtainPlayTest, AtTheStartTheCurtainIsOpaqueAtOnceThenOnlyFadesAway) {
    Boot();
    Watch(60 * 4);
    ASSERT_FALSE(alphas.empty());
    ASSERT_GE(alphas.size(), 2u);
    EXPECT_EQ(alphas[0], 1.0f) << "the first frame shows the level through the curtain";
    // Opaque while the level loads: until its icon animation starts fading it.
    std::size_t opaque = 0;
    while (opaque < alphas.size() && alphas[opaque] == 1.0f) ++opaque;
    EXPECT_GE(opaque, 2u) << Around(static_cast<int>(opaque));
    const int flash = FlashFrame();
    EXPECT_EQ(flash, -1) << "the curtain comes back over the level: " << Around(flash);
    EXPECT_LT(alphas.back(), 0.0f) << "the curtain is still drawn after 4 s";
    ASSERT_NE(LevelSceneDefault::Instance(), nullptr);
    EXPECT_EQ(LevelSceneDefault::Instance()->State(), LevelSceneBase::States::Intro);
}

TEST_F(CurtainPlayTest, BetweenLevelsTheCurtainComesUpThenOnlyFadesAway) {
    Boot();
    Platform::InputScript script;
    std::string error;
    ASSERT_TRUE(
        Platform::InputScript::Load(Testing::RepoContent() + "/scripts/Level01Lose.json", script, error))
        << error;
    GetEngine().Get<Platform::InputSystem>().PlayScript(std::move(script));
    LevelSceneDefault* first = nullptr;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Step();
        first = LevelSceneDefault::Instance();
        if (first && first->State() == LevelSceneBase::States::Unload) break;
    }
    ASSERT_TRUE(first && first->State() == LevelSceneBase::States::Unload);
    // Told apart by run-wide number: the next level may be made where the last one's memory was.
    const std::uint64_t firstId = first->InstanceId();
    Watch(60 * 5);
    float most = 0;
    for (float a : alphas) most = std::max(most, a);
    EXPECT_EQ(most, 1.0f) << "the curtain never covered the level change";
    const int flash = FlashFrame();
    EXPECT_EQ(flash, -1) << "the curtain comes back over the new level: " << Around(flash);
    EXPECT_LT(alphas.back(), 0.0f);
    ASSERT_NE(LevelSceneDefault::Instance(), nullptr);
    ASSERT_NE(LevelSceneDefault::Instance()->InstanceId(), firstId);
    // Once the curtain starts to go, the last level's Fail screen is gone (no ghost of it shows
    // through over the new level).
    bool covered = false;
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        covered |= alphas[i] == 1.0f;
        if (covered && alphas[i] >= 0 && alphas[i] < 1.0f) {
            EXPECT_FALSE(endScreens[i])
                << "the Fail screen still shows at frame " << i << ": " << Around(int(i));
            break;
        }
    }
}

} // namespace
