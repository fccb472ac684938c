// The race screen's small controls: the road progress bar, the joystick relay from real touches, the
// volume that lets boards fly over bumps, and the debug overlay.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/type_info.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/presentation/race_controls/stats_info.h"
#include "game/presentation/race_controls/trigger_disable_raycast.h"
#include "game/presentation/race_controls/trigger_joystick.h"
#include "game/presentation/race_controls/ui_road_progress_controller.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class RoadProgressBarTest : public WorldTest {};

TEST_F(RoadProgressBarTest, TheWidthGrowsFromTheStubToTheFullWidthAndTheHeightStays) {
  auto* bar = Make("RoadProgress").AddComponent<ui_road_progress_controller>();
  bar->setFill(0.5f);  // no bar yet: nothing happens
  engine::RectTransform& fill = engine::RectTransform::Of(Make("Fill"));
  // The width of 123 is overwritten by the first fill, while the height of 24 must come through
  // every call.
  fill.setSizeDelta(Vec2(123, 24));
  bar->_progress = &fill;
  // The width is 70 + 630 * value with the value held to 0..1: 0.5 gives 385, -1 gives the same 70
  // as 0, and 2 the same 700 as 1.
  const struct {
    float value, width;
  } cases[] = {{0.5f, 385}, {-1, 70}, {2, 700}, {0, 70}, {1, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    bar->setFill(c.value);
    EXPECT_FLOAT_EQ(fill.sizeDelta().x, c.width);
    EXPECT_FLOAT_EQ(fill.sizeDelta().y, 24);
  }
}

class JoystickRelayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The stick: 200 × 200 centred at (200, 200), radius 100 pixels; the relay after it.
    SceneObject& o = Box("Joystick", {200, 200}, {200, 200});
    auto* stick = o.AddComponent<engine::Joystick>();
    relay = o.AddComponent<TriggerJoystick>();
    relay->joystick = stick;
    Frames(1);
  }
  TriggerJoystick* relay = nullptr;
  std::vector<Vec2> sent;
};

TEST_F(JoystickRelayTest, AHeldStickSteersEveryFrameAndLettingGoSendsZero) {
  relay->trigger_joystick += [this](Vec2 v) { sent.push_back(v); };
  // 50 pixels out on a radius of 100 is a deflection of 0.5, which times the speed of 5 gives the
  // 2.5 sent.
  engine::Input::TouchDown(0, {250, 200});  // half way right
  Frames(1);
  EXPECT_TRUE(relay->isDragging);
  ASSERT_EQ(sent.size(), 2u);  // at the press, then the frame's own
  for (const Vec2& v : sent) EXPECT_EQ(v, Vec2(2.5f, 0));
  // A held stick sends once a frame even when the finger rests, so three frames bring the count
  // from 2 to 5.
  Frames(3);
  EXPECT_EQ(sent.size(), 5u);

  // A changed speed applies to the next send: the same 0.5 deflection, now along y, times 10 gives
  // 5.
  relay->moveSpeed = 10;
  engine::Input::TouchMove(0, {200, 250});
  Frames(1);
  EXPECT_EQ(sent.back(), Vec2(0, 5));

  engine::Input::TouchUp(0, {200, 250});
  Frames(1);
  EXPECT_FALSE(relay->isDragging);
  EXPECT_EQ(sent.back(), Vec2(0.0f));
  // After the zero the relay falls silent, so the count must not move again.
  const size_t count = sent.size();
  Frames(3);
  EXPECT_EQ(sent.size(), count);
}

class BumpVolumeTest : public WorldTest {
 protected:
  // At 0.02 s a frame and 0.1 m a step the board rides at 5 m/s, and a 0.3 s switch-off lasts 15
  // frames.
  static constexpr float kStep = 0.02f;

