// The purchase manager: the store's start and the owned products it announces, buying with its
// reports in order and its success a frame later, restores, pending buys, failures, the exact
// lines, the development build's revenue, and the shop entry.

#include "game/services/iap_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/storage/local_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/iap_product_ui.h"
#include "tests/game/services/purchase_services_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// Ready empties the journal and the log once the store is up, so expectations after it see only
// what the test itself caused. It leaves successes and failures alone, and a test that uses them
// twice has to clear or index them itself.
class IAPManagerTest : public PurchaseServicesTest {
 protected:
  // The store, the purchase manager and the primary analytics front, the store started.
  void Ready() {
    Start({.plugin = false, .nimbral = true, .ads = false});
    AddIAP();
    UntilStoreReady();
    // One more frame before the clears, so that whatever the frame after the store's start logs or
    // journals is dropped as well.
    Step();
    services->journal().Clear();
    log.Clear();
  }
  // Joins product and placement in the order heard, so that one comparison checks the number of
  // successes, their order and their placements together.
  std::vector<std::string> Placements() const {
    std::vector<std::string> out;
    for (const IAPResult& r : successes) out.push_back(r.productId + " " + r.placement);
    return out;
  }
};

TEST_F(IAPManagerTest, TheStoreStartsWithTheListedProductsAndAnnouncesOwnedNonConsumables) {
  // The scenario has to be filled before Start, because the scripted store takes it at install
  // time.
  StoreProduct(kNoAds).owned = true;
  StoreProduct(kNoAds).transactionId = "GPA.3317-0001";
  StoreProduct(kCoins).owned = true;  // a consumable is never announced
  Start({.plugin = false, .nimbral = true, .ads = false});
  AddIAP();
  Step();
  // Products are journalled as id:type pairs joined by commas, so this fixes their order and their
  // kinds along with their ids.
  EXPECT_EQ(services->journal().Last("store.Initialize")->Arg("products"),
            "com.game.noads:NonConsumable,com.game.coins500:Consumable")
      << "the row without an id is left out";
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] Initializing store..."));
  // After one frame the store has been asked to start but has not answered. Until it does, the
  // price query gives an empty text and the availability query gives false.
  EXPECT_FALSE(iap->IsInitialized());
  EXPECT_EQ(iap->GetLocalizedPrice(kNoAds), "");
  EXPECT_FALSE(iap->IsProductAvailable(kNoAds));

  UntilStoreReady();
  // Taken before any further step, so it is the frame in which the store became ready; the success
  // frame below must equal it.
  const int64_t started = Frame();
  EXPECT_EQ(storeReadyCount, 1);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] Store initialized OK."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] Already owned: com.game.noads"));
  // Two products are owned but one success is expected. The ASSERT also ends the test before
  // successes[0] is read from an empty vector.
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successFrames[0], started) << "announced inside the store's start, not through the queue";
  EXPECT_EQ(successes[0].productId, kNoAds);
  EXPECT_EQ(successes[0].placement, "restore");
  EXPECT_DOUBLE_EQ(successes[0].price, 1.99);
  EXPECT_EQ(successes[0].currency, "USD");
  EXPECT_EQ(successes[0].transactionId, "GPA.3317-0001");
  EXPECT_TRUE(Reports().empty()) << "nothing is tracked: " << ::testing::PrintToString(Reports());
  EXPECT_EQ(iap->GetLocalizedPrice(kNoAds), "$1.99");
  EXPECT_TRUE(iap->IsProductAvailable(kCoins));
}

// The store delivers this transaction without a buy in this run. With no pending buy to match it,
// the manager takes the placement "restore" and skips both the events and the revenue.
TEST_F(IAPManagerTest, APurchaseLeftFromAnEarlierRunIsARestoreWithoutTrackingOrRevenue) {
  engine::TransactionScript unfinished;
  unfinished.productId = kNoAds;
  unfinished.transactionId = "GPA.3317-0002";
  scenario->store.unfinished.push_back(unfinished);
  Start({.plugin = false, .nimbral = true, .ads = false});
  AddIAP();
  AddNoAds();
  UntilStoreReady();
  // Unlike an owned product announced during the start, this success passes through the queue, so
  // the test has to step frames until it is heard.
  ASSERT_TRUE(StepUntil([&] { return !successes.empty(); }, 10));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] ProcessPurchase: com.game.noads | restore=True"));
  EXPECT_EQ(Placements(), std::vector<std::string>{"com.game.noads restore"});
  EXPECT_EQ(successes[0].transactionId, "GPA.3317-0002");
  // A restore is answered with Complete just like a fresh purchase; only the reporting differs.
  EXPECT_EQ(services->journal().Last("store.PurchaseProcessed")->Arg("result"), "Complete");
  EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
  EXPECT_TRUE(NoAdsManager::IsNoAds()) << "the entitlement listens to restores too";
}

