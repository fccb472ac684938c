// What every scripted service shares: the journal of calls (arguments, frame, thread), failures armed
// with ThrowNext, unsubscribing by token; and the smaller services (push, network, build,
// vibration, memory).

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

// Each test fills the scenario the base fixture made, installs the scripted services into the
// test's world, calls them through their engine interfaces and steps frames so that answers can
// arrive. Results are read from two sides: what the subscribed handlers wrote down, and what the
// journal kept. Scenario values are set ahead of Install, and subscriptions made ahead of the step
// that should deliver to them. With frames of 0.02 s, the delays used here land on whole frames,
// so exact frame offsets can be compared.
class ScriptedServicesTest : public ServicesTest {};

// Makes each call in turn and compares the text of the newest journal entry with a whole expected
// line, so a change to an argument's name, order or format shows up here.
TEST_F(ScriptedServicesTest, EveryCallIsJournaledWithItsArgumentsFrameAndThread) {
  engine::ScriptedServices& s = Install();
  // The three steps put the world at frame 3, the f3 at the head of the expected lines; no case
  // steps again, so it holds for all of them.
  Step(3);
  // The vibration case passes a span that points into this array, and its lambda captures the
  // array by reference, so it has to outlive the loop below.
  const std::array<int64_t, 4> pattern = {0, 60, 50, 60};
  struct Case {
    std::function<void()> call;
    std::string line;
  };
  const Case cases[] = {
      {[&] { s.ads().Load(engine::AdFormat::Rewarded, "b2d4f6a8c0e13579"); },
       "f3 main call ads.Load(format=Rewarded, adUnitId=b2d4f6a8c0e13579)"},
      {[&] { s.attribution().SendEvent("vt_inters", {}); }, "f3 main call attribution.SendEvent(name=vt_inters, values={})"},
      {[&] {
         // The additional parameters are expected in the order given here, placement before
         // country, and not sorted by key.
         s.attribution().LogAdRevenue({"NetA", engine::MediationNetwork::AdMediation, "USD", 0.5},
                                      {{"placement", "default_placement"}, {"country", "VN"}});
       },
       "f3 main call attribution.LogAdRevenue(monetizationNetwork=NetA, mediationNetwork=AdMediation, currency=USD, "
       "revenue=0.5, additionalParameters={\"placement\":\"default_placement\",\"country\":\"VN\"})"},
      {[&] {
         // One parameter of each kind: the integer is printed as 3 without decimals, the floating
         // one as 0.25, and the text in quotes.
         s.analytics().LogEvent("level_start", {engine::AnalyticsParameter::Integer("level_display", 3),
                                                engine::AnalyticsParameter::Floating("value", 0.25),
                                                engine::AnalyticsParameter::Text("source", "shop")});
       },
       "f3 main call analytics.LogEvent(name=level_start, parameters={\"level_display\":3,\"value\":0.25,\"source\":"
       "\"shop\"})"},
      {[&] { s.secondAnalytics().ReportRevenue({2009999, "USD", "com.game.noads", 1}); },
       "f3 main call secondAnalytics.ReportRevenue(priceMicros=2009999, currency=USD, productId=com.game.noads, "
       "quantity=1)"},
      {[&] { s.vibration().Vibrate(std::span<const int64_t>(pattern), -1); },
       "f3 main call vibration.Vibrate(pattern=0,60,50,60, repeat=-1)"},
      {[&] { s.vibration().Vibrate(std::span<const int64_t>(), -1); },
       "f3 main call vibration.Vibrate(pattern=, repeat=-1)"},
      {[&] { s.memory().ClearRenderTarget(true, true, engine::Color(0, 1, 0, 1)); },
       "f3 main call memory.ClearRenderTarget(clearDepth=true, clearColor=true, background=" +
           engine::Color(0, 1, 0, 1).ToString() + ")"},
  };
  for (const Case& c : cases) {
    c.call();
    // back() on an empty journal would be undefined behaviour, so the test stops here if nothing
    // was recorded.
    ASSERT_FALSE(s.journal().Entries().empty());
    EXPECT_EQ(s.journal().Entries().back().ToString(), c.line);
  }
}

