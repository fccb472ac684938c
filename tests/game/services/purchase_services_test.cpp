/*
 * Builds the purchase side of a test world and turns its journal into lines that tests can
 * compare. SetUp fills the store scenario, which a test may still change through StoreProduct
 * before it starts the services. AddIAP and AddNoAds then create the managers, and the listeners
 * attached in AddIAP fill the fixture's result lists as frames are stepped. Reports reads the
 * services' journal, so it needs services that are already started.
 */
#include "tests/game/services/purchase_services_test.h"

#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"

namespace skate::testing {

// Some tests call TearDown and SetUp again for each case, so every member is reset here and not
// left to the fixture's constructor.
void PurchaseServicesTest::SetUp() {
  AdServicesTest::SetUp();
  iap = nullptr;
  noAds = nullptr;
  successes.clear();
  successFrames.clear();
  failures.clear();
  storeReadyCount = 0;
  // The cases of one test share its data folder: each starts with nothing stored.
  if (std::filesystem::exists(engine::DataFolder::Path() / engine::LocalStorage::kFileName))
    engine::LocalStorage::DeleteAll();
  // Both products are filled in one after the other: adding the second may move the list's
  // elements, so noAdsProduct is not used after that call.
  engine::StoreProductScript& noAdsProduct = StoreProduct(kNoAds);
  noAdsProduct.price = 1.99;
  noAdsProduct.priceText = "$1.99";
  engine::StoreProductScript& coins = StoreProduct(kCoins);
  coins.productType = engine::ProductType::Consumable;
  coins.price = 0.99;
  coins.priceText = "$0.99";
}

engine::StoreProductScript& PurchaseServicesTest::StoreProduct(const std::string& id) {
  for (engine::StoreProductScript& p : scenario->store.products)
    if (p.id == id) return p;
  engine::StoreProductScript p;
  p.id = id;
  scenario->store.products.push_back(p);
  return scenario->store.products.back();
}

IAPManager& PurchaseServicesTest::AddIAP() {
  engine::SceneObject& object = Make("IAPManager");
  // The object stays inactive until its products and listeners are in place, so the manager does
  // not become active half set up.
  object.SetActive(false);
  IAPManager* made = object.AddComponent<IAPManager>();
  for (const char* id : {kNoAds, kCoins, ""}) {
    IAPProductDef def;
    def.productId = id;
    def.productType = std::string(id) == kCoins ? engine::ProductType::Consumable : engine::ProductType::NonConsumable;
    made->products.push_back(def);
  }
  made->OnPurchaseSuccess.AddListener([this](IAPResult r) {
    successes.push_back(r);
    successFrames.push_back(Frame());
  });
  made->OnPurchaseFailedEvent.AddListener([this](IAPFailResult r) { failures.push_back(r); });
  made->OnStoreReady.AddListener([this] { ++storeReadyCount; });
  object.SetActive(true);
  // A second call leaves iap on the first manager; the new one is reached through the return
  // value.
  if (!iap) iap = made;
  return *made;
}

NoAdsManager& PurchaseServicesTest::AddNoAds() {
  NoAdsManager* made = Make("NoAdsManager").AddComponent<NoAdsManager>();
  if (!noAds) noAds = made;
  return *made;
}

void PurchaseServicesTest::UntilStoreReady() {
  // A failed ASSERT returns from this helper only, so the calling test runs on with the failure
  // recorded.
  ASSERT_TRUE(StepUntil([&] { return iap->IsInitialized(); }));
}

std::vector<std::string> PurchaseServicesTest::Reports() const {
  std::vector<std::string> out;
  for (const engine::JournalEntry& e : services->journal().Entries()) {
    if (e.kind != engine::JournalKind::Call) continue;
    const std::string name = e.Name();
    if (name == "analytics.LogEvent")
      out.push_back("analytics " + e.Arg("name") + (e.HasArg("parameters") ? " " + e.Arg("parameters") : ""));
    else if (name == "secondAnalytics.ReportEvent")
      out.push_back("second " + e.Arg("name") + " " + e.Arg("json"));
    else if (name == "secondAnalytics.ReportRevenue")
      out.push_back("second revenue " + e.Arg("priceMicros") + " " + e.Arg("currency") + " " + e.Arg("productId"));
    else if (name == "secondAnalytics.ReportAdRevenue")
      out.push_back("second ad revenue " + e.Arg("amount") + " " + e.Arg("adNetwork") + " " + e.Arg("adType") + " " +
                    e.Arg("adUnitId"));
    else if (name == "secondAnalytics.SendEventsBuffer")
      out.push_back("second flush");
  }
  return out;
}

std::vector<std::string> PurchaseServicesTest::Reports(const std::string& prefix) const {
  std::vector<std::string> out;
  // The added space makes the prefix match whole words: "second" finds "second flush", but "second
  // flush" finds nothing, as no space follows it.
  for (std::string& r : Reports())
    if (r.rfind(prefix + " ", 0) == 0) out.push_back(std::move(r));
  return out;
}

}  // namespace skate::testing
