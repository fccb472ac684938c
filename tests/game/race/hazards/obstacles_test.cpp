// Obstacles and speed modifiers: the detector's sorting by layer and the slow-downs it applies,
// the boost pad, and the speed-driven particle effect.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/hazards/boost_speed_caller.h"
#include "game/race/hazards/de_buff.h"
#include "game/race/hazards/obstacle_detector.h"
#include "game/race/hazards/particle_speed_control.h"
#include "game/race/race_layers.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/component_test.h"

namespace skate::testing {
namespace {

constexpr int kObstacle = kObstacleLayer;
constexpr int kRipper = kRipperLayer;
// Its bit is set in both masks, so it shows which of the two the detector tries first.
constexpr int kBothLayers = 11;  // on both masks
constexpr int kOther = 0;

// The three pointers follow the newest racer only; calling MakeRacer again leaves the earlier one
// in the world, no longer referred to here.
class ObstaclesTest : public ComponentTest {
 protected:
  // The base has to be set up first, because MakeRacer already creates objects through it.
  void SetUp() override {
    ComponentTest::SetUp();
    MakeRacer();
  }
  // A racer with its mover and, on a child, its detector; it becomes the fixture's racer.
  void MakeRacer() {
    racer = &Make("Racer");
    racer->AddComponent<engine::Rigidbody>();
    mover = racer->AddComponent<ZIVOMoveWithAccelerationRB>();
    detector = &AddConfigured<ObstacleDetector>(
        "Hazards",
        [this](ObstacleDetector& d) {
          // A layer number is a bit position in the mask, so layer 11 adds 1 << 11 to each.
          d.obstacleLayer = engine::LayerMask((1u << kObstacle) | (1u << kBothLayers));
          d.obstacleRipperLayer = engine::LayerMask((1u << kRipper) | (1u << kBothLayers));
          d.mover = mover;
        },
        racer);
  }
  // With debuff at 0 the object gets no DeBuff at all, which is a different case from one of zero
  // percent: the detector then falls back to its soft slow-down.
  engine::SceneObject& Thing(const std::string& name, int layer, float debuff = 0) {
    engine::SceneObject& o = Make(name);
    o.setLayer(layer);
    if (debuff > 0) o.AddComponent<DeBuff>()->percent = debuff;
    return o;
  }

  engine::SceneObject* racer = nullptr;
  ZIVOMoveWithAccelerationRB* mover = nullptr;
  ObstacleDetector* detector = nullptr;
};

TEST_F(ObstaclesTest, TheDetectorSortsByLayerAndSlowsByTheObstaclesDebuff) {
  struct Case {
    const char* what;
    int layer;
    float debuff;  // 0: the obstacle has none
    bool boosting;
    // What IsObstacle returns; it is true for a ripper as well, though only the ripper event is
    // raised.
    bool result;
    int detected, ripped;
    // Percent over 100, negative for a slow-down: a debuff of 30 gives -0.3 and a boost of 25
    // gives 0.25.
    float multiplier;  // after the hit
  };
  // A boost shields against a DeBuff, leaving 0.25 untouched, but not against the soft slow-down,
  // which replaces the boost with -0.1 instead of lowering it to 0.15.
  const Case cases[] = {
      {"light debuff", kObstacle, 30, false, true, 1, 0, -0.3f},
      {"heavy debuff", kObstacle, 100, false, true, 1, 0, -1.0f},
      {"debuff while boosting", kObstacle, 100, true, true, 1, 0, 0.25f},
      {"no debuff: soft", kObstacle, 0, false, true, 1, 0, -0.1f},
      {"no debuff while boosting: soft all the same", kObstacle, 0, true, true, 1, 0, -0.1f},
      {"ripper", kRipper, 100, false, true, 0, 1, 0},
      {"on both masks: an obstacle only", kBothLayers, 30, false, true, 1, 0, -0.3f},
      {"on neither", kOther, 100, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slow-downs add up on one mover, so with a shared racer the second case would end at -1.3
    // instead of -1.0. The recorders must come after this call, as it changes the detector they
    // listen to.
    MakeRacer();  // a fresh one per case
    Recorder<engine::SceneObject*> detected(detector->OnObstacleDetected);
    Recorder<engine::SceneObject*> ripped(detector->OnObstacleRipperDetected);
    if (c.boosting) mover->BoostSpeed(25);
    engine::SceneObject& thing = Thing("Thing", c.layer, c.debuff);
    EXPECT_EQ(detector->IsObstacle(&thing), c.result);
    EXPECT_EQ(detected.count(), static_cast<size_t>(c.detected));
    EXPECT_EQ(ripped.count(), static_cast<size_t>(c.ripped));
    // The last entry is read only if there is one; the count above has already failed the case
    // otherwise.
    if (detected.count()) {
      EXPECT_EQ(detected.last(), &thing);
    }
    if (ripped.count()) {
      EXPECT_EQ(ripped.last(), &thing);
    }
    EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), c.multiplier);
  }
}

// Two hits of 100 sum to -2.0 without being held at -1.
TEST_F(ObstaclesTest, HeavyHitsAddUpUntilABoostLiftsThem) {
  engine::SceneObject& wall = Thing("Wall", kObstacle, 100);
  detector->IsObstacle(&wall);
  detector->IsObstacle(&wall);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), -2.0f);  // no speed left at cruising speed
  // The boost sets the multiplier and does not add to it, which would give -1.75; while it runs,
  // the two further hits are ignored.
  mover->BoostSpeed(25);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), 0.25f);
  detector->IsObstacle(&wall);
  detector->IsObstacle(&wall);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), 0.25f);
}