// Armed failures queue up per method and are used in the order they were armed. Two are armed for
// attribution.Start, so its first call throws "attribution refused", its second "refused again",
// and its third goes through.
TEST_F(ScriptedServicesTest, ThrowNextFailsTheNextCallOfThatMethodOnly) {
  engine::ScriptedServices& s = Install();
  s.ThrowNext("attribution.Start", "attribution refused");
  s.ThrowNext("attribution.Start", "refused again");
  // Armed before any Start call but used up after them, which shows that one method's queue does
  // not advance another's.
  s.ThrowNext("remoteConfig.ActiveValueCount", "count unreadable");
  s.attribution().Initialize("key");  // another method is not touched
  for (const char* text : {"attribution refused", "refused again"}) {
    try {
      s.attribution().Start();
      // Without this line a Start that did not throw would pass unnoticed, because the text is
      // compared in the catch block alone.
      ADD_FAILURE() << "Start did not throw";
    } catch (const engine::ScriptedFailure& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  EXPECT_NO_THROW(s.attribution().Start());
  EXPECT_THROW(s.remoteConfig().ActiveValueCount(), engine::ScriptedFailure);
  EXPECT_NO_THROW(s.remoteConfig().ActiveValueCount());
  // A call that throws is journaled too: three Start calls give three entries, the first carrying
  // its failure text and the last an empty one.
  const std::vector<engine::JournalEntry> starts = s.journal().Find("attribution.Start");
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].threw, "attribution refused");
  EXPECT_EQ(starts[2].threw, "");
  // A name must be the service and method together and must exist: "attribution.Begin" names no
  // method, and "Start" lacks its service. Both are refused when arming, so a misspelt name cannot
  // leave a failure that silently never fires.
  EXPECT_THROW(s.ThrowNext("attribution.Begin", "x"), std::invalid_argument);
  EXPECT_THROW(s.ThrowNext("Start", "x"), std::invalid_argument);
}

TEST_F(ScriptedServicesTest, UnsubscribingByTokenStopsThatSubscriptionOnly) {
  // With a token in the scenario, the push service has something to deliver at the first step,
  // next to the ads' own event.
  scenario->push.token = "device-token";
  engine::ScriptedServices& s = Install();
  std::vector<std::string> trace;
  engine::AdMediation& ads = s.ads();
  // Declared ahead of the first subscription because that handler captures it by reference. The
  // handler reads it during the raise, by which time the second subscription has filled it in.
  engine::SubscriptionToken second = 0;
  const engine::SubscriptionToken first =
      ads.SubscribeSdkInitialized([&](const engine::AdSdkConfiguration&) {
        trace.push_back("first");
        ads.Unsubscribe(second);  // during the raise: the later one is not called
      });
  second = ads.SubscribeSdkInitialized([&](const engine::AdSdkConfiguration&) { trace.push_back("second"); });
  const engine::SubscriptionToken pushToken =
      s.push().SubscribeTokenReceived([&](const std::string&) { trace.push_back("push"); });
  EXPECT_NE(first, second);
  ads.Unsubscribe(pushToken);  // a token of another service: nothing
  ads.Initialize();
  Step();
  // "push" shows that handing its token to the ads service removed nothing, and the missing
  // "second" shows that unsubscribing takes effect within a raise already under way.
  EXPECT_EQ(trace, (std::vector<std::string>{"push", "first"}));

  ads.Unsubscribe(first);
  s.push().Unsubscribe(pushToken);
  trace.clear();
  ads.Initialize();  // ready once more: nobody is left to hear it
  // A fresh subscriber does hear the push token. The silence of the earlier handlers therefore
  // comes from unsubscribing and not from deliveries having ended.
  s.push().SubscribeTokenReceived([&](const std::string&) { trace.push_back("late push"); });
  Step(5);
  EXPECT_EQ(trace, std::vector<std::string>{"late push"});
}

