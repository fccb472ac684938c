// The user-interface particle emitter: particles given off at its rate, flying to the target, each
// arrival reported once, on scaled or real time.

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "engine/ui/ui_particle_emitter.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace skate::testing {

class UIParticleEmitterTest : public UiTest {
 protected:
  UIParticleEmitter& MakeEmitter() {
    SceneObject& target = Box("Coin Counter", {900, 900}, {50, 50});
    SceneObject& o = Box("Coins", {100, 100}, {50, 50});
    o.SetActive(false);
    auto* e = o.AddComponent<UIParticleEmitter>();
    e->setTarget(&target.transform());
    e->setRate(15);
    e->setFlightTime(0.5f);
    e->setFlightEase(Ease::Linear);
    e->onParticleArrived.AddListener([this] { ++arrivals; });
    return *e;
  }
  int arrivals = 0;
};

TEST_F(UIParticleEmitterTest, ShowingTheEmitterSendsItsParticlesToTheTargetAndReportsEachArrival) {
  UIParticleEmitter& e = MakeEmitter();
  Frames(10);
  EXPECT_FALSE(e.isPlaying()) << "hidden: nothing yet";

  e.sceneObject().SetActive(true);
  Frames(30);  // 0.5 s: 7 particles given off, none arrived
  EXPECT_EQ(e.emittedCount(), 7);
  EXPECT_EQ(arrivals, 0);
  // The first, born at 1/15 s, is 0.433 s into its 0.5 s flight from (100, 100) to (900, 900).
  const auto& first = e.particles().front();
  EXPECT_NEAR(first.position.x, 100 + 800 * (0.5f - 1.0f / 15) / 0.5f, 0.5f);

  Frames(30);  // 1 s: the whole burst of rate × duration
  EXPECT_EQ(e.emittedCount(), 15);
  EXPECT_FALSE(e.isEmitting());
  Frames(60);
  EXPECT_EQ(e.emittedCount(), 15);
  EXPECT_EQ(arrivals, 15);
  EXPECT_EQ(e.arrivedCount(), 15);
  EXPECT_FALSE(e.isPlaying());

  // Shown again, it plays again; hidden mid-flight, its particles vanish without arriving.
  e.sceneObject().SetActive(false);
  e.sceneObject().SetActive(true);
  Frames(40);
  EXPECT_GT(e.particleCount(), 0);
  int before = arrivals;
  e.sceneObject().SetActive(false);
  EXPECT_EQ(e.particleCount(), 0);
  Frames(60);
  EXPECT_EQ(arrivals, before);
}

TEST_F(UIParticleEmitterTest, StandsStillAtTimeScaleZeroUnlessOnRealTime) {
  UIParticleEmitter& e = MakeEmitter();
  e.sceneObject().SetActive(true);
  Time::setTimeScale(0);
  Frames(120);
  EXPECT_EQ(e.emittedCount(), 0);
  e.setUnscaledTime(true);
  Frames(120);
  EXPECT_EQ(arrivals, 15);
}

}  // namespace skate::testing
