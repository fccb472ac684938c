// Race effects: the drift table, the speed-up and jump switches, the energy-grid highlight and the
// random spin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/effects/drift_controller.h"
#include "game/race/effects/effect_controller.h"
#include "game/race/effects/energy_grid_controller.h"
#include "game/race/effects/random_rotate_controller.h"
#include "tests/support/component_test.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

using engine::Vec3;

// An effect group that writes down what it was asked, in order.
class ScriptedFx : public FXControllerBase {
 public:
  // Not owned. All groups of a test write into the same list, which makes the order between groups
  // visible. It must be set before the first fade, as Fx() does.
  std::vector<std::string>* calls = nullptr;
  void FadeIn() override { calls->push_back(name() + " in"); }
  void FadeOut() override { calls->push_back(name() + " out"); }
  // The instant switches leave no entry, so the expected lists speak of fades only.
  void TurnOnInstant() override {}
  void TurnOffInstant() override {}
  bool IsOn() const override { return false; }

 protected:
  void SetIsOn(bool) override {}
};

// Writes a field through its reflected type information, which reaches members that the test could
// not name directly. The name must be spelt as the type reflects it.
void SetPrivate(engine::Object& o, const char* field, const engine::Value& v) { o.type()->FindField(field)->set(&o, v); }

class RaceEffectsTest : public ComponentTest {
 protected:
  ScriptedFx& Fx(const std::string& name) {
    ScriptedFx& fx = Add<ScriptedFx>(name);
    fx.calls = &calls;
    return fx;
  }
  // Puts the mover straight into the wanted state without any physics. The drift tests run no
  // frame after this, so the flags are read as they were written.
  ZIVOMoveWithAccelerationRB& Mover(bool grounded, bool boosting) {
    auto& m = Add<ZIVOMoveWithAccelerationRB>("Racer");
    SetPrivate(m, "isGrounded", grounded);
    SetPrivate(m, "isBoosting", boosting);
    return m;
  }
  std::vector<std::string> calls;
};

// One row of the table: the mover's two flags, the value passed to startDrift and the exact calls
// expected, in order.
struct DriftCase {
  bool grounded;
  bool boosting;
  float value;
  std::vector<std::string> calls;
};

class DriftTable : public RaceEffectsTest, public ::testing::WithParamInterface<DriftCase> {};

// A positive value means left and a negative one right. The opposite side is faded out before the
// chosen side fades in, so changing direction does not leave both sides on.
TEST_P(DriftTable, TheSignPicksTheSideOnTheGroundOutsideABoost) {
  const DriftCase c = GetParam();
  auto& drift = Add<DriftController>("Drift");
  drift.left = &Fx("Left");
  drift.right = &Fx("Right");
  drift.mover = &Mover(c.grounded, c.boosting);
  drift.startDrift(c.value);
  EXPECT_EQ(calls, c.calls);
}

// The row with -0.5 shows that the sign alone decides, not the size. The last row combines both
// blocking states with a negative value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriftTable,
    ::testing::Values(DriftCase{true, false, 3, {"Right out", "Left in"}},
                      DriftCase{true, false, -0.5f, {"Left out", "Right in"}},
                      DriftCase{true, false, 0, {}},    // no side
                      DriftCase{false, false, 3, {}},   // airborne
                      DriftCase{true, true, 3, {}},     // boosting
                      DriftCase{false, true, -3, {}}));

