// Particle and trail groups: base values at the first frame, fade rates over the fade duration,
// reversals, instant switches during fades, fading back in after a fade-out, and standing still at
// a time scale of 0.

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/time/time.h"
#include "game/presentation/effects/particle_group_controller.h"
#include "game/presentation/effects/trail_group_controller.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using engine::ParticleSystem;
using engine::TrailRenderer;
using skate::ParticleGroupController;
using skate::TrailGroupController;

class ParticleGroupTest : public PresentationTest {
 protected:
  ParticleSystem& System(const std::string& name, float rate) {
    engine::SceneObject& o = Make(name);
    o.SetActive(false);
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = rate;
    ps->main.startLifetime = 2;
    o.SetActive(true);
    return *ps;
  }
  // Two systems (20 and 10 a second) with an empty entry between them, past the first frame.
  ParticleGroupController& Group() {
    a = &System("Sparks A", 20);
    b = &System("Sparks B", 10);
    ParticleGroupController& g = AddConfigured<ParticleGroupController>("Drift Left", [&](ParticleGroupController& c) {
      c.particles = {a, nullptr, b};
    });
    Frame();
    return g;
  }
  ParticleSystem* a = nullptr;
  ParticleSystem* b = nullptr;
};

TEST_F(ParticleGroupTest, FirstFrameNotesTheRatesAndStartsOffAndSilent) {
  ParticleGroupController& g = Group();
  EXPECT_EQ(g.BaseRates(), (std::vector<float>{20, 0, 10}));
  EXPECT_FALSE(g.IsOn());
  EXPECT_EQ(a->emission.rateOverTime, 0);
  EXPECT_TRUE(a->isStopped());
  EXPECT_EQ(a->particleCount(), 0);
}

TEST_F(ParticleGroupTest, FadeInReachesTheAuthoredRatesAfterOneSecondPlayingFromItsFirstFrame) {
  ParticleGroupController& g = Group();
  g.FadeIn();
  EXPECT_TRUE(g.IsOn());
  EXPECT_TRUE(a->isEmitting());  // plays from the first step
  const float firstStep = a->emission.rateOverTime;
  EXPECT_NEAR(firstStep, 20 * kFrame, 1e-4f);  // k = 1/60 of the way
  g.FadeIn();  // already on: the fade is not restarted
  Frame();
  EXPECT_GT(a->emission.rateOverTime, firstStep);
  Seconds(59 * kFrame - kFrame);
  EXPECT_TRUE(g.IsFading());
  Frame();  // the step where elapsed reaches 1 s
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 20);
  EXPECT_FLOAT_EQ(b->emission.rateOverTime, 10);
  Frame();
  EXPECT_FALSE(g.IsFading());
}

TEST_F(ParticleGroupTest, FadeOutStopsTheSystemsAndLetsTheirParticlesDieOut) {
  ParticleGroupController& g = Group();
  g.FadeOut();  // off already: nothing
  EXPECT_FALSE(g.IsFading());
  g.TurnOnInstant();
  Seconds(0.5f);
  ASSERT_GT(a->particleCount(), 0);
  g.FadeOut();
  Seconds(1.0f);
  Frame();  // sixty frame times add up to a hair under 1 s in single precision
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 0);
  EXPECT_FALSE(a->isEmitting());
  EXPECT_GT(a->particleCount(), 0);  // live particles finish their lives
  Seconds(2.5f);
  EXPECT_TRUE(a->isStopped());

  g.TurnOnInstant();
  Seconds(0.5f);
  g.TurnOffInstant();  // clears at once
  EXPECT_EQ(a->particleCount(), 0);
  EXPECT_FALSE(g.IsOn());
}

TEST_F(ParticleGroupTest, AReversalHalfWayGoesOnFromThePartlyFadedRates) {
  ParticleGroupController& g = Group();
  g.FadeIn();
  Seconds(0.5f);
  const float reached = a->emission.rateOverTime;
  ASSERT_GT(reached, 0);
  ASSERT_LT(reached, 20);
  g.FadeOut();
  EXPECT_NEAR(a->emission.rateOverTime, reached * (1 - kFrame), 1e-3f);  // first step from there
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 0);
}

