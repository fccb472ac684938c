// The main job's scenario, services/local.json, as a run meets it; and no secret of the settings or
// the scenario in any log line or journal entry of such a run.

#include <gtest/gtest.h>

#include "engine/services/service_settings.h"
#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

using engine::AdEvent;
using engine::AdFormat;

// Plays the main job's scenario asset through the scripted services and checks what a game would
// see: SDK and ad timing, the fetched capping values, the store's product, and which texts reach
// the log and the journal. A test installs the scenario, subscribes its callbacks, makes its
// requests and then steps frames until the answers arrive. A frame lasts 0.02 s of game time at
// normal speed, so delays in the asset turn into frame counts here. Changing a delay in the asset
// means checking the step counts and tolerances below.
class LocalScenarioTest : public ServicesTest {
 protected:
  engine::ScriptedServices& InstallLocal() {
    // A failed load comes back as null. Throwing here ends the test with a clear message instead
    // of dereferencing null in the return below.
    engine::ScriptedServices* s = engine::ScriptedServices::InstallFromAsset(world(), engine::ServiceScenario::kMainJobPath);
    if (!s) throw std::runtime_error("services/local.json did not load");
    return *s;
  }
  // This is game time, so it slows down with timeScale; the rewarded ad test relies on that.
  double Seconds() { return world().time().time; }
};

TEST_F(LocalScenarioTest, LoadsCleanly) {
  InstallLocal();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts());
}

TEST_F(LocalScenarioTest, TheSdkIsReadyAfterASecondAndAdsLoadTwoSecondsAfterARequest) {
  engine::ScriptedServices& s = InstallLocal();
  // -1 means "not yet", since game time is never negative; the wait below ends once loadedAt
  // reaches zero or more.
  double readyAt = -1, loadedAt = -1;
  std::string country;
  // The load is requested inside the ready callback, so loadedAt - readyAt measures the load delay
  // alone, without the SDK's start-up second.
  s.ads().SubscribeSdkInitialized([&](const engine::AdSdkConfiguration& c) {
    readyAt = Seconds();
    country = c.countryCode;
    s.ads().Load(AdFormat::Rewarded, "b2d4f6a8c0e13579");
  });
  s.ads().Subscribe(AdFormat::Rewarded, AdEvent::Loaded, [&](const engine::AdCallback&) { loadedAt = Seconds(); });
  s.ads().Initialize();
  ASSERT_TRUE(StepUntil([&] { return loadedAt >= 0; }));
  // An answer lands on a whole frame, so it may be off by one frame of 0.02 s; the extra 0.001
  // absorbs rounding.
  EXPECT_NEAR(readyAt, 1.0, 0.021);
  EXPECT_NEAR(loadedAt - readyAt, 2.0, 0.021);
  EXPECT_EQ(country, "VN");
}

TEST_F(LocalScenarioTest, AShownRewardedAdLastsThreeSecondsOfGameTimeAndGrantsItsReward) {
  engine::ScriptedServices& s = InstallLocal();
  s.ads().Initialize();
  // 60 frames are 1.2 s, past the SDK's one second. The 110 frames after the load are 2.2 s, past
  // its two seconds, so the ad is ready before the clock is slowed.
  Step(60);
  s.ads().Load(AdFormat::Rewarded, "b2d4f6a8c0e13579");
  Step(110);
  ASSERT_TRUE(s.ads().IsReady(AdFormat::Rewarded, "b2d4f6a8c0e13579"));
  world().time().timeScale = 0.5f;  // game time: the ad lasts twice as many frames
  // Each entry pairs the event's name with the game time it came at, so order and duration are
  // checked from one list.
  std::vector<std::pair<std::string, double>> trace;
  for (AdEvent e : {AdEvent::Displayed, AdEvent::RewardReceived, AdEvent::Hidden})
    s.ads().Subscribe(AdFormat::Rewarded, e, [&](const engine::AdCallback& c) {
      trace.emplace_back(engine::JournalText(c.event), Seconds());
    });
  const double shownAt = Seconds();
  const int64_t f = Frame();
  s.ads().Show(AdFormat::Rewarded, "b2d4f6a8c0e13579");
  ASSERT_TRUE(StepUntil([&] { return trace.size() == 3; }));
  EXPECT_EQ(trace[0].first, "Displayed");
  EXPECT_EQ(trace[1].first, "RewardReceived");
  EXPECT_EQ(trace[2].first, "Hidden");
  // At half speed a frame is 0.01 s of game time, so one frame of slack is 0.01 plus rounding.
  EXPECT_NEAR(trace[2].second - shownAt, 3.0, 0.011);
  // 3 s divided by 0.01 s per frame gives 300 frames after the show; at full speed it would be
  // 150.
  EXPECT_EQ(FramesOf(s, "ads.Hidden", f), std::vector<int64_t>{300});
  // The ad sends the application to the background and back exactly once.
  EXPECT_EQ(s.journal().Count("app.Paused"), 1u);
  EXPECT_EQ(s.journal().Count("app.Resumed"), 1u);
}