TEST_F(ObstaclesTest, MissingObjectMoverAndThePlayersTrace) {
  EXPECT_FALSE(detector->IsObstacle(nullptr));
  EXPECT_FALSE(log.Contains("debug____"));  // not the player's racer

  // On the player's racer every contact is traced, a missing one too.
  racer->setName("Player");
  engine::SceneObject& cone = Thing("Cone", kObstacle);
  detector->IsObstacle(&cone);
  // With no object to name, the line is just the bare prefix.
  detector->IsObstacle(nullptr);
  EXPECT_TRUE(log.Has("debug____Cone (SceneObject)"));
  EXPECT_TRUE(log.Has("debug____"));

  // Without a mover the obstacle is still announced; the slow-down is skipped, warned once.
  detector->mover = nullptr;
  Recorder<engine::SceneObject*> detected(detector->OnObstacleDetected);
  EXPECT_TRUE(detector->IsObstacle(&cone));
  EXPECT_TRUE(detector->IsObstacle(&cone));
  EXPECT_EQ(detected.count(), 2u);
  // Two contacts give two announcements but a single warning, and it is the only one in the whole
  // test.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[ObstacleDetector] Hazards: no mover set; obstacles do not slow the racer"));
}

TEST_F(ObstaclesTest, ABoostPadBoostsOnceAndOnlyRacersWithAMover) {
  auto& pad = Add<BoostSpeedCaller>("Boost Pad");
  // Counts boost starts, because the multiplier alone would read 0.25 whether or not the second
  // touch began the boost again.
  int starts = 0;
  mover->onBoostSpeedStart += [&starts] { ++starts; };

  pad.BoostSpeed(racer);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), 0.25f);
  EXPECT_TRUE(mover->IsBoosting());
  EXPECT_TRUE(log.Has("BoostSpeedCaller nhận được gọi từ Racer"));
  EXPECT_TRUE(log.Has("Gọi BoostSpeed cho Racer từ Racer"));
  // A second touch finds the boost at its level and running: nothing changes.
  pad.BoostSpeed(racer);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(mover->SpeedMultiplier(), 0.25f);

  log.Clear();
  engine::SceneObject& crate = Make("Crate");
  pad.BoostSpeed(&crate);
  pad.BoostSpeed(nullptr);
  // The list is exact: both lines belong to the crate, so the null touch is dropped without a
  // word.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"BoostSpeedCaller nhận được gọi từ Crate",
                                                   "Cha của Crate không có ZIVOMoveWithAccelerationRB"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(ObstaclesTest, ParticleEmissionAndStartSpeedFollowTheSpeed) {
  struct Case {
    float speed;
    float rate, startSpeed;
  };
  // From a speed of 0.2 up, the rate is 10 × speed³ and the start speed 1 + speed: 0.2 gives 0.08
  // and 1.2, 2 gives 80 and 3. Below that, negative speeds included, emission stops and the start
  // speed rests at its base of 1; 0.19 would otherwise give 1.19.
  const Case defaults[] = {{0.19f, 0, 1}, {0.2f, 0.08f, 1.2f}, {1, 10, 2}, {2, 80, 3}, {-5, 0, 1}};
  auto& control = Add<ParticleSpeedControl>("Speed Lines");
  engine::ParticleSystem* own = control.sceneObject().GetComponent<engine::ParticleSystem>();
  ASSERT_NE(own, nullptr);  // added when the object had none
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.speed);
    control.SetSpeed(c.speed);
    EXPECT_NEAR(own->emission.rateOverTime, c.rate, 1e-4f);
    EXPECT_NEAR(own->main.startSpeed, c.startSpeed, 1e-5f);
  }

  // A set effect wins over the own one; the factors scale both terms.
  engine::SceneObject& trail = Make("Trail");
  auto* other = trail.AddComponent<engine::ParticleSystem>();
  auto& tuned = AddConfigured<ParticleSpeedControl>("Tuned", [other](ParticleSpeedControl& p) {
    p.particleSystemRef = other;
    p.baseRate = 5;
    p.rateMultiplier = 2;
    p.baseStartSpeed = 0.5f;
    p.speedMultiplier = 3;
  });
  // The rate is 5 × 2 × 2³ = 80, so the multiplier stays outside the cube, and the start speed is
  // 0.5 + 3 × 2 = 6.5.
  tuned.SetSpeed(2);
  EXPECT_FLOAT_EQ(other->emission.rateOverTime, 80);
  EXPECT_FLOAT_EQ(other->main.startSpeed, 6.5f);
  // Given a particle system to drive, the component adds none to its own object.
  EXPECT_EQ(tuned.sceneObject().GetComponent<engine::ParticleSystem>(), nullptr);
}

}  // namespace
}  // namespace skate::testing