TEST_F(ParticleGroupTest, TurnOnInstantDuringAFadeOutLeavesTheFadeToEndTheGroupOff) {
  ParticleGroupController& g = Group();
  g.TurnOnInstant();
  g.FadeOut();
  Seconds(0.25f);
  g.TurnOnInstant();
  EXPECT_EQ(a->emission.rateOverTime, 20);
  Seconds(1.0f);
  EXPECT_TRUE(g.IsOn());                     // the last request
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 0);  // what the fade-out ended with
  EXPECT_FALSE(a->isEmitting());
}

TEST_F(ParticleGroupTest, FadedOutToOffAndFadedInAgainTheGroupEmits) {
  ParticleGroupController& g = Group();
  g.TurnOnInstant();
  Seconds(0.5f);
  g.FadeOut();
  Seconds(1.0f);  // stopped, its last particles still alive
  ASSERT_GT(a->particleCount(), 0);
  ASSERT_TRUE(a->isPlaying());
  g.FadeIn();
  EXPECT_TRUE(g.IsOn());
  EXPECT_TRUE(a->isEmitting());
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 20);
  EXPECT_TRUE(a->isEmitting());
}

TEST_F(ParticleGroupTest, AFadeStandsStillWhileTheTimeScaleIsZero) {
  ParticleGroupController& g = Group();
  engine::Time::setTimeScale(0);
  Frame();  // a frame without game time: the fade's first step makes no way either
  g.FadeIn();
  const float first = a->emission.rateOverTime;
  Seconds(1.0f);
  EXPECT_EQ(a->emission.rateOverTime, first);
  EXPECT_TRUE(g.IsFading());
  engine::Time::setTimeScale(1);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(a->emission.rateOverTime, 20);
}

class TrailGroupTest : public PresentationTest {
 protected:
  TrailGroupController& Group() {
    trail = &Add<TrailRenderer>("Jump Trail");
    trail->time = 0.6f;
    TrailGroupController& g = AddConfigured<TrailGroupController>("Jump Trails", [&](TrailGroupController& c) {
      c.trails = {nullptr, trail};
    });
    Frame();
    return g;
  }
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailGroupTest, FadesLengthenAndShortenTheTrailsInAStraightLineOverThreeSeconds) {
  TrailGroupController& g = Group();
  EXPECT_EQ(g.BaseTimes(), (std::vector<float>{0, 0.6f}));
  EXPECT_EQ(trail->time, 0);

  g.FadeIn();
  Seconds(1.5f - kFrame);  // the first step ran in the call
  EXPECT_NEAR(trail->time, 0.3f, 1e-4f);
  Seconds(1.5f);
  Frame();  // the end step sets the authored time exactly
  EXPECT_EQ(trail->time, 0.6f);

  g.FadeOut();
  Seconds(1.0f - kFrame);
  EXPECT_NEAR(trail->time, 0.4f, 1e-4f);
  Seconds(2.0f);
  Frame();
  EXPECT_EQ(trail->time, 0);
}

TEST_F(TrailGroupTest, InstantSwitchesAndAReversalFromThePartlyFadedLength) {
  TrailGroupController& g = Group();
  g.TurnOnInstant();
  EXPECT_EQ(trail->time, 0.6f);
  g.FadeOut();
  Seconds(1.5f - kFrame);
  g.FadeIn();  // from 0.3, straight up to 0.6 in 3 s
  Seconds(1.5f - kFrame);
  EXPECT_NEAR(trail->time, 0.45f, 1e-3f);
  g.TurnOffInstant();
  EXPECT_EQ(trail->time, 0);
  Seconds(2.0f);  // the fade in runs on from there and ends at full length
  EXPECT_FLOAT_EQ(trail->time, 0.6f);
}

}  // namespace
}  // namespace presentation_test
