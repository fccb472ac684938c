// The scripted purchase store: its start, owned products, purchases left unfinished by an earlier
// run, each buy outcome, restores, and a listener's Pending answer.

#include <gtest/gtest.h>

#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

using engine::BuyOutcome;
using engine::PurchaseFailureReason;

// Writes every store callback into a trace.
class TraceListener : public engine::StoreListener {
 public:
  void OnInitialized() override { trace.push_back("initialized"); }
  // The two overloads write different lines: the one with a message adds " - " and the text. The
  // trace therefore also tells which overload the store chose.
  void OnInitializeFailed(engine::InitializationFailureReason reason) override {
    trace.push_back("init failed: " + engine::JournalText(reason));
  }
  void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override {
    trace.push_back("init failed: " + engine::JournalText(reason) + " - " + message);
  }
  // Adds " owned" when the product carries a receipt, as in "purchase com.game.noads GPA.3333
  // owned". The return value is the store's cue to finish the transaction or leave it open.
  engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& p) override {
    trace.push_back("purchase " + p.definition.id + " " + p.transactionId + (p.hasReceipt ? " owned" : ""));
    return answer;
  }
  // The product pointer is null when the store has no product to name, either because it has not
  // started or because the id is unknown; the trace then shows "?".
  void OnPurchaseFailed(const engine::Product* p, const engine::PurchaseFailureDescription& d) override {
    trace.push_back("failed " + (p ? p->definition.id : std::string("?")) + ": " + engine::JournalText(d.reason) +
                    " - " + d.message);
  }
  void OnPurchaseFailed(const engine::Product* p, PurchaseFailureReason reason) override {
    trace.push_back("failed " + (p ? p->definition.id : std::string("?")) + ": " + engine::JournalText(reason));
  }

  std::vector<std::string> trace;
  // A test sets this to Pending before the purchase arrives to leave the transaction open.
  engine::PurchaseProcessingResult answer = engine::PurchaseProcessingResult::Complete;
};

engine::StoreProductScript Product(std::string id, engine::ProductType type, double price, bool owned = false) {
  engine::StoreProductScript p;
  p.id = std::move(id);
  p.productType = type;
  p.price = price;
  // std::to_string gives six decimals, so 1.99 becomes "1.990000" and its first four characters
  // make "$1.99". Two decimals remain only for prices below 10.
  p.priceText = "$" + std::to_string(price).substr(0, 4);
  p.owned = owned;
  if (owned) p.transactionId = "GPA.1111";
  return p;
}

// Three products are registered, but the catalogue made in SetUp holds the first two.
// com.game.retired is thus known to the game yet not for sale, which several tests rely on.
const std::vector<engine::ProductDefinition> kRegistered = {
    {"com.game.noads", engine::ProductType::NonConsumable},
    {"com.game.coins", engine::ProductType::Consumable},
    {"com.game.retired", engine::ProductType::NonConsumable}};

// Gives each test a store selling two products that nobody owns yet, and one listener whose trace
// collects the answers.
class ScriptedStoreTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The base SetUp creates the scenario, so it has to run before the products are filled in.
    ServicesTest::SetUp();
    scenario->store.products = {Product("com.game.noads", engine::ProductType::NonConsumable, 1.99),
                                Product("com.game.coins", engine::ProductType::Consumable, 0.99)};
  }
  // Returns the services with the store already started. Changes to the scenario belong before
  // this call, since it does the install.
  engine::ScriptedServices& Started() {
    engine::ScriptedServices& s = Install();
    s.store().Initialize(listener, kRegistered);
    // Two frames cover the start and any purchases left unfinished, which come at the second
    // frame.
    Step(2);
    // Drops "initialized", so a test sees only what its own calls bring about.
    listener.trace.clear();
    return s;
  }
  TraceListener listener;
};

