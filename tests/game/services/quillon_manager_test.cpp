// The second analytics service: its two activations (one before the first scene, one per manager),
// the manager's events and their JSON, the development-build silence and the revenue reports.

#include "game/services/quillon_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/services/service_settings.h"
#include "tests/game/services/purchase_services_test.h"

namespace skate {

// Forwards to QuillonManager::AddBoosterCounts so that a test can run it on a map of its own,
// without sending an event. It stands in namespace skate, outside the unnamed namespace, where
// other files can name it.
struct QuillonManagerTestAccess {
  static void AddBoosterCounts(AnalyticsMap& data, const QuillonManager::BoosterCounts& counts) {
    QuillonManager::AddBoosterCounts(data, counts);
  }
};

}  // namespace skate

namespace skate::testing {
namespace {

class QuillonManagerTest : public PurchaseServicesTest {
 protected:
  // Makes a new object on each call, so a second call produces a duplicate manager and not a
  // second component on the first object.
  QuillonManager& AddManager(const std::string& name = "QuillonManager") {
    return *Make(name).AddComponent<QuillonManager>();
  }
};

// One activation comes from the hub before the first scene and one from each manager, the
// duplicate included: one manager gives two, two managers give three. Each case rebuilds the
// world, since the journal and the current instance would otherwise carry over.
TEST_F(QuillonManagerTest, TheServiceIsActivatedBeforeTheFirstSceneAndOnceMoreByEachManager) {
  struct Case {
    int managers;
    size_t activations;
  };
  for (const Case c : {Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE(c.managers);
    TearDown();
    SetUp();
    Start({.plugin = false, .nimbral = false, .ads = false});
    // This has to come before AddManager, because the checks below take entry 0 of the journal to
    // be the hub's activation and entry 1 to be the first manager's.
    hub().RunBeforeFirstScene();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Khởi tạo thành công Quillon"));
    QuillonManager& first = AddManager();
    for (int i = 1; i < c.managers; ++i) AddManager("QuillonManager (copy)");
    Step();

    const engine::ServiceSettings& settings = hub().settings();
    std::vector<std::string> keys = {settings.QuillonActivatorApiKey};
    // resize keeps the activator's key in front and fills the rest with the manager's key. With
    // two managers the list is the activator's key once, then the manager's key twice.
    keys.resize(c.activations, settings.quillonApiKey);
    EXPECT_EQ(services->scriptedSecondAnalytics().apiKeys(), keys);
    EXPECT_EQ(settings.QuillonActivatorApiKey, "5b2e8c1d-7f40-4a93-b6d2-e19c07f3a5d8");
    EXPECT_EQ(settings.quillonApiKey, "YOUR-API-KEY-HERE");
    const auto activations = services->journal().Find("secondAnalytics.Activate");
    ASSERT_EQ(activations.size(), c.activations);
    // The two kinds of activation set different options: the hub's sets only the first-activation
    // handling, the manager's only the logs. "unset" shows that an option was left alone, which is
    // not the same as "false".
    EXPECT_EQ(activations[0].Arg("handleFirstActivationAsUpdate"), "false");
    EXPECT_EQ(activations[0].Arg("logs"), "unset");
    EXPECT_EQ(activations[1].Arg("handleFirstActivationAsUpdate"), "unset");
    EXPECT_EQ(activations[1].Arg("logs"), "false");

    EXPECT_EQ(QuillonManager::ins(), &first);
    EXPECT_EQ(world().FindObject("QuillonManager (copy)"), nullptr) << "a duplicate destroys its own object";
    // Neither key may turn up in the log, whatever the level of the line.
    for (const std::string& line : log.Texts())
      for (const std::string& key : keys) EXPECT_EQ(line.find(key), std::string::npos) << line;
    world().Destroy(&first.sceneObject());
    Step();
    EXPECT_EQ(QuillonManager::ins(), nullptr);
  }
}

// Each case makes its calls on the same manager and compares everything that was reported and
// logged, so an extra event or log line fails as surely as a missing one.
TEST_F(QuillonManagerTest, EventsCarryTheirMembersInOrderAndOnlyParameterisedOnesAreLogged) {
  Start({.plugin = false, .nimbral = false, .ads = false});
  QuillonManager& q = AddManager();
  Step();
  struct Case {
    const char* label;
    std::function<void()> call;
    std::vector<std::string> reports;
    const char* logLine;  // nullptr: none
  };
  // An empty {} alone does not decide whether a line is logged: First_Open sends {} silently,
  // while Session_Start and the checkpoint log theirs. Checkpoint 13 is reported and 14 gives
  // neither a report nor a log line. In the JSON, time is a floating-point number (86400.0) and
  // timeplay an integer (95).
  const std::vector<Case> cases = {
      {"First_Open", [&] { q.First_Open(); }, {"second first_open {}"}, nullptr},
      {"First_Open_Loading", [&] { q.First_Open_Loading(); }, {"second first_open_loading {}"}, nullptr},
      {"Session_Start", [&] { q.Session_Start(); }, {"second session_start {}"}, "[Quillon] session_start: {}"},
      {"Fire_Day0_Checkpoint(13)", [&] { q.Fire_Day0_Checkpoint(13); }, {"second D0_120_minute {}"},
       "[Quillon] D0_120_minute: {}"},
      {"Fire_Day0_Checkpoint(14)", [&] { q.Fire_Day0_Checkpoint(14); }, {}, nullptr},
      {"Level_Progress", [&] { q.Level_Progress(3, 12, 60); },
       {R"(second level_progress {"level_display":3,"level_display_origin":12,"progress":60})"},
       R"([Quillon] level_progress: {"level_display":3,"level_display_origin":12,"progress":60})"},
      {"Level_TutorialComplete", [&] { q.Level_TutorialComplete("steer"); },
       {R"(second level_tutorial {"tutorial_id":"steer"})"}, R"([Quillon] level_tutorial: {"tutorial_id":"steer"})"},
      {"FirstAdsReward", [&] { q.FirstAdsReward(2, 2, "revive", 86400); },
       {R"(second first_ads_reward {"level_display":2,"level_display_origin":2,"position_id":"revive","time":86400.0})"},
       R"([Quillon] first_ads_reward: {"level_display":2,"level_display_origin":2,"position_id":"revive","time":86400.0})"},
      {"AdsRewardComplete", [&] { q.AdsRewardComplete(4, 9, "bonus_coin", 95); },
       {R"(second ads_reward_complete {"level_display":4,"level_display_origin":9,"position_id":"bonus_coin","timeplay":95})"},
       R"([Quillon] ads_reward_complete: {"level_display":4,"level_display_origin":9,"position_id":"bonus_coin","timeplay":95})"},
      {"empty level reports",
       [&] {
         // These six calls leave no report and no log line, even when a booster count is passed
         // in.
         q.Level_First_Start(1, 1);
         q.Level_First_End(1, 1, 60, 0, true, {{"nitro", 2}});
         q.Level_Start(1, 1);
         q.Level_Win(1, 1, 60, 0, {});
         q.Level_Lose(1, 1, 60, 0, {});
         q.Life_Earn(1, 1, "revive", "ad");
       },
       {}, nullptr},
      {"ad revenue",
       [&] {
         // The amount is reported as given, 0.012, not in micro units as purchases are, and a
         // flush of the events buffer follows it.
         engine::AdInfo info;
         info.revenue = 0.012;
         info.networkName = "LocalNetwork";
         info.adUnitIdentifier = "a1c3e5b7d9f20486";
         q.LogQuillonAdRevenue(engine::SecondAnalyticsAdType::Interstitial, info);
       },
       {"second ad revenue 0.012 LocalNetwork Interstitial a1c3e5b7d9f20486", "second flush"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing both records also removes the activation and whatever the previous case left, so
    // the order of the cases does not matter.
    services->journal().Clear();
    log.Clear();
    c.call();
    EXPECT_EQ(Reports(), c.reports);
    if (c.logLine) {
      EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logLine});
    } else {
      EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
    }
  }
}

// The flag is set in the scenario before Start, so it already holds when the manager activates.
// Activation still happens, with logs "true" where a normal build has "false".
TEST_F(QuillonManagerTest, ADevelopmentBuildSendsNothingButActivatesWithTheServiceLogsOn) {
  scenario->build.developmentBuild = true;
  Start({.plugin = false, .nimbral = false, .ads = false});
  QuillonManager& q = AddManager();
  Step();
  EXPECT_EQ(services->journal().Last("secondAnalytics.Activate")->Arg("logs"), "true");
  q.First_Open();
  q.Session_Start();
  q.Fire_Day0_Checkpoint(0);
  q.Level_Progress(1, 1, 20);
  q.Level_TutorialComplete("steer");
  q.FirstAdsReward(1, 1, "revive", 10);
  q.AdsRewardComplete(1, 1, "revive", 10);
  q.LogQuillonAdRevenue(engine::SecondAnalyticsAdType::Banner, engine::AdInfo{});
  q.LogQuillonIAPRevenue(kNoAds, 1.99, "USD");
  // Reports leaves activations out, so the list is empty although the journal holds one.
  EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
  EXPECT_FALSE(log.Contains("[Quillon]"));
}

// The fraction is cut off, not rounded: 2.01 becomes 2009999, one micro unit below the exact
// 2010000. Negative amounts are accepted, so -0.5 gives -500000.
TEST_F(QuillonManagerTest, PurchaseRevenueIsInTruncatedMicroUnits) {
  struct Case {
    double amount;
    int64_t micros;
  };
  // 2.01 × 1e6 is 2009999.9999999998 in double arithmetic.
  for (const Case c : {Case{2.01, 2009999}, Case{1.99, 1990000}, Case{0.99, 990000}, Case{2, 2000000},
                       Case{-0.5, -500000}}) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(PurchaseMicros(c.amount), c.micros);
  }
  // 1e13 times a million is 1e19, above the int64_t limit of about 9.22e18. Converting such a
  // value, a NaN or an infinity to an integer is undefined in C++, so an exception is expected
  // instead.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e13, -1e13}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(PurchaseMicros(bad), std::out_of_range);
  }

  Start({.plugin = false, .nimbral = false, .ads = false});
  QuillonManager& q = AddManager();
  Step();
  // The same amount sent through the manager shows that the event uses the truncated value, with a
  // quantity of 1 and a flush right after it.
  q.LogQuillonIAPRevenue(kNoAds, 2.01, "USD");
  EXPECT_EQ(Reports(), (std::vector<std::string>{"second revenue 2009999 USD com.game.noads", "second flush"}));
  EXPECT_EQ(services->journal().Last("secondAnalytics.ReportRevenue")->Arg("quantity"), "1");
}

// Each name becomes a member called booster_ plus the name. The pair without a name adds nothing,
// nitro overwrites the 1 already there with 2 and keeps its place, and magnet is appended at the
// end.
TEST_F(QuillonManagerTest, BoosterCountsAddOneMemberPerNamedBooster) {
  AnalyticsMap data = {{"level_display", 3}, {"booster_nitro", 1}};
  QuillonManagerTestAccess::AddBoosterCounts(data, {{"", 4}, {"nitro", 2}, {"magnet", 1}});
  EXPECT_EQ(AnalyticsJson(data), R"({"level_display":3,"booster_nitro":2,"booster_magnet":1})");
}

}  // namespace
}  // namespace skate::testing
