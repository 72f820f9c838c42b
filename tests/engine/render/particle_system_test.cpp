/*
 * Runs particle systems in a live scene frame by frame and checks their counts, motion, colour and
 * play state. The fixture builds a stopped system whose particles live 10 s. A test then changes
 * its modules, calls Play and advances with Frames(n), where a frame is 1/60 s, so 30 frames are
 * 0.5 s. Particles due at time 0 are born at the end of the first frame with age 0, which is why
 * tests that depend on age run one extra frame.
 */
#include "engine/render/particle_system.h"

#include "engine/alloc_counter.h"
#include "engine/engine_fixture.h"
#include "engine/random.h"

namespace hb::test {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // A system that waits for Play, with long-lived particles and no rate emission.
    ParticleSystem& MakeSystem(const glm::vec3& at = glm::vec3(0)) {
        SceneObject& o = Make("ps");
        o.transform().localPosition = at;
        auto& ps = o.AddComponent<ParticleSystem>();
        // This is set after AddComponent, so the flag has to be honoured up to the first frame;
        // the idle system further down reads as stopped straight after this call.
        ps.main.playOnAwake = false;
        ps.main.startLifetime = 10;
        // Systems loop unless told otherwise, so a burst would repeat at 5 s; tests that count
        // bursts either end before that or set a shorter duration.
        ps.main.duration = 5;
        ps.emission.rateOverTime = 0;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAtItsTime) {
    ParticleSystem& ps = MakeSystem();
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 5), ParticleSystem::Burst(0.5f, 20)};
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    // Frame 29 ends at 0.483 s, just short of the second burst.
    Frames(28);
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(1);  // frame 30 ends at 0.5 s
    EXPECT_EQ(ps.particleCount(), 25);
    // Runs on to 1.5 s, still inside the first cycle and the particle lifetime, so neither a
    // repeated burst nor a death may change the 25.
    Frames(60);
    EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(ParticleSystemTest, BurstCountIsDrawnBetweenItsBounds) {
    ParticleSystem& ps = MakeSystem();
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 10, 13)};
    ps.Play();
    Frames(1);
    // The count is random, so the test accepts the whole range, both bounds included.
    EXPECT_GE(ps.particleCount(), 10);
    EXPECT_LE(ps.particleCount(), 13);
}

TEST_F(ParticleSystemTest, LoopingSystemRepeatsItsBurstsEachCycle) {
    ParticleSystem& ps = MakeSystem();
    ps.main.duration = 1;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 3)};
    ps.Play();
    // Frame 59 ends at 0.983 s, so the one-second cycle has not yet wrapped.
    Frames(59);
    EXPECT_EQ(ps.particleCount(), 3);
    Frames(1);  // the second cycle starts at 1 s
    EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(ParticleSystemTest, RateEmitsAboutRateParticlesPerSecond) {
    // At 7.5 per second a frame is owed 0.125 of a particle, so fractions must carry over between
    // frames; rounding each frame down would emit none.
    for (float rate : {10.0f, 25.0f, 7.5f}) {
        ParticleSystem& ps = MakeSystem();
        ps.emission.rateOverTime = rate;
        ps.Play();
        Frames(60);
        EXPECT_NEAR(ps.particleCount(), rate, 1.0f) << "rate " << rate;
    }
}

TEST_F(ParticleSystemTest, GravityAndVelocityOverLifetimeFollowBallistics) {
    ParticleSystem& ps = MakeSystem({1, 2, 3});
    // In world space the stored positions include the object's (1, 2, 3), which the expected
    // values below start from.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.startSpeed = 5;
    ps.main.gravityModifier = 1;
    ps.shape.enabled = false;  // from the centre, straight up
    ps.velocityOverLifetime.enabled = true;
    ps.velocityOverLifetime.linear = {2, 0, 0};
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 1)};
    ps.Play();
    Frames(1);  // born at the end of the first frame
    Frames(30);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    float t = 0.5f;
    EXPECT_NEAR(p.age, t, 1e-4f);
    EXPECT_NEAR(p.position.x, 1 + 2 * t, 1e-3f);
    // With t = 0.5 this is 2 + 2.5 - 1.226 = 3.274. A step that applied the new velocity to the
    // whole frame would end about 0.04 lower, far outside the tolerance, so the integration must
    // be exact for constant acceleration.
    EXPECT_NEAR(p.position.y, 2 + 5 * t - 0.5f * 9.81f * t * t, 1e-3f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 5 - 9.81f * t, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldParticlesStayBehind) {
    ParticleSystem& local = MakeSystem();
    ParticleSystem& world = MakeSystem();
    world.main.simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {&local, &world}) {
        ps->main.startSpeed = 0;
        // Without shape or speed the particle is born at the object's origin and stays there, so
        // any movement seen comes from the object.
        ps->shape.enabled = false;
        ps->emission.bursts = {ParticleSystem::Burst(0.0f, 1)};
        ps->Play();
    }
    // Both particles must be born before the objects move, or the world one would start at x = 4
    // as well.
    Frames(1);
    local.transform().localPosition = {4, 0, 0};
    world.transform().localPosition = {4, 0, 0};
    Frames(1);
    // Stored positions are in simulation space. The local particle stays at 0 and its matrix adds
    // the 4; the world particle gets no such shift.
    auto drawnAt = [](const ParticleSystem& ps) {
        return glm::vec3(ps.simulationToWorldMatrix() * glm::vec4(ps.particles()[0].position, 1));
    };
    EXPECT_NEAR(drawnAt(local).x, 4, 1e-5f);
    EXPECT_NEAR(drawnAt(world).x, 0, 1e-5f);
}