// A start delayed by 0.1 s arrives 5 frames after Initialize. Until then no product can be found,
// although the scenario already lists them.
TEST_F(ScriptedStoreTest, TheStoreKnowsTheRegisteredProductsOnceStartedWithWhatThePlayerOwns) {
  scenario->store.products[0].owned = true;
  scenario->store.products[0].transactionId = "GPA.1111";
  scenario->store.startAfter = 0.1f;
  engine::ScriptedServices& s = Install();
  const int64_t f = Frame();
  s.store().Initialize(listener, kRegistered);
  EXPECT_FALSE(s.store().FindProduct("com.game.noads"));
  EXPECT_TRUE(s.store().AllProducts().empty());
  Step(5);
  EXPECT_EQ(listener.trace, std::vector<std::string>{"initialized"});
  EXPECT_EQ(FramesOf(s, "store.OnInitialized", f), std::vector<int64_t>{5});
  const std::vector<engine::Product> all = s.store().AllProducts();
  ASSERT_EQ(all.size(), 3u);  // in registration order; the retired one is unknown to the store's catalogue
  EXPECT_EQ(all[0].definition.id, "com.game.noads");
  EXPECT_TRUE(all[0].hasReceipt);
  EXPECT_EQ(all[0].transactionId, "GPA.1111");
  EXPECT_DOUBLE_EQ(all[0].metadata.localizedPrice, 1.99);
  EXPECT_EQ(all[0].metadata.isoCurrencyCode, "USD");
  EXPECT_FALSE(all[1].hasReceipt);
  // A registered product that the catalogue lacks is still listed, but marked as unavailable
  // instead of being dropped.
  EXPECT_FALSE(all[2].availableToPurchase);
  EXPECT_EQ(s.journal().Last("store.Initialize")->Arg("products"),
            "com.game.noads:NonConsumable,com.game.coins:Consumable,com.game.retired:NonConsumable");
}

// Whatever becomes of the start, a purchase asked for meanwhile gets its own failure, so a caller
// is not left waiting on a store that hangs.
TEST_F(ScriptedStoreTest, AStartThatFailsOrNeverAnswers) {
  struct Case {
    engine::StoreStart start;
    std::string message;
    std::vector<std::string> expected;
  };
  // An empty message leads to the overload with a reason only, a filled one to the overload with a
  // message; Hang calls neither.
  const Case cases[] = {
      {engine::StoreStart::Failed, "", {"init failed: NoProductsAvailable"}},
      {engine::StoreStart::Failed, "Billing unavailable", {"init failed: NoProductsAvailable - Billing unavailable"}},
      {engine::StoreStart::Hang, "", {}},
  };
  for (const Case& c : cases) {
    listener.trace.clear();
    scenario->store.start = c.start;
    scenario->store.startFailure = engine::InitializationFailureReason::NoProductsAvailable;
    scenario->store.startMessage = c.message;
    // Installs again into the same world for each case, after the scenario was changed, so every
    // case gets a store that has not started.
    engine::ScriptedServices& s = Install();
    s.store().Initialize(listener, kRegistered);
    s.store().InitiatePurchase("com.game.noads");
    // 50 frames are a full second, long enough to show that the hanging start stays silent.
    Step(50);
    std::vector<std::string> expected = c.expected;
    // The purchase failure comes last in all three cases, after the start's own failure where
    // there is one, and names no product.
    expected.push_back("failed ?: PurchasingUnavailable - The store is not initialised");
    EXPECT_EQ(listener.trace, expected);
  }
}

// The earlier run's transaction goes through the same ProcessPurchase as a new one, two frames
// after Initialize and behind "initialized", so a listener knows the store is ready when it
// arrives.
TEST_F(ScriptedStoreTest, PurchasesLeftUnfinishedByAnEarlierRunComeRightAfterTheStart) {
  engine::TransactionScript unfinished;
  unfinished.productId = "com.game.noads";
  unfinished.transactionId = "GPA.2222";
  scenario->store.unfinished = {unfinished};
  engine::ScriptedServices& s = Install();
  const int64_t f = Frame();
  s.store().Initialize(listener, kRegistered);
  Step(3);
  EXPECT_EQ(listener.trace, (std::vector<std::string>{"initialized", "purchase com.game.noads GPA.2222 owned"}));
  EXPECT_EQ(FramesOf(s, "store.ProcessPurchase", f), std::vector<int64_t>{2});
  // The listener's answer is journaled as an entry of its own; here it is the default, Complete.
  EXPECT_EQ(s.journal().Last("store.PurchaseProcessed")->Arg("result"), "Complete");
}

struct BuyCase {
  const char* name;
  std::vector<engine::BuyScript> buys;
  std::string product;
  std::vector<std::string> expected;
  // It is -1 when no answer may come within the 50 frames watched.
  int frames;  // after the call
};

// Fills in a failure reason and message whatever the outcome; they show up only when the outcome
// is Failed. An empty product id makes the script fit whichever product is bought.
engine::BuyScript Buy(std::string product, BuyOutcome outcome, float after = 0) {
  engine::BuyScript b;
  b.productId = std::move(product);
  b.outcome = outcome;
  b.after = after;
  b.reason = PurchaseFailureReason::UserCancelled;
  b.message = "The player closed the dialog";
  return b;
}

