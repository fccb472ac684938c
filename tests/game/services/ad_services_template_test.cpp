// The main scene's service template: the plug-in manager, the remote-configuration manager and the ad
// manager start from it with the main job's scenario; the first two leave the template and survive
// scene loads, the ad manager stays with its scene.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

class AdServicesTemplateTest : public AdServicesTest {};

TEST_F(AdServicesTemplateTest, TheTemplateStartsTheServicesOfTheMainJob) {
  services = engine::ScriptedServices::InstallFromAsset(world(), engine::ServiceScenario::kMainJobPath);
  ASSERT_NE(services, nullptr);
  auto* source = world().assets().Load<engine::Template>("services/AdServices.json");
  ASSERT_NE(source, nullptr);
  engine::SceneObject& root = world().Instantiate(*source);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts());
  plugin = PluginManager::ins();
  nimbral = NimbralManager::ins();
  ads = MaxInstances::Ins();
  ASSERT_TRUE(plugin && nimbral && ads);
  Watch(*ads);

  Step(400);  // 8 s: SDK ready, formats set up and loaded, remote values applied
  EXPECT_EQ(plugin->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(nimbral->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(plugin->sceneObject().parent(), nullptr);
  EXPECT_EQ(ads->sceneObject().parent(), &root);
  EXPECT_NE(root.scene(), &world().keptScene());
  EXPECT_EQ(plugin->timeShowInter, 120);
  EXPECT_EQ(plugin->levelStartShowInter, 2);
  EXPECT_EQ(plugin->timeShowInterDay7, 45);
  EXPECT_TRUE(ads->IsLoadInterstitial());
  EXPECT_TRUE(ads->isRewardedVideoAvailable());
  EXPECT_EQ(services->journal().Count("ads.CreateBanner"), 1u);

  // A rewarded ad of the main job: displayed, rewarded after 3 s, closed 9 s after the show.
  ads->ShowRewardedBonusCoin();
  Step(300);
  EXPECT_EQ(trace, (std::vector<std::string>{"finish BonusCoin"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));

  engine::SceneCatalog::Register("AdServicesTemplateTest.Next", [](engine::World&, engine::Scene&) {});
  ASSERT_TRUE(world().LoadScene("AdServicesTemplateTest.Next"));
  Step();
  EXPECT_EQ(MaxInstances::Ins(), nullptr) << "the ad manager went with its scene";
  EXPECT_EQ(PluginManager::ins(), plugin);
  EXPECT_EQ(NimbralManager::ins(), nimbral);
  EXPECT_GT(services->journal().Count("ads.Unsubscribe"), 10u);
}

}  // namespace
}  // namespace skate::testing