TEST_F(ScriptedServicesTest, TheStoreListenerHearsNothingOnceUnsubscribed) {
  // Counts both overloads of each failure callback as well as the successes, so an answer of
  // whatever form would raise the count.
  struct Quiet : engine::StoreListener {
    int calls = 0;
    void OnInitialized() override { ++calls; }
    void OnInitializeFailed(engine::InitializationFailureReason) override { ++calls; }
    void OnInitializeFailed(engine::InitializationFailureReason, const std::string&) override { ++calls; }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product&) override {
      ++calls;
      return engine::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const engine::Product*, const engine::PurchaseFailureDescription&) override { ++calls; }
    void OnPurchaseFailed(const engine::Product*, engine::PurchaseFailureReason) override { ++calls; }
  } listener;
  engine::ScriptedServices& s = Install();
  const engine::SubscriptionToken token = s.store().Initialize(listener, {{"com.game.noads"}});
  // Unsubscribes before the first step, while the answer to Initialize is still to come; the five
  // steps then give it 0.1 s to arrive.
  s.store().Unsubscribe(token);
  Step(5);
  EXPECT_EQ(listener.calls, 0);
}

// Delays turn into frames at 0.02 s each: the token at 0.1 s comes 5 frames after the install, and
// the message at 0.2 s comes after 10.
TEST_F(ScriptedServicesTest, PushTokenAndMessagesComeAtTheirTimes) {
  scenario->push.token = "device-token";
  scenario->push.tokenAfter = 0.1f;
  engine::PushMessageScript m;
  m.at = 0.2f;
  m.from = "/topics/news";
  m.messageId = "m-1";
  scenario->push.messages = {m};
  engine::ScriptedServices& s = Install();
  std::vector<std::string> trace;
  // Taken right after the install with no step between, so the offsets below count from the moment
  // the scripted times start.
  const int64_t f = Frame();
  s.push().SubscribeTokenReceived([&](const std::string& t) { trace.push_back("token " + t); });
  s.push().SubscribeMessageReceived([&](const engine::PushMessage& msg) { trace.push_back("from " + msg.from); });
  Step(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"token device-token", "from /topics/news"}));
  EXPECT_EQ(FramesOf(s, "push.TokenReceived", f), std::vector<int64_t>{5});
  EXPECT_EQ(FramesOf(s, "push.MessageReceived", f), std::vector<int64_t>{10});
  // The journal keeps a placeholder for the token, although the subscriber above received the real
  // text.
  EXPECT_EQ(s.journal().Last("push.TokenReceived")->Arg("token"), engine::JournalArg::kSecretText);
  // A later subscriber still gets the token, at the next pump.
  s.push().SubscribeTokenReceived([&](const std::string& t) { trace.push_back("late " + t); });
  // Subscribing late does not call the handler on the spot: the trace still has its two lines
  // until the next step.
  EXPECT_EQ(trace.size(), 2u);
  Step();
  EXPECT_EQ(trace.back(), "late device-token");
}

// The window includes its start and excludes its end. Reading i is taken i frames after the
// install, so readings 0 to 4 (up to 0.08 s) are online, 5 to 9 (0.1 to 0.18 s) offline, and 10,
// at 0.2 s, is online again.
TEST_F(ScriptedServicesTest, TheNetworkIsDownInsideItsOfflineWindows) {
  engine::OfflineWindow w;
  w.from = 0.1f;
  w.until = 0.2f;
  scenario->network.offline = {w};
  scenario->network.reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  engine::ScriptedServices& s = Install();
  std::string seen;
  for (int i = 0; i < 12; ++i) {
    // Reads before stepping, so the first character belongs to the frame of the install itself.
    seen += s.reachability().IsOnline() ? '+' : '-';
    Step();
  }
  EXPECT_EQ(seen, "+++++-----++");
  // By now 0.24 s have passed, so the scenario's own kind of connection is reported again.
  EXPECT_EQ(s.reachability().Current(), engine::NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ScriptedServicesTest, BuildAndDeviceFactsComeFromTheScenario) {
  scenario->build.developmentBuild = true;
  scenario->vibration.osVersion = 29;
  scenario->vibration.hasVibrator = false;
  engine::ScriptedServices& s = Install();
  EXPECT_TRUE(s.build().IsDevelopmentBuild());
  EXPECT_FALSE(s.build().IsEditor());
  EXPECT_EQ(s.vibration().OsVersion(), 29);
  EXPECT_FALSE(s.vibration().HasVibrator());
  // The arguments are the development flag, then the editor flag. The change is seen through the
  // same build service at once, without a new install or a step.
  s.scriptedBuild().Set(false, true);
  EXPECT_FALSE(s.build().IsDevelopmentBuild());
  EXPECT_TRUE(s.build().IsEditor());
}

}  // namespace
}  // namespace skate::testing
