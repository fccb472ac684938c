// The no-ads entitlement: when ads are allowed after launch (store ready, store never ready), the
// stored flag (1 and 2), a purchase during or just after the wait, other products, a missing
// purchase manager and a second manager.

#include "game/services/no_ads_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/storage/local_storage.h"
#include "tests/game/services/purchase_services_test.h"

namespace skate::testing {
namespace {

using engine::LocalStorage;
using engine::LogLevel;

class NoAdsManagerTest : public PurchaseServicesTest {
 protected:
  static constexpr float kExactDt = 1.0f / 64;  // adds up to whole seconds without rounding

  void SetUp() override {
    PurchaseServicesTest::SetUp();
    scenario->store.startAfter = 0.5f;
  }
  // The services, the ad manager (for its banner), the purchase manager and the no-ads manager.
  void Launch(bool withIAP = true) {
    Start({.plugin = false, .nimbral = false, .ads = true});
    if (withIAP) AddIAP();
    AddNoAds();
  }
  // Steps until ads are allowed (at most `limit` frames); the frame it happened in, or -1.
  int64_t FrameAdsAllowed(int limit, float dt = kDt) {
    for (int i = 0; i < limit && !NoAdsManager::AdsAllowed(); ++i) Frames(1, dt);
    return NoAdsManager::AdsAllowed() ? Frame() : -1;
  }
  size_t BannerHides() { return services->journal().Count("ads.HideBanner"); }
};

TEST_F(NoAdsManagerTest, AdsAreAllowedTwoFramesAfterTheWaitSeesTheStoreReady) {
  Launch();
  int64_t ready = -1;
  for (int i = 0; i < 100 && ready < 0; ++i) {
    Step();
    if (iap->IsInitialized()) ready = Frame();
    EXPECT_FALSE(NoAdsManager::AdsAllowed());
  }
  ASSERT_GT(ready, 0);
  EXPECT_NEAR(world().time().time, 0.5, 0.03) << "the store's start";
  // The store starts at the frame's service pump, before the wait looks in the same frame.
  EXPECT_EQ(FrameAdsAllowed(10), ready + 2);
  EXPECT_EQ(BannerHides(), 0u);
}

TEST_F(NoAdsManagerTest, WithoutAStoreAdsAreAllowedTwoFramesAfterTheTimeout) {
  struct Case {
    const char* label;
    bool withIAP;
  };
  for (const Case c : {Case{"the store never starts", true}, Case{"no purchase manager", false}}) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    scenario->store.start = engine::StoreStart::Hang;
    Launch(c.withIAP);
    // The first frame adds its time too: 8 s are reached in frame 512 and seen in frame 513.
    const int64_t first = Frame() + 1;
    EXPECT_EQ(FrameAdsAllowed(600, kExactDt) - first + 1, 515);
    EXPECT_EQ(log.Has(LogLevel::Warning, "[NoAdsManager] No IAPManager: a no-ads purchase is not heard of; ads are "
                                         "allowed after the store timeout unless no-ads was bought before"),
              !c.withIAP);
  }
}

TEST_F(NoAdsManagerTest, TheStoredFlagCountsOnlyWhenItIsOne) {
  struct Case {
    int stored;
    bool allowed;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{0, true}}) {
    SCOPED_TRACE(c.stored);
    TearDown();
    SetUp();
    LocalStorage::SetInt("no_ads_purchased", c.stored);
    Launch();
    Step(100);
    EXPECT_EQ(NoAdsManager::AdsAllowed(), c.allowed);
    EXPECT_EQ(NoAdsManager::IsNoAds(), !c.allowed);
    EXPECT_EQ(BannerHides(), c.allowed ? 0u : 1u) << "the banner is hidden when the wait ends";
    EXPECT_EQ(LocalStorage::GetInt("no_ads_purchased"), c.stored) << "never cleared or rewritten";
  }
}

TEST_F(NoAdsManagerTest, AnEarlierPurchaseAnnouncedAtTheStoresStartKeepsAdsOff) {
  StoreProduct(kNoAds).owned = true;
  Launch();
  Step(100);
  EXPECT_TRUE(NoAdsManager::IsNoAds());
  EXPECT_FALSE(NoAdsManager::AdsAllowed());
  EXPECT_GE(BannerHides(), 1u);
}

TEST_F(NoAdsManagerTest, APurchaseDuringOrJustAfterTheWaitKeepsAdsOff) {
  struct Case {
    const char* label;
    bool storeReady;  // bought one frame after the store was ready, else 0.2 s into the wait
  };
  for (const Case c : {Case{"during the wait", false}, Case{"between the wait and its two frames", true}}) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    Launch();
    if (c.storeReady) {
      UntilStoreReady();
      Step();
    } else {
      Step(10);
    }
    EXPECT_EQ(iap->IsInitialized(), c.storeReady);
    EXPECT_FALSE(NoAdsManager::AdsAllowed());
    noAds->ActivateNoAds();
    EXPECT_EQ(BannerHides(), 1u) << "at once";
    EXPECT_EQ(LocalStorage::GetInt("no_ads_purchased"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "[NoAdsManager] No Ads activated."));
    Step(600);
    EXPECT_FALSE(NoAdsManager::AdsAllowed());
  }
}

TEST_F(NoAdsManagerTest, AnotherProductsSuccessChangesNothing) {
  Launch();
  ASSERT_GT(FrameAdsAllowed(100), 0);
  iap->BuyProduct(kCoins, "shop");
  Step(5);
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_TRUE(NoAdsManager::AdsAllowed());
  EXPECT_FALSE(NoAdsManager::IsNoAds());

  noAds->noAdsProductId = "com.game.NOADS";  // compared exactly
  iap->BuyProduct(kNoAds, "shop");
  Step(5);
  EXPECT_TRUE(NoAdsManager::AdsAllowed());
}

TEST_F(NoAdsManagerTest, ASecondManagerDestroysItsOwnObjectAndLeavesTheFirst) {
  Launch();
  Make("NoAdsManager (copy)").AddComponent<NoAdsManager>();
  ASSERT_GT(FrameAdsAllowed(100), 0);
  EXPECT_EQ(NoAdsManager::ins(), noAds);
  EXPECT_EQ(world().FindObject("NoAdsManager (copy)"), nullptr);
  iap->BuyProduct(kNoAds, "shop");
  Step(5);
  EXPECT_EQ(LocalStorage::GetInt("no_ads_purchased"), 1);
  size_t activations = 0;
  for (const std::string& line : log.Texts()) activations += line == "[NoAdsManager] No Ads activated.";
  EXPECT_EQ(activations, 1u) << "one listener";

  world().Destroy(&noAds->sceneObject());
  Step();
  EXPECT_EQ(NoAdsManager::ins(), nullptr);
}

}  // namespace
}  // namespace skate::testing
