// The authored demo scenes and templates: the runner demo's runners get their stats, run to the
// finish and are ripped there; the traffic puzzle builds the golden level; the camera rig, the race
// effects and the sky list come up wired and without warnings.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/post_processing.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "game/presentation/camera/camera_fov_by_speed.h"
#include "game/presentation/camera/camera_orbit_animator.h"
#include "game/presentation/camera/motion_blur_speed_controller.h"
#include "game/presentation/effects/particle_group_controller.h"
#include "game/presentation/effects/trail_group_controller.h"
#include "game/presentation/motion_blur/motion_blur_controller.h"
#include "game/presentation/skybox/random_skybox.h"
#include "game/race/camera/camera_target_controller.h"
#include "game/race/demos/pavo/traffic_jam_demo.h"
#include "game/race/demos/runner/npc_init.h"
#include "game/race/effects/drift_controller.h"
#include "game/race/effects/effect_controller.h"
#include "tests/support/component_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Both helpers check the log as soon as their asset is up, so a badly wired scene or template
// fails there and not at some later assertion. The counts cover whatever the log holds at that
// moment, so a test that expects a warning has to provoke it after the helper returns.
class DemoSceneTest : public ComponentTest {
 protected:
  void Load(const char* scene) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test body still
    // runs on.
    ASSERT_TRUE(world().LoadScene(scene));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  }
  // The ASSERT macros need a function that returns void, so the checks here are EXPECTs.
  engine::SceneObject& Instance(const char* path) {
    engine::Template* t = world().assets().Load<engine::Template>(path);
    EXPECT_NE(t, nullptr) << path;
    engine::SceneObject& o = world().Instantiate(*t);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
    return o;
  }
};

TEST_F(DemoSceneTest, RunnersGetTheirStatsRunToTheFinishAndAreRipped) {
  Load("RunnerDemo");
  int asked = 0;
  // Four seconds are enough for the runners to have their stats and be moving at 3 or more along
  // z, yet early enough that at least two are still there to be asked.
  Seconds(4.0f);
  for (NPC_Init* npc : world().FindObjectsOfType<NPC_Init>()) {
    EXPECT_TRUE(npc->isUpdateStats) << npc->name();
    EXPECT_GE(npc->moveableObject->moveData.velocity.z, 3);
    ++asked;
  }
  // Without this count the loop above would pass in a scene that has no runners at all.
  EXPECT_GE(asked, 2);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "subscriber count = 0"));
  Seconds(12.0f);
  // Looked up afresh, because runners from the first query may have been destroyed in the twelve
  // seconds between.
  const auto runners = world().FindObjectsOfType<NPC_Init>();
  EXPECT_LE(runners.size(), 5u);  // the early ones are gone at the finish
  // A runner still alive sixteen seconds in must be short of z = 24.5; one beyond that was missed
  // at the finish. An empty list passes here.
  for (NPC_Init* npc : runners) EXPECT_LT(npc->transform().position().z, 24.5f);
}

TEST_F(DemoSceneTest, TheTrafficPuzzleBuildsTheGoldenLevel) {
  Load("TrafficPuzzle");
  Frame();
  auto* demo = world().FindObjectOfType<TrafficJamDemo>();
  ASSERT_NE(demo, nullptr);
  ASSERT_NE(demo->Level(), nullptr);
  auto* golden = world().assets().Load<TrafficJamLevelSO>("levels/traffic_jam/TrafficJamLevel_3.json");
  ASSERT_NE(golden, nullptr);
  // The sizes must match before the loop, which uses the golden level's indices on the demo's own
  // list.
  ASSERT_EQ(demo->Level()->vehicles.size(), golden->vehicles.size());
  for (size_t i = 0; i < golden->vehicles.size(); ++i) {
    EXPECT_EQ(demo->Level()->vehicles[i].position, golden->vehicles[i].position) << i;
    EXPECT_EQ(demo->Level()->vehicles[i].blockingType, golden->vehicles[i].blockingType) << i;
  }
  EXPECT_EQ(demo->SpawnedCount(), 8);
  ASSERT_NE(world().FindObject("TargetVehicle"), nullptr);
  // The number in the object's name is taken as its index in the level, so Vehicle_6 is compared
  // with entry 6.
  EXPECT_EQ(world().FindObject("Vehicle_6")->transform().localScale().x, golden->vehicles[6].scale.x);
}