TEST_F(IAPManagerTest, BuyingNoAdsFromTheShopReportsEachStepAndGrantsAFrameLater) {
  Ready();
  AddNoAds();
  Step();
  // Cleared a second time because the no-ads manager was added and stepped after Ready had done
  // its own clearing.
  services->journal().Clear();
  iap->BuyProduct(kNoAds, "shop");
  // The whole list is compared, so the order across both services counts. The click goes to each
  // service, the second is flushed at once, and the event with the product id in its name goes to
  // the first service only.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           R"(analytics iap_click_buy {"product_id":"com.game.noads","placement":"shop"})",
                           R"(second iap_click_buy {"product_id":"com.game.noads","placement":"shop"})",
                           "second flush",
                           R"(analytics iapClickBuy_com.game.noads {"is_offer":"False","placement":"shop"})",
                       }));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] InitiatePurchase: com.game.noads"));
  EXPECT_EQ(services->journal().Last("store.InitiatePurchase")->Arg("productId"), kNoAds);

  // Drops the click's reports, so the list checked after the answer holds only what processing the
  // purchase sent.
  services->journal().Clear();
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("store.PurchaseProcessed") > 0; }, 10));
  // The frame in which the store got its answer; the success must be heard exactly one frame after
  // it.
  const int64_t processed = Frame();
  const std::string tx = "com.game.noads.T1";  // made up by the scripted store
  EXPECT_EQ(services->journal().Last("store.ProcessPurchase")->Arg("transactionId"), tx);
  // The reports go out while the purchase is processed, before the game hears of it. Revenue comes
  // last, in millionths of the currency: 1.99 becomes 1990000. Each of the two sends to the second
  // service is followed by its own flush.
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{
                R"(analytics purchase {"transaction_id":")" + tx +
                    R"(","item_id":"com.game.noads","value":1.99,"currency":"USD"})",
                R"(analytics iap_success {"product_id":"com.game.noads","placement":"shop","price":1.99,"currency":"USD","transaction_id":")" +
                    tx + R"("})",
                R"(second iap_success {"product_id":"com.game.noads","placement":"shop","price":1.99,"currency":"USD","transaction_id":")" +
                    tx + R"("})",
                "second flush",
                "analytics iapSuccess__com.game.noads_shop",
                "second revenue 1990000 USD com.game.noads",
                "second flush",
            }));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] ProcessPurchase: com.game.noads | restore=False"));
  EXPECT_EQ(services->journal().Last("store.PurchaseProcessed")->Arg("result"), "Complete")
      << "answered before the grant";
  EXPECT_TRUE(successes.empty()) << "heard on a later frame";
  EXPECT_FALSE(NoAdsManager::IsNoAds());

  Step();
  // A single frame number proves two things: the success came one frame after processing, and it
  // was raised once.
  EXPECT_EQ(successFrames, std::vector<int64_t>{processed + 1});
  EXPECT_EQ(Placements(), std::vector<std::string>{"com.game.noads shop"});
  EXPECT_EQ(successes[0].transactionId, tx);
  // The same step that delivers the success turns the entitlement on; it was still off after the
  // store had been answered.
  EXPECT_TRUE(NoAdsManager::IsNoAds());
  EXPECT_FALSE(NoAdsManager::AdsAllowed());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[NoAdsManager] No Ads activated."));
}

