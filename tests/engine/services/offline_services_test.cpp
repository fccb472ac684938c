// The offline set: what a world's services answer until another set is installed.

#include <gtest/gtest.h>

#include "engine/services/offline/offline_services.h"
#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

// Asks a fresh world's services for one thing after another without installing a set, and records
// the answers in a single trace. Requests only queue their answers; the next frame's pump delivers
// them in the order of the requests. The network-bound requests fail with a definite reason
// instead of staying silent, so a game waiting on them can move on.
class OfflineServicesTest : public ServicesTest {};

TEST_F(OfflineServicesTest, AWorldStartsWithNoNetworkAndItsAnswersComeAtThePump) {
  engine::Services& s = hub();
  // The cast gives null for any other set, and the assertion then stops the test before the
  // remaining checks run against the wrong services.
  ASSERT_NE(dynamic_cast<engine::OfflineServices*>(&s.installed()), nullptr);
  EXPECT_FALSE(s.reachability().IsOnline());
  EXPECT_FALSE(s.build().IsDevelopmentBuild());
  EXPECT_FALSE(s.vibration().HasVibrator());

  std::vector<std::string> trace;
  s.ads().SubscribeSdkInitialized([&](const engine::AdSdkConfiguration&) { trace.push_back("sdk ready"); });
  s.ads().Subscribe(engine::AdFormat::Interstitial, engine::AdEvent::LoadFailed,
                    [&](const engine::AdCallback& c) { trace.push_back("load failed: " + c.error.code); });
  s.ads().Initialize();
  s.ads().Load(engine::AdFormat::Interstitial, "a1c3e5b7d9f20486");
  s.analytics().CheckAndFixDependencies([&](engine::DependencyStatus d) { trace.push_back("deps " + engine::JournalText(d)); });
  s.remoteConfig().FetchAsync(0, [&](engine::FetchStatus f) { trace.push_back("fetch " + engine::JournalText(f)); });
  struct Listener : engine::StoreListener {
    // A local struct can't capture the test's variables, so it reaches the trace through a
    // pointer, which must be set before the first callback.
    std::vector<std::string>* trace;
    void OnInitialized() override { trace->push_back("store ready"); }
    void OnInitializeFailed(engine::InitializationFailureReason r) override { trace->push_back("store " + engine::JournalText(r)); }
    void OnInitializeFailed(engine::InitializationFailureReason r, const std::string&) override {
      trace->push_back("store " + engine::JournalText(r));
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product&) override {
      return engine::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const engine::Product*, const engine::PurchaseFailureDescription& d) override {
      trace->push_back("buy " + engine::JournalText(d.reason));
    }
    // Left empty on purpose of the trace: the failed purchase is expected once, through the
    // overload with a description.
    void OnPurchaseFailed(const engine::Product*, engine::PurchaseFailureReason) override {}
  } listener;
  listener.trace = &trace;
  s.store().Initialize(listener, {{"com.game.noads"}});
  // The purchase is requested before the store has answered Initialize, and it still gets its own
  // answer, after the store's.
  s.store().InitiatePurchase("com.game.noads");
  // Nothing may be called back from inside a request; callers can finish their own setup first.
  EXPECT_TRUE(trace.empty());
  Step();
  // Not everything fails: the SDK reports ready and the dependencies count as available, while the
  // load, the fetch and the store each give their own failure.
  EXPECT_EQ(trace, (std::vector<std::string>{"sdk ready", "load failed: NoNetwork", "deps Available", "fetch Failure",
                                             "store PurchasingUnavailable", "buy PurchasingUnavailable"}));
  EXPECT_EQ(s.remoteConfig().ActiveValueCount(), 0u);
  EXPECT_FALSE(s.store().FindProduct("com.game.noads"));
}

}  // namespace
}  // namespace skate::testing