TEST_F(ScriptedStoreTest, EachBuyTakesItsScriptedOutcome) {
  engine::BuyScript reasonOnly = Buy("", BuyOutcome::Failed);
  // Without a description the store uses the overload that takes the reason alone, so the message
  // set by Buy does not reach the trace.
  reasonOnly.withDescription = false;
  reasonOnly.reason = PurchaseFailureReason::PaymentDeclined;
  engine::BuyScript named = Buy("com.game.noads", BuyOutcome::Purchased, 0.1f);
  named.transactionId = "GPA.3333";
  // Without a script the purchase succeeds and gets an id made from the product's, ending in .T1;
  // each case starts anew, so the number does not climb. A consumable comes without a receipt,
  // hence no " owned". A script for coins is skipped when noads is bought, and the next fitting
  // one, delayed by 0.1 s, answers at frame 5.
  const BuyCase cases[] = {
      {"no script: it goes through", {}, "com.game.noads", {"purchase com.game.noads com.game.noads.T1 owned"}, 1},
      {"purchased after 0.1 s", {named}, "com.game.noads", {"purchase com.game.noads GPA.3333 owned"}, 5},
      {"a consumable is not kept", {}, "com.game.coins", {"purchase com.game.coins com.game.coins.T1"}, 1},
      {"failed with a description",
       {Buy("", BuyOutcome::Failed)},
       "com.game.noads",
       {"failed com.game.noads: UserCancelled - The player closed the dialog"},
       1},
      {"failed with a reason only", {reasonOnly}, "com.game.coins", {"failed com.game.coins: PaymentDeclined"}, 1},
      {"a script for another product is passed over",
       {Buy("com.game.coins", BuyOutcome::Failed), named},
       "com.game.noads",
       {"purchase com.game.noads GPA.3333 owned"},
       5},
      {"hang", {Buy("", BuyOutcome::Hang)}, "com.game.noads", {}, -1},
      {"unknown product", {}, "com.game.gems", {"failed ?: ProductUnavailable - The product is not for sale"}, 1},
      {"not for sale", {}, "com.game.retired",
       {"failed com.game.retired: ProductUnavailable - The product is not for sale"}, 1},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced before Started, which installs the services from this scenario.
    scenario->store.buys = c.buys;
    engine::ScriptedServices& s = Started();
    const int64_t f = Frame();
    s.store().InitiatePurchase(c.product);
    // Even the failures that need no script, such as an unknown product, are not reported inside
    // the call.
    EXPECT_TRUE(listener.trace.empty());
    int64_t answeredAt = -1;
    // Runs all 50 frames even after an answer, so a second, unwanted one would appear in the
    // trace.
    for (int i = 0; i < 50; ++i) {
      Step();
      if (answeredAt < 0 && !listener.trace.empty()) answeredAt = Frame() - f;
    }
    EXPECT_EQ(listener.trace, c.expected);
    EXPECT_EQ(answeredAt, c.frames);
  }
}

// A Pending answer keeps the transaction in the store's list of pending ones, where it can be
// looked up by product.
TEST_F(ScriptedStoreTest, APurchaseAnsweredPendingStaysUnfinished) {
  engine::ScriptedServices& s = Started();
  listener.answer = engine::PurchaseProcessingResult::Pending;
  s.store().InitiatePurchase("com.game.noads");
  Step();
  ASSERT_EQ(s.scriptedStore().pendingTransactions().size(), 1u);
  EXPECT_EQ(s.scriptedStore().pendingTransactions()[0].productId, "com.game.noads");
  EXPECT_EQ(s.journal().Last("store.PurchaseProcessed")->Arg("result"), "Pending");
}

// The restored purchase is reported even though the restore as a whole fails; the result with its
// error follows in the same step.
TEST_F(ScriptedStoreTest, ARestoreReportsTheRestoredPurchasesThenItsResult) {
  engine::TransactionScript restored;
  restored.productId = "com.game.noads";
  restored.transactionId = "GPA.4444";
  scenario->store.restored = {restored};
  scenario->store.restoreResult = false;
  scenario->store.restoreError = "Network error";
  engine::ScriptedServices& s = Started();
  EXPECT_TRUE(s.store().SupportsRestore());
  // Writes into the listener's trace, so that the order of purchases and result can be compared in
  // one list.
  s.store().RestoreTransactions([&](bool ok, const std::string& error) {
    listener.trace.push_back(std::string("restored: ") + (ok ? "True" : "False") + ", " + error);
  });
  Step();
  EXPECT_EQ(listener.trace,
            (std::vector<std::string>{"purchase com.game.noads GPA.4444 owned", "restored: False, Network error"}));
}

}  // namespace
}  // namespace skate::testing