TEST_F(IAPManagerTest, ASecondBuyBeforeTheAnswerTakesOverThePendingPair) {
  // Set before Ready so that the store starts with it. The whole number matters only for the price
  // text checked at the end of the test.
  StoreProduct(kCoins).price = 2;
  Ready();
  // There is room for one pending buy, so the next call replaces "shop" with "offer". The answer
  // for com.game.noads uses that up, and the answer for com.game.coins500 is then treated as a
  // restore.
  iap->BuyProduct(kNoAds, "shop");
  iap->BuyProduct(kCoins, "offer");
  ASSERT_TRUE(StepUntil([&] { return successes.size() == 2; }, 10));
  EXPECT_EQ(Placements(), (std::vector<std::string>{"com.game.noads offer", "com.game.coins500 restore"}))
      << "the first answer is reported with the second buy's placement; the second finds nothing pending";
  // No iap_success and no revenue appear for com.game.coins500: its answer counted as a restore,
  // and restores are not tracked.
  EXPECT_EQ(Reports("second"),
            (std::vector<std::string>{
                R"(second iap_click_buy {"product_id":"com.game.noads","placement":"shop"})", "second flush",
                R"(second iap_click_buy {"product_id":"com.game.coins500","placement":"offer"})", "second flush",
                R"(second iap_success {"product_id":"com.game.noads","placement":"offer","price":1.99,"currency":"USD","transaction_id":"com.game.noads.T1"})",
                "second flush", "second revenue 1990000 USD com.game.noads", "second flush"}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] ProcessPurchase: com.game.coins500 | restore=True"));

  // A price of 2 is written 2.0 to the second service.
  successes.clear();
  // With both earlier answers handled, a new buy is pending on its own again and is reported with
  // its own placement. It is the third transaction of the run, hence the T3 in its id.
  iap->BuyProduct(kCoins, "shop");
  ASSERT_TRUE(StepUntil([&] { return !successes.empty(); }, 10));
  // The journal still holds the earlier buys, so the entry is counted from the end. A purchase
  // closes with iap_success, flush, revenue, flush, which puts iap_success fourth from last.
  EXPECT_EQ(Reports("second")[Reports("second").size() - 4],
            R"(second iap_success {"product_id":"com.game.coins500","placement":"shop","price":2.0,"currency":"USD","transaction_id":"com.game.coins500.T3"})");
}

TEST_F(IAPManagerTest, FailuresAreLoggedTrackedAndHeardAFrameLater) {
  // The setup is a function rather than a finished script because it must write into the scenario
  // after SetUp has run again for its row.
  struct Case {
    const char* label;
    std::function<void()> fail;
    const char* line;
    const char* reason;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"store failure with a description",
       [&] {
         engine::BuyScript buy;
         buy.outcome = engine::BuyOutcome::Failed;
         buy.reason = engine::PurchaseFailureReason::UserCancelled;
         buy.message = "The user closed the dialog";
         scenario->store.buys = {buy};
       },
       "[IAPManager] Purchase FAILED: com.game.noads | UserCancelled | The user closed the dialog", "UserCancelled",
       "The user closed the dialog"},
      {"store failure without one",
       [&] {
         engine::BuyScript buy;
         buy.outcome = engine::BuyOutcome::Failed;
         buy.reason = engine::PurchaseFailureReason::PaymentDeclined;
         // Without a description the log line stops after the reason, with no trailing separator,
         // and listeners get an empty message.
         buy.withDescription = false;
         scenario->store.buys = {buy};
       },
       "[IAPManager] Purchase FAILED: com.game.noads | PaymentDeclined", "PaymentDeclined", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row gets a fresh fixture. The calls stay balanced because gtest has already run SetUp
    // before the body and runs TearDown after it.
    TearDown();
    SetUp();
    // Must come between SetUp and Ready: the script has to be in the scenario before the store is
    // started with it.
    c.fail();
    Ready();
    iap->BuyProduct(kNoAds, "shop");
    // Removes the click's reports, so that only those of the failure are compared below.
    services->journal().Clear();
    ASSERT_TRUE(StepUntil([&] { return !failures.empty(); }, 10));
    // Compares all warnings of the run, so an extra or repeated line fails the test too.
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.line});
    const IAPFailResult& r = failures[0];
    EXPECT_EQ(r.productId, kNoAds);
    EXPECT_EQ(r.placement, "shop");
    const std::string reason = c.reason;
    EXPECT_EQ(r.reason, reason);
    EXPECT_EQ(r.message, c.message);
    // The events carry the reason but not the store's description, which reaches only the log line
    // and the result given to listeners.
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(analytics iap_failed {"product_id":"com.game.noads","placement":"shop","reason":")" +
                                 reason + R"("})",
                             R"(second iap_failed {"product_id":"com.game.noads","placement":"shop","reason":")" +
                                 reason + R"("})",
                             "second flush"}));
    EXPECT_TRUE(successes.empty());
  }

  // Without a product or a pending buy: "unknown" and "default".
  log.Clear();
  // Called directly in the world left by the last row. That row's failure has already used up its
  // pending buy, so no placement is left and "default" is taken.
  iap->OnPurchaseFailed(nullptr, engine::PurchaseFailureReason::Unknown);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[IAPManager] Purchase FAILED: unknown | Unknown"));
  Step();
  // One failure from the last row plus the direct call makes two, so the new one is at index 1.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1].productId, "unknown");
  EXPECT_EQ(failures[1].placement, "default");
}

