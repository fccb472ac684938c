// Particle counts over time: emission rate, lifetime, stopping, emitting by hand, the time scale.

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;
using skate::testing::WorldTest;

class ParticleTest : public WorldTest {
 protected:
  // Rate 10 a second, each particle living 1 s: after t seconds of play floor(10 t) were born and
  // those born more than 1 s ago are gone, so the count climbs to 10 and stays there.
  ParticleSystem& MakeSystem(const std::string& name = "Sparks", SceneObject* parent = nullptr) {
    SceneObject& o = world().CreateObject(name, parent);
    o.SetActive(false);  // set up before it plays on enable
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 10;
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 2;
    o.SetActive(true);
    return *ps;
  }
};

struct CountCase {
  float frameTime;
  int frames;
  int expected;
};

class ParticleCount : public ParticleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCount, FollowsEmissionAndLifetimeAtAnyFrameRate) {
  const CountCase c = GetParam();
  ParticleSystem& ps = MakeSystem();
  Frames(c.frames, c.frameTime);
  EXPECT_EQ(ps.particleCount(), c.expected);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.isEmitting());
}

INSTANTIATE_TEST_SUITE_P(Rates, ParticleCount,
                         ::testing::Values(CountCase{1.0f / 60, 6, 1},     // the first is born at 0.1 s
                                           CountCase{1.0f / 60, 30, 5},    // 0.5 s
                                           CountCase{1.0f / 60, 60, 10},   // 1 s: none has died yet
                                           CountCase{1.0f / 60, 120, 10},  // steady state
                                           CountCase{1.0f / 30, 60, 10},
                                           CountCase{0.25f, 2, 5},         // births inside long frames
                                           CountCase{0.25f, 12, 10}));

TEST_F(ParticleTest, ParticlesMoveFromTheSystemAlongItsForwardAxis) {
  ParticleSystem& ps = MakeSystem();
  ps.transform().SetPositionAndRotation({1, 0, 0}, math::Euler(0, 90, 0));  // +z turned to +x
  Frames(10, 0.05f);  // 0.5 s: births at 0.1 ... 0.5
  ASSERT_EQ(ps.particleCount(), 5);
  const Particle& oldest = ps.particles().front();
  EXPECT_NEAR(oldest.age, 0.4f, 1e-4f);
  EXPECT_NEAR(oldest.position.x, 1 + 2 * 0.4f, 1e-4f);
  EXPECT_NEAR(oldest.remainingLifetime(), 0.6f, 1e-4f);
}

TEST_F(ParticleTest, StopLetsParticlesDieOutAndStopWithClearEndsAtOnce) {
  ParticleSystem& ps = MakeSystem();
  Frames(60, 1.0f / 60);
  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // still showing its particles
  Frames(30, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 5);
  Frames(30, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  Frames(30, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 5);  // a new play starts its emission from the beginning
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, OneShotSystemEmitsForItsDurationAfterItsDelay) {
  ParticleSystem& ps = MakeSystem();
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.main.loop = false;
  ps.main.duration = 0.5f;
  ps.main.startDelay = 0.2f;
  ps.Play();
  Frames(18, 1.0f / 60);  // 0.3 s: 0.1 s of emission
  EXPECT_EQ(ps.particleCount(), 1);
  Frames(42, 1.0f / 60);  // 1.0 s: the 0.5 s of emission are over
  EXPECT_EQ(ps.particleCount(), 5);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  Frames(42, 1.0f / 60);  // 1.7 s: the last one, born at 0.7 s, is gone
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, EmitAddsParticlesThatLiveOutEvenWhenStopped) {
  ParticleSystem& ps = MakeSystem();
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.Emit(3);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_TRUE(ps.isPlaying());
  Frames(59, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 3);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  ps.main.maxParticles = 2;
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleTest, RateChangesTakeEffectAndTimeScaleZeroFreezes) {
  ParticleSystem& ps = MakeSystem();
  ps.emission.rateOverTime = 0;
  Frames(30, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.emission.rateOverTime = 20;
  Frames(30, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 10);
  Time::setTimeScale(0);
  Frames(120, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 10);
  Time::setTimeScale(1);
  ps.Pause();
  Frames(120, 1.0f / 60);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_TRUE(ps.isPaused());
  ps.Play();  // resumes
  EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleTest, WithChildrenReachesTheSystemsBelow) {
  ParticleSystem& root = MakeSystem("Drift");
  ParticleSystem& child = MakeSystem("Smoke", &root.sceneObject());
  root.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child.isEmitting());
  root.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child.isStopped());
  root.Play();
  EXPECT_TRUE(child.isEmitting());
  child.sceneObject().SetActive(false);  // a switched-off system is cleared and stopped
  EXPECT_TRUE(child.isStopped());
}

}  // namespace
