// The debug overlay: its frame-rate and object-count label, the demo-scene drop-down and the four
// optimisation toggles (lightmaps switched off coming back when switched on).

#include "game/foundation/debug/hud.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"
#include "tests/support/world_test.h"

namespace {

// Runs an action from its update once, as a click handled inside a frame would.
class InFrame : public engine::Behaviour {
  SKATE_TYPE(InFrame, engine::Behaviour)
 public:
  std::function<void()> action;

 protected:
  void OnUpdate() override {
    if (!action) return;
    // The action is taken out before it runs, so it cannot run twice, and the local keeps it alive
    // even if it destroys this component, as a scene load may.
    std::function<void()> run = std::move(action);
    // A moved-from std::function has no specified content, so it is emptied explicitly for the
    // check at the top.
    action = nullptr;
    run();
  }
};

}  // namespace

SKATE_REGISTER_TYPE(InFrame)

namespace {

using engine::LogLevel;
using skate::HUD;

class HUDTest : public skate::testing::WorldTest {
 protected:
  // About 16.72 ms: 59 frames last 0.987 s and 60 last 1.003 s, so a one-second window closes on
  // the 60th.
  static constexpr float kFrame = 1.02f / 61;  // s: 61 frames in 1.02 s
  void SetUp() override {
    WorldTest::SetUp();
    engine::SceneObject& o = Make("HUD");
    // Inactive until its fields are filled, so the overlay finds its label, drop-down and toggles
    // when it is created.
    o.SetActive(false);
    hud = o.AddComponent<HUD>();
    hud->statsText = Make("Stats", &o).AddComponent<engine::Text>();
    hud->demoDropdown = Make("Demos", &o).AddComponent<engine::Dropdown>();
    // This option has to be gone once the overlay fills the list with its demo scenes.
    hud->demoDropdown->AddOptions(std::vector<std::string>{"placeholder"});
    hud->demoScenes = {"HUDTest.Street", "HUDTest.Park"};
    for (auto* toggle : {&hud->cullingToggle, &hud->lightmapToggle, &hud->lodToggle, &hud->spriteAtlasToggle})
      *toggle = Make("Toggle", &o).AddComponent<engine::Toggle>();
    // Each demo scene builds one object named after it, by which a test can tell which scene was
    // loaded. The name is captured by value because the builder runs after the loop has ended.
    for (const std::string& name : hud->demoScenes)
      engine::SceneCatalog::Register(name, [name](engine::World& w, engine::Scene&) { w.CreateObject(name + ".Marker"); });
    runner = Make("Runner").AddComponent<InFrame>();
    o.SetActive(true);
    Frames(1, kFrame);  // the overlay's first frame, counted in its first window
  }
  // Returns after the frame in which the action ran, so actions may capture the caller's locals by
  // reference.
  void InAFrame(std::function<void()> action) {
    runner->action = std::move(action);
    Frames(1);
  }
  std::string Stats() const { return hud->statsText->text(); }

