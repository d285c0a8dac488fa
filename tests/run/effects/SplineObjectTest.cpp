/*
 * Checks how an object beside a track is stored as a distance along it plus an offset to the right
 * and up, and how it is placed again from those values. RepositionateInitialize measures the
 * object against one spline, and RepositionateReplace then puts it at the same values on another,
 * so the first must run before the second. The tracks are straight, which lets the expected
 * numbers be read off the coordinates.
 */
#include "run/effects/SplineObject.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Gravik::Levels::LevelSceneDefaults::SplineObject;

namespace {

class SplineObjectTest : public Testing::EngineTest {
protected:
    Spline& Track(std::initializer_list<Vec3> points) {
        Spline& spline = Make("Track").AddComponent<Spline>();
        for (const Vec3& p : points) spline.AppendPoint(p);
        return spline;
    }
};

TEST_F(SplineObjectTest, RecordsDistanceSignedOffsetAndHeight) {
    Spline& track = Track({Vec3(0, 0, 0), Vec3(0, 0, 50), Vec3(0, 0, 100)});
    GameObject& tree = Make("Tree");
    // On a track along +z this position splits directly into right -3, up 2 and distance 40.
    tree.GetTransform().SetPosition(Vec3(-3, 2, 40));
    SplineObject& object = tree.AddComponent<SplineObject>();
    object.RepositionateInitialize(&track);
    EXPECT_EQ(object.Spline(), &track);
    EXPECT_NEAR(object.SplineDistance(), 40.0f, 0.05f);
    EXPECT_NEAR(object.SplineRight(), -3.0f, 0.01f) << "left of the track is negative";
    EXPECT_NEAR(object.SplineUp(), 2.0f, 1e-4f);
    EXPECT_NEAR(object.SplineTF(), track.DistanceToParameter(object.SplineDistance()), 1e-4f);
}

TEST_F(SplineObjectTest, FollowsTheTrackWhenItIsEdited) {
    Spline& track = Track({Vec3(0, 0, 0), Vec3(0, 0, 50), Vec3(0, 0, 100)});
    GameObject& rock = Make("Rock");
    rock.GetTransform().SetPosition(Vec3(4, 1, 20));
    SplineObject& object = rock.AddComponent<SplineObject>();
    object.RepositionateInitialize(&track);
    // The track turns into +X: the rock must stay 20 along, 4 to the right, 1 up.
    Spline& turned = Track({Vec3(0, 0, 0), Vec3(50, 0, 0), Vec3(100, 0, 0)});
    // Distance 20 becomes x = 20, height 1 stays y, and 4 to the right becomes z = -4. The object
    // is also turned to face along the new track.
    object.RepositionateReplace(&turned);
    Vec3 p = rock.GetTransform().Position();
    EXPECT_NEAR(p.x, 20.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, -4.0f, 0.01f) << "the right of a track heading +X is -Z";
    EXPECT_GT(glm::dot(rock.GetTransform().Forward(), Vec3(1, 0, 0)), 0.999f);
}

TEST_F(SplineObjectTest, AnEmptyTrackIsReportedAndChangesNothing) {
    GameObject& lamp = Make("Lamp");
    lamp.GetTransform().SetPosition(Vec3(1, 2, 3));
    SplineObject& object = lamp.AddComponent<SplineObject>();
    LogCapture log;
    object.RepositionateInitialize(nullptr);
    object.RepositionateReplace(nullptr);
    // One warning for each of the two calls; neither may move the object.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    EXPECT_EQ(lamp.GetTransform().Position(), Vec3(1, 2, 3));
}

} // namespace
