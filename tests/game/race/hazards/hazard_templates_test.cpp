// The authored hazards with the authored racers: each hazard acts on the racer that enters it
// through the layers and bindings of the templates, the player's racer knocks off a computer racer
// it runs into, and its speed particles follow its speed.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/hazards/obstacle_detector.h"
#include "game/race/hazards/pushable_character.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;  // a frame of one fixed step

class HazardTemplatesTest : public WorldTest {
 protected:
  engine::SceneObject& Place(const std::string& path, const Vec3& at) {
    auto* t = world().assets().Load<engine::Template>(path);
    EXPECT_NE(t, nullptr) << path;
    return world().Instantiate(*t, at, engine::Quat(1, 0, 0, 0));
  }
  // A racer where it is put, without gravity: nothing steers it.
  engine::SceneObject& Racer(const std::string& path, const Vec3& at) {
    engine::SceneObject& r = Place(path, at);
    r.GetComponent<engine::Rigidbody>()->setUseGravity(false);
    return r;
  }
  // Its racer data holds the mover paused at first (its body kinematic); a step unpaused makes
  // the body dynamic.
  void Unpause(engine::SceneObject& racer) {
    racer.GetComponent<ZIVOMoveWithAccelerationRB>()->isPause = false;
    Frames(1, kStep);
  }
};

TEST_F(HazardTemplatesTest, EachHazardActsOnTheRacerThatEntersIt) {
  struct Case {
    const char* hazard;
    const char* racer;
    float multiplier;  // the racer's speed multiplier after the entry
    bool boosting;
    size_t detected, ripped;
  };
  const Case cases[] = {
      {"templates/hazards/ConeObstacle.json", "templates/RacerAI.json", -0.3f, false, 1, 0},
      {"templates/hazards/CrateObstacle.json", "templates/Racer.json", -1.0f, false, 1, 0},
      {"templates/hazards/OilSlick.json", "templates/RacerAI.json", -0.1f, false, 1, 0},
      {"templates/hazards/RipperVolume.json", "templates/Racer.json", 0, false, 0, 1},
      {"templates/hazards/BoostPad.json", "templates/RacerAI.json", 0.25f, true, 0, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hazard);
    x += 50;  // each pair apart from the others
    Place(c.hazard, {x, 0, 10});
    engine::SceneObject& racer = Racer(c.racer, {x, 0, 0});
    auto* mover = racer.GetComponent<ZIVOMoveWithAccelerationRB>();
    auto* detector = racer.GetComponentInChildren<ObstacleDetector>();
    ASSERT_NE(detector, nullptr);
    Frames(2, kStep);  // the binders subscribe
    Recorder<engine::SceneObject*> detected(detector->OnObstacleDetected);
    Recorder<engine::SceneObject*> ripped(detector->OnObstacleRipperDetected);
    racer.transform().setPosition({x, 0, 10});
    Frames(3, kStep);
    EXPECT_EQ(detected.count(), c.detected);
    EXPECT_EQ(ripped.count(), c.ripped);
    EXPECT_NEAR(mover->SpeedMultiplier(), c.multiplier, 0.02f);  // the boost decay runs meanwhile
    EXPECT_EQ(mover->IsBoosting(), c.boosting);
  }
}

TEST_F(HazardTemplatesTest, ThePlayerKnocksOffTheComputerRacerItRunsInto) {
  engine::SceneObject& ai = Racer("templates/RacerAI.json", {0, 0, 3});
  engine::SceneObject& player = Racer("templates/Racer.json", {0, 0, 0});
  Frames(2, kStep);  // the binders subscribe
  Unpause(player);
  auto* knock = ai.GetComponentInChildren<PushableCharacter>();
  RaiseCounter byOther(knock->onDeathBy);
  player.GetComponent<ZIVOMoveWithAccelerationRB>()->setEnabled(false);  // the body carries on as it is
  player.GetComponent<engine::Rigidbody>()->setVelocity({0, 0, 10});
  for (int i = 0; i < 50 && !knock->IsPushing(); ++i) Frames(1, kStep);
  EXPECT_TRUE(knock->IsPushing());
  EXPECT_EQ(byOther.count, 1);
  EXPECT_TRUE(log.Contains("Push!!!! (dot=1.00)"));
  EXPECT_FALSE(ai.GetComponent<ZIVOMoveWithAccelerationRB>()->enabled());
}

TEST_F(HazardTemplatesTest, ThePlayersSpeedParticlesFollowItsSpeedRatio) {
  engine::SceneObject& player = Racer("templates/Racer.json", {0, 0, 0});
  Frames(2, kStep);
  auto* particles = player.FindChild("SpeedParticles")->GetComponent<engine::ParticleSystem>();
  player.GetComponent<ZIVOMoveWithAccelerationRB>()->forceSpeed(1.25f);  // reports the ratio itself
  EXPECT_NEAR(particles->emission.rateOverTime, 4 * 10 * 1.25f * 1.25f * 1.25f, 1e-3f);
  EXPECT_NEAR(particles->main.startSpeed, 1 + 1.25f * 12, 1e-4f);
}

}  // namespace
}  // namespace skate::testing
