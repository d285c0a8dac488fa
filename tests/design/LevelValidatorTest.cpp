/*
 * Runs the level validator over the shipped levels, a small written progression and copies of
 * Level01, and compares the problems it returns. For the copies, a table entry alters the parsed
 * scene in memory, the result is written to a scratch content folder, and the engine is then
 * restarted on that folder. An altered copy must give one problem with the expected level, object
 * and field, while the unaltered copy must give none. Files have to be written before the engine
 * starts on them.
 */
#include "design/LevelValidator.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "game/LevelProgression.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Serialization.h"
#include "support/EngineFixture.h"

namespace {

using Gravik::Levels::LevelProblem;
using Gravik::Levels::LevelValidator;
using Platform::OrderedJson;
namespace fs = std::filesystem;

// Joins the problems one to a line, so a failed count shows what was reported.
std::string Lines(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const LevelProblem& p : problems) out += p.Line() + "\n";
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folder is made first because a file stream does not create one. The temporary stream
// closes at the end of its statement, so the text is on disk before the engine reads it.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A content folder that is the repository's, but for the levels folder and a scratch folder of
// the test's own.
class ValidatorTest : public Testing::EngineTest {
protected:
    // Entries are linked rather than copied, so a write under a linked folder would land in the
    // repository. The levels folder is a real one, which keeps the broken scenes in the scratch
    // folder.
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(Testing::RepoContent()))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(),
                                             content.Path() + "/" + entry.path().filename().string());
        fs::create_directories(content.Path() + "/levels");
    }

    // Call this after the test's files are written. The hooks run after the restart because they
    // belong to the new engine, which GetEngine() returns only from then on.
    void Start() {
        RestartEngine(content.Path());
        Platform::StartupHooks::RunAll(GetEngine());
    }

    // Parses the file anew on each call, so one case's changes cannot reach the next.
    static OrderedJson Level01() {
        return OrderedJson::parse(ReadFile(Testing::RepoContent() + "/levels/Level01.scene.json"));
    }

    Testing::TempDir content;
};

// The object named `name` anywhere in a scene file's tree.
OrderedJson& Named(OrderedJson& scene, const std::string& name) {
    // A std::function, since the lambda calls itself by name. It searches depth first, an object
    // before its children, and the first match wins where names repeat.
    std::function<OrderedJson*(OrderedJson&)> find = [&](OrderedJson& list) -> OrderedJson* {
        for (OrderedJson& object : list) {
            if (object.value("name", "") == name) return &object;
            if (object.contains("children"))
                if (OrderedJson* found = find(object["children"])) return found;
        }
        return nullptr;
    };
    OrderedJson* found = find(scene["objects"]);
    // Throwing ends the test with the name, so a case cannot go on with an unaltered scene when
    // Level01 no longer has the object.
    if (!found) throw std::runtime_error("no object named " + name);
    return *found;
}

// The component of `type` on the named object (added as an override when the file has none).
OrderedJson& ComponentOf(OrderedJson& scene, const std::string& name, const std::string& type) {
    // Indexing an object that has no components creates the entry as null; the loop then runs zero
    // times and push_back turns it into an array.
    OrderedJson& object = Named(scene, name);
    for (OrderedJson& component : object["components"])
        if (component["type"] == type) return component;
    object["components"].push_back({{"type", type}});
    // The reference points into the array, so it holds only until another component is pushed or
    // erased.
    return object["components"].back();
}