  HUD* hud = nullptr;
  InFrame* runner = nullptr;
};

TEST_F(HUDTest, LabelShowsZeroDuringTheFirstSecondThenTheAveragedRateAndTheActiveObjects) {
  const std::string objects = "Objects: " + std::to_string(world().ObjectCount(true));
  EXPECT_EQ(Stats(), "FPS: 0.0\n" + objects);

  // With scaled time stopped: the window runs on real time. It closes with the first frame past 1 s
  // (the 60th at this rate).
  engine::Time::setTimeScale(0);
  // With the frame from SetUp this makes 59, so the window is still open.
  Frames(58, kFrame);
  EXPECT_EQ(Stats(), "FPS: 0.0\n" + objects);
  Frames(1, kFrame);
  // 60 frames / 1.0033 s = 59.80, shown with one decimal.
  EXPECT_EQ(Stats(), "FPS: 59.8\n" + objects);

  Make("Extra");
  Frames(1);
  // One frame is enough for a new object count, while the rate stays until the next window closes.
  EXPECT_EQ(Stats(), "FPS: 59.8\nObjects: " + std::to_string(world().ObjectCount(true)));
}

TEST_F(HUDTest, TheDropDownListsTheDemoScenesAndLoadsTheChosenOneInPlaceOfTheLoadedOnes) {
  ASSERT_EQ(hud->demoDropdown->options().size(), 2u);
  EXPECT_EQ(hud->demoDropdown->options()[0].text, "HUDTest.Street");
  EXPECT_EQ(hud->demoDropdown->options()[1].text, "HUDTest.Park");

  // The load destroys the HUD, so the actions go through this reference and not through hud.
  engine::Ref<engine::Dropdown> dropdown = hud->demoDropdown;
  InAFrame([&] { dropdown->onValueChanged.Invoke(7); });  // outside the list: nothing
  EXPECT_NE(world().FindObject("HUD"), nullptr);

  InAFrame([&] { dropdown->setValue(1); });
  EXPECT_NE(world().FindObject("HUDTest.Park.Marker"), nullptr);
  EXPECT_EQ(world().FindObject("HUD"), nullptr);
  EXPECT_EQ(world().loadedScenes().front()->name(), "HUDTest.Park");
}

TEST_F(HUDTest, CullingToggleSwitchesTheMainCamerasOcclusionCulling) {
  // The camera is made after the overlay was enabled, so the toggle has to find it when it is
  // switched.
  engine::SceneObject& cam = Make("Camera");
  cam.setTag(engine::Camera::kMainCameraTag);
  auto* camera = cam.AddComponent<engine::Camera>();
  hud->cullingToggle->setIsOn(false);
  EXPECT_FALSE(camera->useOcclusionCulling);
  hud->cullingToggle->setIsOn(true);
  EXPECT_TRUE(camera->useOcclusionCulling);
}

TEST_F(HUDTest, LightmapsSwitchedOffComeBackWhenSwitchedOn) {
  std::vector<engine::LightmapData> maps(2);
  maps[0].lightmapColor = &engine::Texture2D::Create(world(), "Lightmap-0", 512, 512);
  engine::LightmapSettings::setLightmaps(maps);

  hud->lightmapToggle->setIsOn(false);
  EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
  hud->lightmapToggle->setIsOn(true);
  ASSERT_EQ(engine::LightmapSettings::lightmaps().size(), 2u);
  EXPECT_EQ(engine::LightmapSettings::lightmaps()[0].lightmapColor.get(), maps[0].lightmapColor.get());

  // Lightmaps that a scene brought meanwhile stay as they are.
  hud->lightmapToggle->setIsOn(false);
  // One entry, where the overlay had taken away two, so the size below tells which list is in
  // force.
  engine::LightmapSettings::setLightmaps(std::vector<engine::LightmapData>(1));
  hud->lightmapToggle->setIsOn(true);
  EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 1u);
}

TEST_F(HUDTest, LodToggleSwitchesTheGroupsOnActiveObjectsAndAtlasToggleLogs) {
  auto* shown = Make("Shown").AddComponent<engine::LODGroup>();
  engine::SceneObject& hiddenObject = Make("Hidden");
  auto* hidden = hiddenObject.AddComponent<engine::LODGroup>();
  hiddenObject.SetActive(false);

  hud->lodToggle->setIsOn(false);
  EXPECT_FALSE(shown->enabled());
  // The group on the inactive object is skipped, so its own flag still reads true.
  EXPECT_TRUE(hidden->enabled());
  hud->lodToggle->setIsOn(true);
  EXPECT_TRUE(shown->enabled());

  hud->spriteAtlasToggle->setIsOn(false);
  hud->spriteAtlasToggle->setIsOn(true);
  EXPECT_TRUE(log.Has(LogLevel::Info, "SpriteAtlas toggle: False"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "SpriteAtlas toggle: True"));
}

}  // namespace
