/*
 * Plays particle effects for a counted number of frames and checks how many particles come out,
 * how they move and when an effect counts as emitting, playing or alive. MakeEffect gives an
 * effect that is silent until told otherwise; a test then sets its modules, calls Play for timed
 * emission or Emit for immediate particles, and moves time on with Step. A step is a sixtieth of a
 * second, so the expected counts are rate and burst arithmetic over whole frames.
 */
#include "platform/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class ParticleSystemTest : public Testing::EngineTest {
protected:
    /// An effect that does not play on its own, with long-lived particles and no rate.
    ParticleSystem& MakeEffect(const std::string& name = "Effect", Transform* parent = nullptr) {
        // The object starts inactive so that the settings below are in place before SetActive
        // wakes the component; on an active object, playOnAwake could take effect before the line
        // that turns it off.
        GameObject& go = GameObject::CreateInactive(name, parent);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.playOnAwake = false;
        // Ten seconds are 600 steps, more than a test here runs, so at this lifetime particles do
        // not die of age and disturb the counts.
        ps.main.startLifetime = 10;
        ps.emission.rateOverTime = 0;
        go.SetActive(true);
        return ps;
    }
};

struct BurstCase {
    int count;
    int cycles;
    float interval;
};

class ParticleBurstTest : public ParticleSystemTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, BurstEffectEmitsExactlyItsCount) {
    const BurstCase& c = GetParam();
    ParticleSystem& ps = MakeEffect();
    ps.main.duration = 1;
    ps.main.loop = false;
    ps.emission.bursts = {
        {.time = 0, .count = c.count, .cycleCount = c.cycles, .repeatInterval = c.interval}};
    ps.Play();
    Step(60);
    EXPECT_EQ(ps.ParticleCount(), c.count * c.cycles);
    Step(60);
    EXPECT_EQ(ps.ParticleCount(), c.count * c.cycles) << "a finished cycle emits no more";
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "its particles are still alive";
}

// The last case has its four bursts due within 3 milliseconds, inside a single frame of about
// 16.7, so one step must be able to fire several repeats: 5 times 4 gives 20.
INSTANTIATE_TEST_SUITE_P(Counts, ParticleBurstTest,
                         ::testing::Values(BurstCase{1, 1, 0.1f}, BurstCase{12, 1, 0.1f},
                                           BurstCase{30, 3, 0.2f}, BurstCase{5, 4, 0.001f}));

TEST_F(ParticleSystemTest, BurstAtStartIsOutAfterOneFrame) {
    ParticleSystem& ps = MakeEffect();
    ps.emission.bursts = {{.time = 0, .count = 8}};
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 0);
    Step();
    EXPECT_EQ(ps.ParticleCount(), 8);
}

// Particles are only ever drawn (and each effect draws from a generator of its own): a run
// nobody watches plays the effect but emits and moves none.
TEST_F(ParticleSystemTest, ARunNobodyWatchesEmitsNoParticles) {
    for (bool outcomeOnly : {false, true}) {
        RestartEngine({}, outcomeOnly);
        // Made after the restart, because the effect has to belong to the engine this pass of the
        // loop tests.
        ParticleSystem& ps = MakeEffect();
        ps.emission.bursts = {{.time = 0, .count = 8}};
        ps.emission.rateOverTime = 30;
        ps.Play();
        // Half a second at 30 a second is 15 particles; the watched check asks for 14, so one
        // still due at the last frame does not fail it.
        Step(30);
        EXPECT_TRUE(ps.IsPlaying());
        if (outcomeOnly)
            EXPECT_EQ(ps.ParticleCount(), 0) << "unwatched";
        else
            EXPECT_GE(ps.ParticleCount(), 8 + 14) << "watched: the burst and half a second's rate";
    }
}

