// The main scene's purchase template beside its ad template: with the main job's scenario the store
// starts, ads are allowed, both analytics services hear the bridge, and a no-ads purchase takes the
// banner off; the managers survive scene loads, the bridge stays with its scene.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/services/analytics_bridge.h"
#include "tests/game/services/purchase_services_test.h"

namespace skate::testing {
namespace {

class PurchaseServicesTemplateTest : public PurchaseServicesTest {};

TEST_F(PurchaseServicesTemplateTest, TheTemplateSellsNoAdsWithTheMainJobsServices) {
  services = engine::ScriptedServices::InstallFromAsset(world(), engine::ServiceScenario::kMainJobPath);
  ASSERT_NE(services, nullptr);
  hub().RunBeforeFirstScene();
  for (const char* path : {"services/AdServices.json", "services/PurchaseServices.json"}) {
    auto* source = world().assets().Load<engine::Template>(path);
    ASSERT_NE(source, nullptr) << path;
    world().Instantiate(*source);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts());
  iap = IAPManager::ins();
  noAds = NoAdsManager::ins();
  ads = MaxInstances::Ins();
  ASSERT_TRUE(iap && noAds && QuillonManager::ins() && ads);
  auto* bridge = world().FindObjectOfType<AnalyticsBridge>();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(services->journal().Count("secondAnalytics.Activate"), 2u);

  Step(150);  // 3 s: the store started at 0.5 s, the banner loaded
  EXPECT_TRUE(iap->IsInitialized());
  EXPECT_EQ(iap->GetLocalizedPrice("com.game.noads"), "$1.99");
  EXPECT_TRUE(NoAdsManager::AdsAllowed());

  bridge->Level_Start(1, 1, 0);
  EXPECT_EQ(services->journal().Last("analytics.LogEvent")->Arg("name"), "level_start");
  EXPECT_EQ(services->journal().Last("secondAnalytics.ReportEvent")->Arg("json"),
            R"({"level_display":1,"level_display_origin":1,"gold_remain":0})");

  const size_t hides = services->journal().Count("ads.HideBanner");
  iap->BuyProduct("com.game.noads", "shop");
  Step(5);
  EXPECT_TRUE(NoAdsManager::IsNoAds());
  EXPECT_FALSE(NoAdsManager::AdsAllowed());
  EXPECT_EQ(services->journal().Count("ads.HideBanner"), hides + 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));

  engine::SceneCatalog::Register("PurchaseServicesTemplateTest.Next", [](engine::World&, engine::Scene&) {});
  ASSERT_TRUE(world().LoadScene("PurchaseServicesTemplateTest.Next"));
  Step();
  EXPECT_EQ(IAPManager::ins(), iap);
  EXPECT_EQ(NoAdsManager::ins(), noAds);
  ASSERT_NE(QuillonManager::ins(), nullptr);
  for (engine::Component* kept : {static_cast<engine::Component*>(iap), static_cast<engine::Component*>(noAds),
                                  static_cast<engine::Component*>(QuillonManager::ins())})
    EXPECT_EQ(kept->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(world().FindObjectOfType<AnalyticsBridge>(), nullptr) << "the bridge went with its scene";
}

}  // namespace
}  // namespace skate::testing