TEST_F(IAPManagerTest, RefusedBuysAndAFailedStartLogTheirExactLines) {
  struct Case {
    const char* label;
    bool withMessage;
    const char* line;
  };
  // The store's own message is added after a dash only when there is one; otherwise the line ends
  // with the reason.
  for (const Case c : {Case{"with the store's message", true, "[IAPManager] Init failed: AppNotKnown – Bad app id"},
                       Case{"without one", false, "[IAPManager] Init failed: AppNotKnown"}}) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    scenario->store.start = engine::StoreStart::Failed;
    scenario->store.startFailure = engine::InitializationFailureReason::AppNotKnown;
    scenario->store.startMessage = c.withMessage ? "Bad app id" : "";
    Start({.plugin = false, .nimbral = true, .ads = false});
    AddIAP();
    // UntilStoreReady would wait for something that never comes here, so a fixed number of frames
    // is stepped instead.
    Step(5);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.line});
    EXPECT_FALSE(iap->IsInitialized());
    EXPECT_EQ(storeReadyCount, 0);
    iap->BuyProduct(kNoAds, "shop");
    // The text says that the store has not finished initializing. It is compared exactly, so a
    // reworded message in the manager must be changed here too.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[IAPManager] Store chưa init xong."));
    EXPECT_EQ(iap->GetLocalizedPrice(kNoAds), "");
    EXPECT_FALSE(iap->IsProductAvailable(kNoAds));
  }

  TearDown();
  SetUp();
  StoreProduct(kCoins).available = false;
  Ready();
  // The first id is not listed with the store at all, the second is listed but unavailable. Both
  // are refused with the same line, which says the product does not exist or cannot be bought.
  for (const char* id : {"com.game.gems", kCoins}) {
    iap->BuyProduct(id, "shop");
    EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("[IAPManager] Sản phẩm không tồn tại hoặc không thể mua: ") + id));
  }
  // The refusal comes before the click event as well as before the store call, so nothing is
  // tracked for it.
  EXPECT_EQ(services->journal().Count("store.InitiatePurchase"), 0u);
  EXPECT_TRUE(Reports().empty());
  // Results are heard a frame late, so a few frames must pass before their absence means anything.
  Step(3);
  EXPECT_TRUE(successes.empty() && failures.empty());

  engine::TransactionScript restored;
  restored.productId = kNoAds;
  restored.transactionId = "GPA.3317-0003";
  // The restore's answer comes from the scenario given at install time: a fresh run.
  TearDown();
  SetUp();
  scenario->store.restored = {restored};
  scenario->store.restoreError = "";
  Ready();
  // The restored transaction takes the same path as a purchase, and with no buy pending it is
  // heard with the placement "restore".
  iap->RestorePurchases();
  Step(3);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[IAPManager] RestoreTransactions (Android): True, error: "));
  EXPECT_EQ(Placements(), std::vector<std::string>{"com.game.noads restore"});
}

TEST_F(IAPManagerTest, ADevelopmentBuildStillReportsPurchaseRevenueButNoEvent) {
  scenario->build.developmentBuild = true;
  StoreProduct(kNoAds).price = 2.01;
  Ready();
  iap->BuyProduct(kNoAds, "shop");
  ASSERT_TRUE(StepUntil([&] { return !successes.empty(); }, 10));
  // 2.01 has no exact double and is stored slightly below it, so a million times it is just under
  // 2010000. The fraction is cut off, not rounded, which gives 2009999. Both events and their
  // flushes are absent in a development build.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"second revenue 2009999 USD com.game.noads", "second flush"}));
  EXPECT_EQ(successes[0].placement, "shop");
}

