#pragma once
// The ad-services world with the purchase side added: a store scenario selling the no-ads product
// ($1.99, non-consumable) and a coin pack ($0.99, consumable), the purchase manager, the no-ads
// manager and the second-analytics manager made in code, and the analytics reports of a run read
// back from the journal as short lines.

#include <string>
#include <vector>

#include "game/services/iap_manager.h"
#include "game/services/no_ads_manager.h"
#include "game/services/quillon_manager.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {

class PurchaseServicesTest : public AdServicesTest {
 protected:
  static constexpr const char* kNoAds = "com.game.noads";
  static constexpr const char* kCoins = "com.game.coins500";

  void SetUp() override;

  engine::StoreProductScript& StoreProduct(const std::string& id);
  IAPManager& AddIAP();
  NoAdsManager& AddNoAds();
  void SetBuild(bool developmentBuild, bool editor) { services->scriptedBuild().Set(developmentBuild, editor); }
  // Steps until the purchase manager's store has started.
  void UntilStoreReady();

  // The analytics reports since the last Clear, in order: "analytics <event> <parameters JSON>"
  // (no parameters: just the event), "second <event> <JSON>", "second revenue <micros> <currency>
  // <product>", "second ad revenue <amount> <network> <type> <unit>", "second flush".
  std::vector<std::string> Reports() const;
  // The same, only the primary service's events or only the second service's reports.
  std::vector<std::string> Reports(const std::string& prefix) const;

  IAPManager* iap = nullptr;
  NoAdsManager* noAds = nullptr;
  std::vector<IAPResult> successes;     // heard through OnPurchaseSuccess, with the frame
  std::vector<int64_t> successFrames;
  std::vector<IAPFailResult> failures;
  int storeReadyCount = 0;
};

}  // namespace skate::testing