  // The box reaches 0.1 m to each side of x and is a trigger, so the board passes through it.
  void Bump(float x) {
    SceneObject& o = Make("Bump");
    o.transform().setPosition(Vec3(x, 0, 0));
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->setSize(Vec3(0.2f, 2, 2));
    box->setIsTrigger(true);
    o.AddComponent<TriggerDisableRaycast>();
  }
  // A paused (kinematic) board with its collider on its own object or on a child.
  ZIVOMoveWithAccelerationRB& Board(bool colliderOnChild) {
    SceneObject& o = Make("Board");
    o.transform().setPosition(Vec3(-1, 0, 0));
    o.AddComponent<engine::Rigidbody>();
    auto* mover = o.AddComponent<ZIVOMoveWithAccelerationRB>();
    // On a child, the sphere still belongs to the board's body, but its own object has no mover
    // for the volume to find.
    SceneObject& carrier = colliderOnChild ? Make("Deck", &o) : o;
    carrier.AddComponent<engine::SphereCollider>()->setRadius(0.25f);
    return *mover;
  }
  // Reads the flag by its reflected name, so the field must stay registered as
  // enable_raycast_ground.
  static bool RayOn(const ZIVOMoveWithAccelerationRB& m) {
    return m.type()->FindField("enable_raycast_ground")->get(&m).asBool();
  }
  // Steps of 0.1 m along x from -1; the frames in which the road ray was off.
  std::vector<int> RideOver(ZIVOMoveWithAccelerationRB& m, int steps) {
    auto* body = m.GetComponent<engine::Rigidbody>();
    std::vector<int> off;
    for (int i = 0; i < steps; ++i) {
      body->MovePosition(Vec3(-1 + 0.1f * static_cast<float>(i), 0, 0));
      // The move takes effect when the frame steps the physics, so the ray is read only
      // afterwards.
      Frames(1, kStep);
      if (!RayOn(m)) off.push_back(i);
    }
    return off;
  }
};

// The second bump comes 0.1 s after the first: the switch-off runs 0.3 s from the first, unextended.
TEST_F(BumpVolumeTest, TwoBumpsWithinTheDurationSwitchTheRoadRayOffOnce) {
  Bump(0);
  Bump(0.5f);
  ZIVOMoveWithAccelerationRB& board = Board(false);
  const std::vector<int> off = RideOver(board, 40);
  ASSERT_FALSE(off.empty());
  // Had the second bump restarted the time, the run would last about 20 frames instead of 15.
  EXPECT_NEAR(static_cast<double>(off.size()), 15, 1);
  EXPECT_EQ(off.back() - off.front() + 1, static_cast<int>(off.size())) << "one run";
  // The sphere's front, 0.25 m ahead of its centre, meets the box face at -0.1 when the centre is
  // at -0.35, between steps 6 and 7.
  EXPECT_NEAR(off.front(), 7, 1) << "from the first bump";
}

TEST_F(BumpVolumeTest, AColliderWithoutAMoverOnItsOwnObjectPassesUntouched) {
  Bump(0);
  ZIVOMoveWithAccelerationRB& board = Board(true);
  // 25 steps end at x = 1.4, well past the box, so the whole crossing is covered.
  EXPECT_TRUE(RideOver(board, 25).empty());
}

class StatsOverlayTest : public WorldTest {};

TEST_F(StatsOverlayTest, ShowsTheSmoothedRateAndTheActiveSkinnedMeshesWithTheirBones) {
  SceneObject& bones = Make("Bones");
  auto* withBones = Make("Body").AddComponent<engine::SkinnedMeshRenderer>();
  for (int i = 0; i < 3; ++i) withBones->bones.emplace_back(&bones.transform());
  Make("Cloth").AddComponent<engine::SkinnedMeshRenderer>();  // no bone list
  SceneObject& hidden = Make("Hidden");
  hidden.AddComponent<engine::SkinnedMeshRenderer>()->bones.emplace_back(&bones.transform());
  // Inactive, so its mesh and bone are left out: the overlay counts 2 and 3, not 3 and 4.
  hidden.SetActive(false);
  auto* overlay = Make("Stats").AddComponent<StatsInfo>();
  Frames(1);  // no label yet: it only smooths
  overlay->statsText = Make("Label").AddComponent<engine::Text>();
  Frames(1, 0.05f);
  const float smoothed = overlay->deltaTime;
  // Each frame the value moves a tenth of the way to the frame's time: from 0 to 0.00167, then to
  // 0.0015 + 0.005 = 0.0065, shown as 154 FPS.
  EXPECT_NEAR(smoothed, (1.0f / 60.0f) * 0.1f * 0.9f + 0.05f * 0.1f, 1e-6f);
  EXPECT_EQ(overlay->statsText->text(), fmt::format("FPS: {:.0f}\nDrawCalls: 0\nBatches: 0\nTriangles: 0.0K\n"
                                                    "Vertices: 0.0K\nSkinned Meshes: 2\nBones: 3",
                                                    1.0f / smoothed));
}

}  // namespace
}  // namespace skate::testing