TEST_F(DemoSceneTest, TheCameraRigComesUpWiredAndBlursThroughThePipeline) {
  // Switched off before the rig arrives, so that the main camera can only be the rig's and the
  // last frame holds a single entry.
  MainCamera(engine::Vec3(0.0f)).sceneObject().SetActive(false);  // the rig brings its own
  engine::SceneObject& rig = Instance("templates/camera/RaceCameraRig.json");
  engine::SceneObject* cam = rig.Find("Camera Orbit/Camera Holder/Main Camera");
  ASSERT_NE(cam, nullptr);
  // The chase camera's warning, checked at the end, has to come from this frame: Instance has
  // already found the log free of warnings.
  Frame();
  EXPECT_EQ(engine::Camera::main(), cam->GetComponent<engine::Camera>());
  EXPECT_EQ(cam->GetComponent<CameraFOVBySpeed>()->camera(), engine::Camera::main());
  EXPECT_NE(cam->GetComponent<MotionBlurSpeedController>()->blurOverride(), nullptr);
  EXPECT_FALSE(rig.Find("Camera Orbit")->GetComponent<CameraOrbitAnimator>()->IsOrbiting());
  auto* views = rig.GetComponent<CameraTargetController>();
  EXPECT_EQ(views->mainObject.get(), rig.Find("Camera Orbit"));
  const auto& frame = engine::RenderPipeline::lastFrame();
  // Both sizes are asserted because the material check below indexes into them.
  ASSERT_EQ(frame.size(), 1u);
  ASSERT_EQ(frame[0].submitted.size(), 1u);
  // Compares pointers, so the draw must use the controller's own material and not an equal copy.
  EXPECT_EQ(frame[0].submitted[0].commands[0].material.get(), cam->GetComponent<MotionBlurController>()->motionBlurMaterial.get());
  // The chase camera's warning: no movement target until a racer is joined to it.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Chưa chọn movement target!"));
}

TEST_F(DemoSceneTest, TheRaceEffectsComeUpOffAndSwitchTheirGroups) {
  engine::SceneObject& fx = Instance("templates/effects/RacerEffects.json");
  Frame();
  auto* drift = fx.GetComponent<DriftController>();
  auto* effects = fx.GetComponent<effect_controller>();
  ASSERT_NE(drift->left.get(), nullptr);
  ASSERT_NE(drift->right.get(), nullptr);
  ASSERT_NE(effects->effect_jump_trail.get(), nullptr);
  EXPECT_FALSE(drift->left->IsOn());
  // One call has to switch on two groups, the jump effect and its trail.
  effects->effect_jump_on();
  EXPECT_TRUE(effects->effect_jump->IsOn());
  EXPECT_TRUE(effects->effect_jump_trail->IsOn());
  // The cast is not checked at run time: it relies on the template putting a
  // ParticleGroupController on the left side.
  auto* left = static_cast<ParticleGroupController*>(drift->left.get());
  EXPECT_EQ(left->BaseRates(), (std::vector<float>{60, 20}));
}

TEST_F(DemoSceneTest, TheSkyListPutsUpOneOfItsSkies) {
  engine::SceneObject& sky = Instance("templates/environment/Skybox.json");
  auto* skies = sky.GetComponent<RandomSkybox>();
  ASSERT_EQ(skies->skyboxes.size(), 3u);
  skies->ChangeSkyboxRandom();
  ASSERT_NE(engine::RenderSettings::skybox(), nullptr);
  // Any of the three skies may be drawn, so only the shared prefix is checked; rfind from position
  // 0 gives 0 only when the name starts with it.
  EXPECT_EQ(engine::RenderSettings::skybox()->name().rfind("Sky_", 0), 0u);
}

}  // namespace
}  // namespace skate::testing