TEST_F(ParticleSystemTest, PlayRestartsAFinishedCycleButNotARunningOne) {
    ParticleSystem& ps = MakeEffect();
    ps.main.duration = 0.1f;
    ps.main.loop = false;
    ps.emission.bursts = {{.time = 0, .count = 5}};
    ps.Play();
    // Three frames are 0.05 of the 0.1 seconds, so the next Play falls inside the cycle. The third
    // Play comes after 13 frames, about 0.22 seconds, and adds a second burst: 5 + 5 = 10.
    Step(3);
    ps.Play(); // still emitting: ignored
    Step(10);
    EXPECT_EQ(ps.ParticleCount(), 5);
    ASSERT_FALSE(ps.IsEmitting());
    ps.Play(); // the next flash while the first one's particles still fly
    Step();
    EXPECT_EQ(ps.ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, LoopingEffectRepeatsItsBurstsEveryCycle) {
    ParticleSystem& ps = MakeEffect();
    ps.main.duration = 0.5f;
    // The loop flag keeps its default, which has to be on here. The bursts fall at 0.1, 0.6, 1.1
    // and 1.6 seconds, 4 particles each.
    ps.emission.bursts = {{.time = 0.1f, .count = 4}};
    ps.Play();
    Step(120); // two seconds: four cycles
    EXPECT_EQ(ps.ParticleCount(), 16);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    ParticleSystem& ps = MakeEffect();
    ps.emission.rateOverTime = 30;
    ps.Play();
    Step(60);
    EXPECT_NEAR(ps.ParticleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, NonLoopingEffectStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& ps = MakeEffect();
    ps.main.duration = 0.2f;
    ps.main.loop = false;
    ps.main.startLifetime = 0.5f;
    ps.emission.bursts = {{.time = 0, .count = 3}};
    ps.Play();
    // Twenty frames are 0.33 seconds: past the 0.2 of emission, short of the 0.5 of life. Forty
    // frames are 0.67, by which time the particles from the start have died.
    Step(20);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    Step(20);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsStopped());
}

TEST_F(ParticleSystemTest, DeactivatingThePlayingObjectStopsAndClearsCleanly) {
    ParticleSystem& ps = MakeEffect();
    // The object is already awake, so this does not start the effect now and Play is called by
    // hand; it counts when the object is activated again below.
    ps.main.playOnAwake = true;
    ps.emission.rateOverTime = 100;
    ps.Play();
    Step(10);
    ASSERT_GT(ps.ParticleCount(), 0);
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    Step(10);
    EXPECT_EQ(GetEngine().Get<AnimationSystem>().ParticleSystemCount(), 0);
    ps.Play();
    EXPECT_FALSE(ps.IsPlaying()) << "an inactive effect cannot play";
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying()) << "play on awake starts it again";
    Destroy(ps.GetGameObject());
    Step(2);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessAskedToClear) {
    ParticleSystem& ps = MakeEffect();
    ps.emission.rateOverTime = 60;
    ps.Play();
    Step(30);
    // Read from the effect instead of written as 30, so the check after Stop does not depend on
    // how emission rounds.
    int alive = ps.ParticleCount();
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    Step(10);
    EXPECT_EQ(ps.ParticleCount(), alive) << "no more emission, nothing died yet";
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Play();
    // Emit adds particles without waiting for a step, so Clear has something to remove.
    ps.Emit(5);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying()) << "clear leaves the effect playing";
}

TEST_F(ParticleSystemTest, ParticlesLiveInWorldSpaceAndFallWithGravity) {
    ParticleSystem& ps = MakeEffect();
    ps.GetTransform().SetPosition({5, 0, 0});
    ps.shape.shapeType = ParticleShapeType::Point;
    ps.main.startSpeed = 2;
    ps.main.gravityModifier = 1;
    ps.GetTransform().SetEulerAngles({0, 90, 0}); // +Z turned onto +X
    // Emit fixes position and velocity from the transform as it stands at the call, x 5 and speed
    // 2 along +X, which is why the turn comes before it and the move to -50 after.
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    EXPECT_NEAR(glm::distance(ps.Particles()[0].velocity, Vec3(2, 0, 0)), 0, 1e-5f);
    ps.GetTransform().SetPosition({-50, 0, 0}); // moving the emitter leaves emitted particles where they are
    Step(30);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.position.x, 5 + 2 * 0.5f, 1e-3f);
    // Half a second of fall is about 1.23 units. The loose bound leaves room for how each frame's
    // motion is summed.
    EXPECT_LT(p.position.y, -1.0f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
}