// A missing mover stops startDrift altogether, whereas a missing side only drops its own call.
TEST_F(RaceEffectsTest, StopDriftFadesBothOutAndMissingPiecesAreSkipped) {
  auto& drift = Add<DriftController>("Drift");
  drift.left = &Fx("Left");
  drift.startDrift(3);  // no mover: nothing
  EXPECT_TRUE(calls.empty());
  drift.right = &Fx("Right");
  drift.stopDrift();
  EXPECT_EQ(calls, (std::vector<std::string>{"Left out", "Right out"}));
  drift.mover = &Mover(true, false);
  drift.right = nullptr;
  calls.clear();
  // A value of -1 picks the right side, which is gone, so only the fade-out of the left remains.
  drift.startDrift(-1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Left out"}));
}

// The trail follows the jump group both on and off, and the speed-up group is switched
// independently of them.
TEST_F(RaceEffectsTest, SpeedUpAndJumpSwitchTheirGroupsInOrder) {
  auto& fx = Add<effect_controller>("Effects");
  fx.effect_speed_up = &Fx("Speed");
  fx.effect_jump = &Fx("Jump");
  fx.effect_jump_trail = &Fx("Trail");
  fx.effect_speed_up_on();
  fx.effect_jump_on();
  fx.effect_jump_off();
  fx.effect_speed_up_off();
  EXPECT_EQ(calls, (std::vector<std::string>{"Speed in", "Jump in", "Trail in", "Jump out", "Trail out", "Speed out"}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "effect_speed_up_on"));
  fx.effect_jump_trail = nullptr;
  fx.effect_jump_on();  // the missing trail is skipped
  EXPECT_EQ(calls.back(), "Jump in");
}

class EnergyGridTest : public ComponentTest {
 protected:
  // The renderer gets its material before the controller is added, and the frame lets the
  // controller pick that material up. M(), grid and asset can be used only after this call.
  EnergyGridController& Grid() {
    auto& r = Add<engine::MeshRenderer>("Gate");
    asset = &engine::Material::Create(world(), "EnergyGrid");
    r.setSharedMaterial(asset);
    grid = r.sceneObject().AddComponent<EnergyGridController>();
    Frame();
    return *grid;
  }
  engine::Material& M() { return *grid->gridMaterial; }
  EnergyGridController* grid = nullptr;
  engine::Material* asset = nullptr;
};

TEST_F(EnergyGridTest, TheFirstFrameTakesTheRenderersCopyAndWritesTheSettings) {
  EnergyGridController& g = Grid();
  EXPECT_EQ(g.gridMaterial.get(), g.GetComponent<engine::Renderer>()->material());
  EXPECT_NE(g.gridMaterial.get(), asset);  // the renderer's own copy, not the shared asset
  EXPECT_FLOAT_EQ(M().GetFloat("_GridDuration"), 3);
  EXPECT_FLOAT_EQ(M().GetFloat("_GridFadeIn"), 0.3f);
  EXPECT_FLOAT_EQ(M().GetFloat("_GridFadeOut"), 0.4f);
  EXPECT_FALSE(M().IsKeywordEnabled("_ENERGY_GRID"));
}

// The second highlight comes at 1.0 s and moves the end from 3.0 s to 4.0 s. The grid is therefore
// still on at 3.9 s and off at 4.1 s.
TEST_F(EnergyGridTest, ASecondHighlightRestartsTheThreeSecondsWithANewStartTime) {
  EnergyGridController& g = Grid();
  g.Highlight();
  EXPECT_TRUE(g.IsEffectActive());
  EXPECT_TRUE(M().IsKeywordEnabled("_ENERGY_GRID"));
  EXPECT_EQ(M().GetFloat("_GridLoop"), 0);
  const float firstStart = M().GetFloat("_GridStartTime");
  Seconds(1.0f);
  g.Highlight();
  const float secondStart = M().GetFloat("_GridStartTime");
  EXPECT_NEAR(secondStart - firstStart, 1.0f, 1e-4f);
  Seconds(2.9f);  // 3.9 s after the first: still on
  EXPECT_TRUE(g.IsEffectActive());
  Seconds(0.2f);
  EXPECT_FALSE(g.IsEffectActive());
  EXPECT_FALSE(M().IsKeywordEnabled("_ENERGY_GRID"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Energy Grid effect finished"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Energy Grid Highlight triggered at "));
}

// The grid is disabled 0.5 s into its three seconds, so the switch-off cannot come from the time
// running out.
TEST_F(EnergyGridTest, DisablingSwitchesTheGridOff) {
  EnergyGridController& g = Grid();
  g.Highlight();
  Seconds(0.5f);
  g.setEnabled(false);
  EXPECT_FALSE(g.IsEffectActive());
  EXPECT_FALSE(M().IsKeywordEnabled("_ENERGY_GRID"));
  EXPECT_EQ(g.CurrentEffectTime(), 0);
}

// Uses the plain fixture because Grid() would add the renderer that has to be absent here.
// Highlight() can still be called on the disabled component and must then only log a warning.
TEST_F(ComponentTest, AnEnergyGridWithoutRendererOrMaterialSwitchesItselfOffAndOnlyWarnsWhenAsked) {
  auto& g = Add<EnergyGridController>("Gate");
  Frame();
  EXPECT_FALSE(g.enabled());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "EnergyGridController: Không tìm thấy Renderer và Material chưa được gán!"));
  g.Highlight();
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "EnergyGridController: Material chưa được gán!"));
  EXPECT_FALSE(g.IsEffectActive());
}

class SpinTest : public ComponentTest {
 protected:
  // Equal lower and upper bounds on all three axes leave the random choice a single outcome, so
  // the tests can predict the rotation.
  RandomRotateController& Spinner(int turns) {
    return AddConfigured<RandomRotateController>("Reward Box", [&](RandomRotateController& r) {
      for (const char* f : {"minRotationsX", "maxRotationsX", "minRotationsY", "maxRotationsY", "minRotationsZ",
                            "maxRotationsZ"})
        SetPrivate(r, f, turns);
    });
  }
};

TEST_F(SpinTest, EqualBoundsSpinExactlyThatManyTurnsEasedOutOverOneSecond) {
  RandomRotateController& r = Spinner(2);
  r.Rotate();
  // All three axes get the same two turns, which is 720 degrees each.
  EXPECT_EQ(r.LastTurns(), Vec3(2.0f));
  Seconds(0.25f);
  const float p = 0.25f;  // progress 0.25 s into the spin
  // At a quarter of the second the eased progress is 1 - 0.75 * 0.75 = 0.4375, so each axis stands
  // at 315 degrees.
  const float eased = 1 - (1 - p) * (1 - p);
  ExpectRotation(r.transform().localRotation(), engine::math::Euler(Vec3(720.0f * eased)), 0.5f);
  Seconds(1.0f);
  // After 1.25 s the spin is over, and two full turns bring the object back to where it began.
  ExpectRotation(r.transform().localRotation(), engine::math::kIdentity, 0.01f);
  EXPECT_EQ(engine::tweens::ActiveCount(), 0);
}

TEST_F(SpinTest, ASpinDuringASpinStopsItWhereItStandsAndStartsFromThere) {
  RandomRotateController& r = Spinner(1);
  r.Rotate();
  Frame();
  Seconds(0.3f);
  const engine::Quat reached = r.transform().localRotation();
  r.Rotate();
  // The first spin has to be stopped; if it ran on, two tweens would write the same rotation.
  EXPECT_EQ(engine::tweens::ActiveCount(), 1);
  ExpectRotation(r.transform().localRotation(), reached, 0.01f);
  // The second spin lasts one second, so 1.1 s sees it through. Had it started from the original
  // rotation, it would end there and not at the reached one.
  Seconds(1.1f);
  ExpectRotation(r.transform().localRotation(), reached, 0.05f);  // whole turns from there
}

}  // namespace
}  // namespace skate::testing
