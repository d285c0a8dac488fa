#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/Game.h"
#include "platform/engine/Backend.h"
#include "support/EngineFixture.h"

namespace GameTest {

/// An engine on a small content folder of its own: a game scene (Game with the game's module),
/// two level scenes "A" and "B" with editor-only objects, their level data and a progression
/// that serves A for even level numbers and B for odd ones.
class GameContentTest : public Testing::EngineTest {
protected:
    GameContentTest() { WriteContent(); }

    void Write(const std::string& relativePath, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(content.Path()) / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// Restarts the engine on the content, runs the start-up hooks and loads the game scene.
    NimbGame::Games::Game& Boot() {
        RestartEngine(content.Path());
        Platform::StartupHooks::RunAll(GetEngine());
        EXPECT_TRUE(GetEngine().Scenes().LoadScene("Game"));
        NimbGame::Games::Game* game = NimbGame::Games::Game::Instance();
        EXPECT_NE(game, nullptr);
        return *game;
    }

    /// Steps frames until `done` holds (at most `maxFrames`); returns whether it did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    Testing::TempDir content;

private:
    void WriteContent() {
        Write("scenes/Game.scene.json", R"({"objects": [
            {"id": 1, "name": "Game", "components": [
                {"type": "NimbGame.Games.Game", "setting": "resources/Setting.json",
                 "levelProgression": "resources/Progression.json"},
                {"type": "Gravik.Games.GravikGameModule"}]}]})");
        for (const char* name : {"A", "B"}) {
            std::string n = name;
            Write("levels/" + n + ".scene.json",
                  R"({"objects": [
                {"id": 1, "name": "Level )" +
                      n + R"(", "components": [{"type": "NimbGame.Levels.LevelScenes.LevelScene"}]},
                {"id": 2, "name": "Props )" +
                      n + R"(", "children": [
                    {"id": 3, "name": "Prop"},
                    {"id": 4, "name": "Hidden Guide", "tag": "LevelSceneEditor", "active": false}]},
                {"id": 5, "name": "Editor Camera", "tag": "LevelSceneEditor"}]})");
            Write("resources/" + n + ".json", R"({"type": "Gravik.Levels.LevelDataDefault", "sceneName": ")" +
                                                  n + R"(", "analyticsId": "id-)" + n + R"("})");
        }
        Write("resources/Setting.json", R"({"type": "NimbGame.Games.Setting", "deathColorDuration": 0.75})");
        Write("resources/Progression.json", R"({"type": "NimbGame.Levels.LevelProgression",
            "defaultlevel": "resources/A.json", "seed": 5,
            "loops": [{"levelMin": 0, "steps": [{"levels": ["resources/A.json"]}, {"levels": ["resources/B.json"]}]}]})");
    }
};

/// Subscribes a callable to a signal for the lifetime of the object (signals outlive engines).
template <class S> class Listen {
public:
    explicit Listen(std::function<void()> fn)
        : token(NimbKit::Signals::Get<S>().AddListener(std::move(fn))) {}
    ~Listen() { NimbKit::Signals::Get<S>().RemoveListener(token); }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

private:
    Platform::Event<>::Token token;
};

} // namespace GameTest