TEST_F(ValidatorTest, ShippedLevelsAreSound) {
    // Restarts without a path, so the scratch folder prepared by SetUp is not the content under
    // test.
    RestartEngine();
    Platform::StartupHooks::RunAll(GetEngine());
    auto* progression = Platform::Resources::Load<NimbGame::Levels::LevelProgression>("LevelProgression");
    ASSERT_NE(progression, nullptr);
    std::vector<LevelProblem> problems = LevelValidator::ValidateProgression(GetEngine(), *progression);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(ValidatorTest, ProgressionProblemsNameTheStepAndTheMissingScene) {
    WriteFile(content.File("extra/Lost.json"),
              R"({"type": "Gravik.Levels.LevelDataDefault", "sceneName": "Nowhere"})");
    WriteFile(content.File("extra/Progression.json"), R"({"type": "NimbGame.Levels.LevelProgression",
        "loops": [{"levelMin": 2, "steps": [{"levels": ["extra/Lost.json"]}, {"levels": []}]}]})");
    Start();
    auto* progression =
        GetEngine().Assets().Load<NimbGame::Levels::LevelProgression>("extra/Progression.json");
    ASSERT_NE(progression, nullptr);
    std::vector<LevelProblem> problems = LevelValidator::ValidateProgression(GetEngine(), *progression);
    // The file sets no defaultlevel, its second step is empty, and Lost.json names a scene that
    // has no file. Reading the problems by index also fixes their order.
    ASSERT_EQ(problems.size(), 3u) << Lines(problems);
    EXPECT_EQ(problems[0].Line(), "LevelProgression: loops[0].steps[1]: levels: no level in the step");
    EXPECT_EQ(problems[1].field, "defaultlevel");
    EXPECT_EQ(problems[2].level, "Nowhere");
    EXPECT_EQ(problems[2].field, "scene");
}

// One way to break Level01 and the single problem it must cause. The object is a path from the
// scene's root such as "Obstacles/Block 1", "-" where a needed component is nowhere in the scene,
// or the scene file's own path when the file as a whole is refused.
struct BrokenRule {
    const char* name;
    std::function<void(OrderedJson&)> breakIt;
    const char* object; ///< the object the one problem names
    const char* field;  ///< and its field
};

class BrokenLevelTest : public ValidatorTest, public ::testing::WithParamInterface<BrokenRule> {};

TEST_P(BrokenLevelTest, ReportsExactlyThatProblem) {
    OrderedJson scene = Level01();
    GetParam().breakIt(scene);
    // A case may replace the whole tree with a string of raw text. Dumping that would quote and
    // escape it into valid JSON, so the text is written as it stands.
    WriteFile(content.File("levels/Broken.scene.json"),
              scene.is_string() ? scene.get<std::string>() : scene.dump(2));
    Start();
    std::vector<LevelProblem> problems = LevelValidator::ValidateScene(GetEngine(), "Broken");
    // One break must not draw follow-up problems. The assertion also guards the reads of
    // problems[0] below.
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].level, "Broken");
    EXPECT_EQ(problems[0].object, GetParam().object) << problems[0].Line();
    EXPECT_EQ(problems[0].field, GetParam().field) << problems[0].Line();
}