// `min` and `max` are the bounds expected after the multiplier: 2 to 6 times 0.25 gives 0.5 to
// 1.5.
struct SpeedCase {
    ParticleMinMax speed;
    float multiplier;
    float min, max;
};

class ParticleSpeedTest : public ParticleSystemTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ParticleSpeedTest, StartSpeedIsDrawnFromItsRangeTimesTheMultiplier) {
    const SpeedCase& c = GetParam();
    ParticleSystem& ps = MakeEffect();
    ps.main.startSpeed = c.speed;
    ps.main.startSpeedMultiplier = c.multiplier;
    ps.Emit(200);
    float lo = 1e9f, hi = -1e9f;
    // No step has run, so these are starting velocities, and their length is the speed whatever
    // direction the shape gave.
    for (const Particle& p : ps.Particles()) {
        lo = std::min(lo, glm::length(p.velocity));
        hi = std::max(hi, glm::length(p.velocity));
    }
    EXPECT_GE(lo, c.min - 1e-4f);
    EXPECT_LE(hi, c.max + 1e-4f);
    // The extra 0.001 lets a fixed speed pass this strict comparison, where both sides would
    // otherwise be 0.
    EXPECT_LT(hi - lo, c.max - c.min + 1e-3f);
    if (c.max > c.min) {
        EXPECT_GT(hi - lo, (c.max - c.min) * 0.8f) << "draws spread over the range";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ParticleSpeedTest,
                         ::testing::Values(SpeedCase{ParticleMinMax(3.0f), 1, 3, 3},
                                           SpeedCase{ParticleMinMax(3.0f), 0.5f, 1.5f, 1.5f},
                                           SpeedCase{ParticleMinMax(2.0f, 6.0f), 1, 2, 6},
                                           SpeedCase{ParticleMinMax(2.0f, 6.0f), 0.25f, 0.5f, 1.5f}));

TEST_F(ParticleSystemTest, SimulationSpeedScalesTheWholeSimulation) {
    ParticleSystem& slow = MakeEffect("Slow");
    ParticleSystem& fast = MakeEffect("Fast");
    for (ParticleSystem* ps : {&slow, &fast}) {
        ps->shape.shapeType = ParticleShapeType::Point;
        ps->main.startSpeed = 1;
        ps->emission.rateOverTime = 10;
        ps->Play();
    }
    // Changed after Play, so the speed must be read while the effect runs. Thirty frames at speed
    // 2 are one second of effect time, hence 10 particles.
    slow.main.simulationSpeed = 0;
    fast.main.simulationSpeed = 2;
    Step(30);
    EXPECT_EQ(slow.ParticleCount(), 0) << "speed 0 freezes the effect";
    EXPECT_NEAR(fast.ParticleCount(), 10, 1) << "half a second at double speed";
    EXPECT_NEAR(fast.Time(), 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, EmissionNeverExceedsMaxParticles) {
    ParticleSystem& ps = MakeEffect();
    ps.main.maxParticles = 25;
    ps.emission.bursts = {{.time = 0, .count = 100}};
    ps.Play();
    Step();
    EXPECT_EQ(ps.ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildEffects) {
    ParticleSystem& parent = MakeEffect("Parent");
    // Neither effect plays on awake, so the child's state follows from the parent's calls: Play
    // and Stop reach it by default, Play(false) does not.
    ParticleSystem& child = MakeEffect("Child", &parent.GetTransform());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, LifetimeModuleShrinksAndFadesOverTheParticlesLife) {
    ParticleSystem& ps = MakeEffect();
    ps.main.startLifetime = 1;
    ps.main.startSize = 2;
    ps.lifetime.endSize = 0;
    ps.lifetime.endColor = Color(1, 1, 1, 0);
    ps.Emit(1);
    // Half of the one-second life: size 2 on its way to 0 is 1, and alpha 1 on its way to 0 is
    // 0.5.
    Step(30);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(ps.CurrentSize(p), 1.0f, 1e-3f);
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 1e-3f);
}

} // namespace