TEST_F(LocalScenarioTest, TheFetchBringsNumbersForTheEightCappingKeys) {
  engine::ScriptedServices& s = InstallLocal();
  bool active = false;
  // Fetched values can't be read until they are activated, so the activation is chained from the
  // fetch's callback.
  s.remoteConfig().FetchAsync(0, [&](engine::FetchStatus status) {
    EXPECT_EQ(status, engine::FetchStatus::Success);
    s.remoteConfig().ActivateAsync([&](bool changed) { active = changed; });
  });
  // The flag takes the activation's "changed" result, so this wait also fails if the activation
  // reports that nothing changed.
  ASSERT_TRUE(StepUntil([&] { return active; }));
  const char* keys[] = {"Capping_Inter",       "Level_Start_ShowInter", "Capping_Inter_Day_2", "Capping_Inter_Day_3",
                        "Capping_Inter_Day_4", "Capping_Inter_Day_5",   "Capping_Inter_Day_6", "Capping_Inter_Day_7"};
  // The count equals the key list's length, so an additional key in the asset fails here, while a
  // missing or non-numeric one also fails in the loop below, where AsNumber throws.
  EXPECT_EQ(s.remoteConfig().ActiveValueCount(), std::size(keys));
  for (const char* key : keys) EXPECT_NO_THROW(s.remoteConfig().GetValue(key).AsNumber()) << key;
}

TEST_F(LocalScenarioTest, TheStoreSellsTheNoAdsProduct) {
  engine::ScriptedServices& s = InstallLocal();
  // Both overloads of each failure callback write "failed", so whichever one the store calls, a
  // failure shows up in the trace.
  struct Listener : engine::StoreListener {
    std::vector<std::string> trace;
    void OnInitialized() override { trace.push_back("initialized"); }
    void OnInitializeFailed(engine::InitializationFailureReason) override { trace.push_back("failed"); }
    void OnInitializeFailed(engine::InitializationFailureReason, const std::string&) override { trace.push_back("failed"); }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& p) override {
      trace.push_back("bought " + p.definition.id);
      return engine::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const engine::Product*, const engine::PurchaseFailureDescription&) override { trace.push_back("failed"); }
    void OnPurchaseFailed(const engine::Product*, engine::PurchaseFailureReason) override { trace.push_back("failed"); }
  } listener;
  s.store().Initialize(listener, {{"com.game.noads", engine::ProductType::NonConsumable}});
  // Any callback ends the wait, a failed initialization included; the comparison of the whole
  // trace further down tells them apart.
  ASSERT_TRUE(StepUntil([&] { return !listener.trace.empty(); }));
  const std::optional<engine::Product> noAds = s.store().FindProduct("com.game.noads");
  ASSERT_TRUE(noAds);
  EXPECT_TRUE(noAds->availableToPurchase);
  // No receipt before the purchase; the last line of the test expects one after it, so the
  // purchase is what grants it.
  EXPECT_FALSE(noAds->hasReceipt);
  EXPECT_FALSE(noAds->metadata.localizedPriceString.empty());
  s.store().InitiatePurchase("com.game.noads");
  Step();
  EXPECT_EQ(listener.trace, (std::vector<std::string>{"initialized", "bought com.game.noads"}));
  EXPECT_TRUE(s.store().FindProduct("com.game.noads")->hasReceipt);
}

TEST_F(LocalScenarioTest, NoSecretReachesALogLineOrTheJournal) {
  engine::ScriptedServices& s = InstallLocal();
  const engine::ServiceSettings& settings = hub().settings();
  std::vector<std::string> secrets = settings.SecretValues();
  auto* scenarioAsset = world().assets().Load<engine::ServiceScenario>(engine::ServiceScenario::kMainJobPath);
  // An empty token would be found at position 0 of every text, and the search below would fail for
  // no reason.
  ASSERT_FALSE(scenarioAsset->push.token.empty());
  secrets.push_back(scenarioAsset->push.token);
  // Seven values from the settings and the push token. The exact count makes a change to the list
  // of secrets visible here.
  ASSERT_EQ(secrets.size(), 8u);

  // What the game's managers hand the services, with the settings' keys.
  s.secondAnalytics().Activate({settings.QuillonActivatorApiKey, false, std::nullopt});
  s.push().SubscribeTokenReceived([](const std::string&) {});
  s.ads().SetSdkKey(settings.VelSdkKey);
  s.ads().Initialize();
  s.attribution().Initialize(settings.VantorDevKey);
  s.attribution().Start();
  s.secondAnalytics().Activate({settings.quillonApiKey, std::nullopt, false});
  // The next Start throws with the given text, so the run also covers what is logged and journaled
  // when a service call fails.
  s.ThrowNext("attribution.Start", "refused");
  EXPECT_THROW(s.attribution().Start(), engine::ScriptedFailure);
  Step(60);
  // All three formats load under the same unit id, so the rewarded Show below has to use the
  // interstitial id too: readiness is tracked per unit.
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    s.ads().Load(f, settings.InterstitialAdUnitId);
  s.ads().CreateBanner(settings.BannerAdUnitId, engine::BannerPosition::BottomCenter);
  Step(110);
  s.ads().Show(AdFormat::Rewarded, settings.InterstitialAdUnitId);
  // 200 frames are 4 s, enough for the three-second ad to run to its end and leave its entries in
  // the journal.
  Step(200);

  EXPECT_EQ(s.scriptedAds().sdkKey(), settings.VelSdkKey);  // the keys did reach the services
  EXPECT_EQ(s.scriptedAttribution().devKey(), settings.VantorDevKey);
  EXPECT_EQ(s.scriptedSecondAnalytics().apiKeys(),
            (std::vector<std::string>{settings.QuillonActivatorApiKey, settings.quillonApiKey}));
  const std::string journal = s.journal().Text();
  // Searching a nearly empty journal would prove nothing, so the run must first have left more
  // than 20 entries.
  ASSERT_GT(s.journal().Entries().size(), 20u);
  for (const std::string& secret : secrets) {
    EXPECT_EQ(journal.find(secret), std::string::npos) << "the journal shows a secret";
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace skate::testing