TEST_F(IAPManagerTest, ARevenueWithoutMicroUnitsIsLoggedAndThePurchaseStillGoesThrough) {
  // Not a number cannot be turned into an integer count of millionths, which makes the revenue
  // report fail while the rest of the purchase is sound.
  StoreProduct(kNoAds).price = std::numeric_limits<double>::quiet_NaN();
  Ready();
  iap->BuyProduct(kNoAds, "shop");
  ASSERT_TRUE(StepUntil([&] { return !successes.empty(); }, 10));
  // Only the start of the message is compared. The error is logged and goes no further, since the
  // success has already been heard above.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[IAPManager] Quillon Revenue error: the amount nan has no 64-bit"));
  EXPECT_EQ(services->journal().Count("secondAnalytics.ReportRevenue"), 0u);
}

TEST_F(IAPManagerTest, ASecondManagerDestroysItsOwnObjectAndTheInstanceGoesWithItsObject) {
  Start({.plugin = false, .nimbral = false, .ads = false});
  IAPManager& first = AddIAP();
  Make("IAPManager (copy)").AddComponent<IAPManager>();
  Step(3);
  EXPECT_EQ(IAPManager::ins(), &first);
  EXPECT_EQ(world().FindObject("IAPManager (copy)"), nullptr);
  // The copy went away without starting the store a second time.
  EXPECT_EQ(services->journal().Count("store.Initialize"), 1u);
  world().Destroy(&first.sceneObject());
  Step();
  EXPECT_EQ(IAPManager::ins(), nullptr);
  // Counted over the whole run, so the one entry belongs to the first manager; the copy's removal
  // added none.
  EXPECT_EQ(services->journal().Count("store.Unsubscribe"), 1u);
}

class IAPProductUITest : public PurchaseServicesTest {
 protected:
  // The object stays inactive while it is built, so the entry starts up only after its product id,
  // label and button are in place. The "..." text is no price, which lets a test tell an untouched
  // label from a filled one.
  IAPProductUI& AddEntry(const std::string& productId) {
    engine::SceneObject& o = Make("Entry " + productId);
    o.SetActive(false);
    IAPProductUI* entry = o.AddComponent<IAPProductUI>();
    entry->productId = productId;
    entry->priceText = Make("Price", &o).AddComponent<engine::Text>();
    entry->priceText->setText("...");
    entry->buyButton = Make("Buy", &o).AddComponent<engine::Button>();
    o.SetActive(true);
    return *entry;
  }
};

TEST_F(IAPProductUITest, TheLabelShowsTheStorePriceOnceTheStoreIsReadyAndTheButtonBuys) {
  Start({.plugin = false, .nimbral = false, .ads = false});
  AddIAP();
  IAPProductUI& early = AddEntry(kNoAds);
  IAPProductUI& unknown = AddEntry("com.game.gems");
  Step();
  EXPECT_EQ(early.priceText->text(), "...");
  // No further frame is stepped before the label is read, so the price must arrive with the ready
  // notice itself.
  UntilStoreReady();
  EXPECT_EQ(early.priceText->text(), "$1.99") << "filled when the store became ready";
  EXPECT_EQ(unknown.priceText->text(), "...") << "no price text: the label stays";

  // Added after the ready notice has gone out, so this entry has to fetch its price on its own
  // when it starts.
  IAPProductUI& late = AddEntry(kCoins);
  Step();
  EXPECT_EQ(late.priceText->text(), "$0.99") << "the store was ready at its first frame";

  // The click reaches the store within the call, and the entry supplies the placement "shop" that
  // the success carries later.
  early.buyButton->onClick.Invoke();
  EXPECT_EQ(services->journal().Last("store.InitiatePurchase")->Arg("productId"), kNoAds);
  ASSERT_TRUE(StepUntil([&] { return !successes.empty(); }, 10));
  EXPECT_EQ(successes[0].placement, "shop");
}

TEST_F(IAPProductUITest, WithoutAPurchaseManagerItWarnsAndLeavesItsLabel) {
  Start({.plugin = false, .nimbral = false, .ads = false});
  IAPProductUI& entry = AddEntry(kNoAds);
  Step(5);
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[IAPProductUI] No IAPManager: the shop entry of com.game.noads shows no price and buys nothing"));
  EXPECT_EQ(entry.priceText->text(), "...");
  // A click without a manager must do nothing and must not fail.
  entry.buyButton->onClick.Invoke();
  EXPECT_EQ(services->journal().Count("store.InitiatePurchase"), 0u);
}

}  // namespace
}  // namespace skate::testing