TEST_F(ParticleSystemTest, StoppedOnlyOnceTheLastParticleDies) {
    ParticleSystem& ps = MakeSystem();
    ps.main.startLifetime = 1;
    ps.emission.rateOverTime = 30;
    ps.Play();
    Frames(30);
    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    // Stop ends emission but lets living particles finish, and until then the system still counts
    // as playing.
    EXPECT_TRUE(ps.isPlaying());
    int frames = 0;
    // The limit of 200 frames keeps the test from hanging if the system never stops. The check
    // inside requires the stopped state to arrive in the same frame as the last death.
    while (!ps.isStopped() && frames < 200) {
        EXPECT_GT(ps.particleCount(), 0);
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
    // The last particle was born just before the stop and lives one second.
    EXPECT_NEAR(frames, 60, 2);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndParticles) {
    ParticleSystem& ps = MakeSystem();
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.25f;
    ps.emission.rateOverTime = 20;
    ps.Play();
    // At 0.5 s the duration is over, but particles born in the last quarter second are still
    // alive.
    Frames(30);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped());
    // Another 0.33 s outlasts the 0.25 s lifetime of the youngest particle.
    Frames(20);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, StopAndClearStopsAtOnce) {
    ParticleSystem& ps = MakeSystem();
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 8)};
    ps.Play();
    Frames(1);
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // No frame runs after Stop, so clearing must take effect within the call.
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    ParticleSystem& ps = MakeSystem();
    ps.main.maxParticles = 10;
    ps.emission.rateOverTime = 100;
    // The burst alone exceeds the limit, and the rate asks for 50 more over the run. Nothing dies
    // in that time, so the count must sit at exactly 10.
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 100)};
    ps.Play();
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWithoutACall) {
    SceneObject& o = Make("auto");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 4)};
    EXPECT_TRUE(ps.isPlaying());  // before its first frame it counts as playing already
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 4);
    ParticleSystem& idle = MakeSystem();
    EXPECT_TRUE(idle.isStopped());
    Frames(1);
    EXPECT_TRUE(idle.isStopped());
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = MakeSystem();
    SceneObject& child = Make("child", &parent.transform());
    auto& sub = child.AddComponent<ParticleSystem>();
    sub.main.playOnAwake = false;
    parent.Play();
    EXPECT_TRUE(sub.isPlaying());
    parent.Stop();
    // No frame has run, so neither system has particles to wait for and Stop ends both at once.
    EXPECT_TRUE(sub.isStopped());
    EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleSystemTest, StartColourSetAtRunTimeColoursNewParticles) {
    ParticleSystem& ps = MakeSystem();
    ps.main.startColor = Color::red;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 1), ParticleSystem::Burst(0.1f, 1)};
    ps.Play();
    Frames(1);
    ps.main.startColor = Color::green;
    // The second burst is due at 0.1 s, which is frame 6; the run ends on frame 7, so rounding at
    // that boundary does not matter.
    Frames(6);
    ASSERT_EQ(ps.particleCount(), 2);
    int red = 0, green = 0;
    for (const Particle& p : ps.particles()) {
        red += p.color == Color::red;
        green += p.color == Color::green;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);
}

TEST_F(ParticleSystemTest, ColourFadesOutOverLifetime) {
    ParticleSystem& ps = MakeSystem();
    ps.main.startLifetime = 1;
    ps.colorOverLifetime.enabled = true;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 1)};
    ps.Play();
    // The first frame gives birth, then 45 frames age the particle to 0.75 of its one-second life,
    // leaving an alpha of 1 - 0.75 = 0.25.
    Frames(1 + 45);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].color.a, 0.25f, 1e-3f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomUntouched) {
    Random::InitState(7);
    // Taken before the systems exist, so creating, seeding or running them may not draw from the
    // game's generator either.
    RandomState before = Random::GetState();
    ParticleSystem& a = MakeSystem();
    ParticleSystem& b = MakeSystem();
    for (ParticleSystem* ps : {&a, &b}) {
        ps->SetRandomSeed(42);
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->main.startSpeed = MinMax(1, 3);
        ps->emission.rateOverTime = 50;
        ps->Play();
    }
    Frames(30);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // Positions are compared exactly: equal seeds must give the same draws in the same order, for
    // both the sphere shape and the speed range.
    for (int i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_EQ(Random::GetState(), before);
}

TEST_F(ParticleSystemTest, SteadyStateSimulationAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        ParticleSystem& ps = MakeSystem({static_cast<float>(i), 0, 0});
        ps.main.duration = 0.5f;
        ps.main.startLifetime = 0.7f;
        ps.main.gravityModifier = 0.5f;
        ps.main.maxParticles = 200;
        ps.main.simulationSpace =
            i % 2 ? ParticleSystemSimulationSpace::World : ParticleSystemSimulationSpace::Local;
        ps.emission.rateOverTime = 40;
        ps.emission.bursts = {ParticleSystem::Burst(0.1f, 15)};
        ps.velocityOverLifetime.enabled = true;
        ps.velocityOverLifetime.linear = {0, 1, 0};
        ps.sizeOverLifetime.enabled = true;
        ps.colorOverLifetime.enabled = true;
        ps.Play();
    }
    // One second covers two cycles and exceeds the 0.7 s lifetime, so births and deaths are both
    // under way before counting starts. Roughly 60 particles live per system, well below the limit
    // of 200.
    Frames(60);  // buffers allocated, lists settled
    AllocationCounter counter;
    Frames(120);
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace hb::test