// The baseline for the table: same name, path and formatting as the broken copies, so a problem
// reported there comes from the change made to it.
TEST_F(ValidatorTest, TheUnbrokenCopyOfLevel01IsSound) {
    WriteFile(content.File("levels/Broken.scene.json"), Level01().dump(2));
    Start();
    std::vector<LevelProblem> problems = LevelValidator::ValidateScene(GetEngine(), "Broken");
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// Scene files refer to objects by id, so a reference is redirected by writing another object's
// number.
int IdOf(OrderedJson& scene, const std::string& name) {
    return Named(scene, name)["id"].get<int>();
}

// The names become parts of test names, so they must be unique and hold only letters, digits or
// underscores. The object names looked up in the lambdas must exist in Level01.
const BrokenRule brokenRules[] = {
    {"MalformedFile", [](OrderedJson& s) { s = "{\"objects\": [{\"id\": 1, "; }, "levels/Broken.scene.json",
     "file"},
    {"NoLevelScene", [](OrderedJson& s) { Named(s, "Level")["components"] = OrderedJson::array(); }, "-",
     "Gravik.Levels.LevelSceneDefault"},
    {"FollowCameraUnset",
     [](OrderedJson& s) {
         ComponentOf(s, "Level", "Gravik.Levels.LevelSceneDefault")["playerFollowCamera"] = nullptr;
     },
     "Level", "playerFollowCamera"},
    {"DeathCameraWithoutRig",
     [](OrderedJson& s) {
         OrderedJson& components = Named(s, "DeathCamera")["components"];
         // Erasing the first component moves the next one to index 0, and that one loses its
         // rigCamera. The case therefore relies on the order of components in Level01.
         components.erase(components.begin());
         components[0]["rigCamera"] = nullptr;
     },
     "DeathCamera", "rigCamera"},
    {"HeadSphereUnset",
     [](OrderedJson& s) {
         ComponentOf(s, "PlayerController", "Gravik.Games.PlayerController")["sphereCollider"] = nullptr;
     },
     "PlayerController", "sphereCollider"},
    {"HeadAvoidsNoLayer",
     [](OrderedJson& s) {
         ComponentOf(s, "PlayerController", "Gravik.Games.PlayerController")["collisionLayerMask"] =
             OrderedJson::array();
     },
     "PlayerController", "collisionLayerMask"},
    {"TrackNarrowerThanTheCrowd",
     [](OrderedJson& s) {
         // A radius of 6 spans 12 units against a ten-unit track. The problem is expected on the
         // level's splineWidth, not on the controller changed here.
         ComponentOf(s, "PlayerController", "Gravik.Games.PlayerController")["collisionRadius"] = 6;
     },
     "Level", "splineWidth"},
    {"BlockOnALayerTheHeadIgnores", [](OrderedJson& s) { Named(s, "Block 1")["layer"] = "Default"; },
     "Obstacles/Block 1", "layer"},
    {"BlockAcrossTheTrack",
     [](OrderedJson& s) {
         // Twelve units wide on a ten-unit track, so no gap is left on either side.
         Named(s, "Block 1")["scale"] = {12, 1.2, 1};
     },
     "Obstacles/Block 1", "scale"},
    // Seven units of a ten-unit track, out to its right edge: a head held still against it on
    // the right must cross it all to get round it on the left, more than a drag takes it in a
    // second.
    {"BlockTooWideToSteerRoundInASecond",
     [](OrderedJson& s) {
         Named(s, "Block 1")["scale"] = {7, 1.2, 1};
     },
     "Obstacles/Block 1", "position"},
    {"OpponentTargetOffTheBulletsLayers",
     [](OrderedJson& s) {
         // The guard is changed, but the problem names the block, the object the reference now
         // leads to.
         ComponentOf(s, "Guard 1", "Gravik.Opponents.OpponentDefault")["triggerOpponentGameObject"] =
             IdOf(s, "Block 1");
     },
     "Obstacles/Block 1", "layer"},
    {"OpponentUnseenByCameras",
     [](OrderedJson& s) { ComponentOf(s, "Guard 1", "Platform.MeshRenderer")["enabled"] = false; },
     "Opponents/Guard 1", "Platform.MeshRenderer"},
    {"OpponentWithoutContact",
     [](OrderedJson& s) {
         ComponentOf(s, "Guard 1", "Gravik.Opponents.OpponentDefault")["interactableOpponent"] = nullptr;
     },
     "Opponents/Guard 1", "interactableOpponent"},
    {"GroupWithoutTemplate",
     [](OrderedJson& s) {
         ComponentOf(s, "Group 1", "Gravik.Opponents.OpponentGroup")["opponent"] = nullptr;
     },
     "Opponents/Group 1", "opponent"},
    {"GiantContentUnset",
     [](OrderedJson& s) {
         ComponentOf(s, "Giant 1", "Gravik.Opponents.OpponentGiant")["opponents"][0] = nullptr;
     },
     "Opponents/Giant 1", "opponents"},
    {"AllyLinkedToNothing",
     [](OrderedJson& s) {
         // A list holding one null entry, which differs from an empty list.
         ComponentOf(s, "Ally 1", "Gravik.Games.PlayerVisual")["linkedOpponents"] = {nullptr};
     },
     "Allies/Ally 1", "linkedOpponents"},
    {"AllyWithoutGun",
     [](OrderedJson& s) {
         ComponentOf(s, "Ally 1", "Gravik.Games.PlayerVisual")["shootTransform"] = nullptr;
     },
     "Allies/Ally 1", "shootTransform"},
    {"NoGoal",
     [](OrderedJson& s) {
         auto& objects = s["objects"];
         for (auto it = objects.begin(); it != objects.end(); ++it)
             if ((*it)["name"] == "Goal") {
                 // Erasing invalidates the iterator, so the loop has to stop here. Only root
                 // objects are searched, which is enough for the goal.
                 objects.erase(it);
                 break;
             }
     },
     "-", "Gravik.Interactables.InteractableFinal"},
    {"GoalNarrowerThanTheTrack",
     [](OrderedJson& s) {
         // Only the parent is scaled, yet the problem is expected on its child, whose volume
         // shrinks with it.
         Named(s, "Goal")["scale"] = {0.2, 1, 1};
     },
     "Goal/Trigger", "size"},
    {"GoalVolumeOffTheRunnersLayers",
     [](OrderedJson& s) {
         OrderedJson& goal = Named(s, "Goal");
         // The goal's position is copied into the new object before the push. The push may move
         // the array's elements, so the goal reference must not be used afterwards; the next
         // statement looks the goal up again.
         s["objects"].push_back(
             {{"id", 9000},
              {"name", "Wide"},
              {"position", goal["position"]},
              {"components",
               {{{"type", "Platform.BoxCollider"}, {"size", {40, 4, 1.5}}, {"isTrigger", true}}}}});
         // 9000 is the id of the box just added and must be free in Level01. The box is 40 units
         // wide, so width is not at issue and its layer, left unset, is.
         ComponentOf(s, "Goal", "Gravik.Interactables.InteractableFinal")["triggerInteractableGameObject"] =
             9000;
     },
     "Wide", "layer"},
    {"AllyPointBehindTheGoal",
     [](OrderedJson& s) {
         // The head's own object stands at the start of the run, well short of the goal.
         ComponentOf(s, "Goal", "Gravik.Interactables.InteractableFinal")["allyPoint"] =
             IdOf(s, "PlayerController");
     },
     "Goal", "allyPoint"},
    {"HeadStandsStill",
     [](OrderedJson& s) {
         ComponentOf(s, "PlayerController", "Gravik.Games.PlayerController")["velocityDefault"] = 0;
     },
     "PlayerController", "velocityDefault"},
    {"HeadCrossesTheTrackInOneStep",
     [](OrderedJson& s) {
         // Finite and above zero, so a check for a positive speed alone would let it through.
         ComponentOf(s, "PlayerController", "Gravik.Games.PlayerController")["velocityDefault"] = 1e30;
     },
     "PlayerController", "velocityDefault"},
    {"OpponentOnTheStartLine",
     [](OrderedJson& s) { Named(s, "Guard 1")["position"] = Named(s, "PlayerController")["position"]; },
     "Opponents/Guard 1", "position"},
    {"GroupReachingTheStart",
     [](OrderedJson& s) {
         // A copy, so adding 6 to its third coordinate leaves the head where it is. With a radius
         // of 3, the group's near edge comes to 3 units past the head's coordinate, although its
         // centre is 6 away.
         OrderedJson position = Named(s, "PlayerController")["position"];
         position[2] = position[2].get<float>() + 6;
         Named(s, "Group 1")["position"] = position;
         ComponentOf(s, "Group 1", "Gravik.Opponents.OpponentGroup")["opponentRadius"] = 3;
     },
     "Opponents/Group 1", "position"},
    {"GroupOfAMillion",
     [](OrderedJson& s) { ComponentOf(s, "Group 1", "Gravik.Opponents.OpponentGroup")["number"] = 1000000; },
     "levels/Broken.scene.json", "file"},
    {"TrackPointAt3e38", [](OrderedJson& s) { Named(s, "Point 1")["position"][0] = 3e38; },
     "levels/Broken.scene.json", "file"},
};

INSTANTIATE_TEST_SUITE_P(Rules, BrokenLevelTest, ::testing::ValuesIn(brokenRules),
                         [](const ::testing::TestParamInfo<BrokenRule>& rule) {
                             // Gives test names such as
                             // Rules/BrokenLevelTest.ReportsExactlyThatProblem/NoGoal.
                             return std::string(rule.param.name);
                         });

} // namespace
