// The remote configuration's start-up: the dependency check, the fetch, the re-checks 0.5 s and 2 s
// of real time after a completion without active values, the eight capping keys read into the
// plug-in manager's settings until one cannot be read, the restart of the ad manager's countdown,
// completions on the service's own thread, and the push-messaging lines.

#include <gtest/gtest.h>

#include <map>

#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::FetchStatus;
using engine::JournalKind;
using engine::RemoteEntry;

// The order matters: it is the order in which the keys are read, and Settings() lists its fields
// in the same order. A key that fails therefore leaves everything before it applied and everything
// from it onward untouched.
const std::vector<RemoteEntry> kAllKeys = {{"Capping_Inter", "120"},       {"Level_Start_ShowInter", "2"},
                                           {"Capping_Inter_Day_2", "100"}, {"Capping_Inter_Day_3", "90"},
                                           {"Capping_Inter_Day_4", "80"},  {"Capping_Inter_Day_5", "70"},
                                           {"Capping_Inter_Day_6", "60"},  {"Capping_Inter_Day_7", "45"}};

// Tests queue what the fake services will answer, call Start(), then let RunStartUp() drive the
// frames. Settings() and Restarted() then tell apart values that were merely read and a reading
// that got through to its end.
class RemoteConfigTest : public AdServicesTest {
 protected:
  // Appends one scripted answer, delivered `after` seconds into the fetch. Tests queue it before
  // Start(), so the answer is in place when the start-up asks for it.
  void Fetch(FetchStatus result, std::vector<RemoteEntry> values, float after = 1.5f) {
    engine::FetchScript f;
    f.result = result;
    f.values = std::move(values);
    f.after = after;
    scenario->remoteConfig.fetches.push_back(f);
  }
  std::vector<int> Settings() {
    return {plugin->timeShowInter,     plugin->levelStartShowInter, plugin->timeShowInterDay2,
            plugin->timeShowInterDay3, plugin->timeShowInterDay4,   plugin->timeShowInterDay5,
            plugin->timeShowInterDay6, plugin->timeShowInterDay7};
  }
  // Runs until the ad manager has set its countdown's start value, then until the start-up is over.
  void RunStartUp(int frames = 250) {
    // A failed ASSERT leaves only this helper, not the calling test, so the expectations after
    // RunStartUp() still run and may fail as a consequence.
    ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") > 0; }));
    ads->timeShowInterValue = 50;  // a countdown already running down
    // The default number of frames has to cover the 1.5 s fetch and the last re-check 2 s after
    // it, about 3.5 s together. A longer fetch or a later re-check needs more frames.
    Step(frames);
  }
  // A countdown put at 50 and running down cannot pass 170 by itself, so a higher value means it
  // was set anew. The bound does not depend on the remote capping: the cases that read -1 expect
  // it too.
  bool Restarted() { return ads->timeShowInterValue > 170; }
  // The settings before any remote value is applied. The 300 in front differs from both the remote
  // 120 and the -1 of the day fields, so index 0 alone shows whether the reading began.
  const std::vector<int> kSceneValues = {300, 0, -1, -1, -1, -1, -1, -1};
};

TEST_F(RemoteConfigTest, TheRemoteValuesAreReadUntilAKeyCannotBeRead) {
  struct Case {
    const char* name;
    std::vector<RemoteEntry> values;
    std::vector<int> settings;
    bool restarted;
    const char* error;  // part of the error line; null for none
  };
  // Returns a changed copy of kAllKeys in the same order. A key that is not in the list changes
  // nothing and is not reported, so the spelling must match.
  auto with = [](std::initializer_list<std::pair<const char*, const char*>> changes) {
    std::vector<RemoteEntry> v = kAllKeys;
    for (const auto& [key, value] : changes)
      for (RemoteEntry& e : v)
        if (e.key == key) e.value = value;
    return v;
  };
  // Fractions are cut, not floored: "-1.9" gives -1, not -2. "1e12" exceeds the 32-bit maximum of
  // 2147483647, so day 4 fails: 120, 2, 100 and 90 stay applied, days 4 to 7 keep -1, and the
  // countdown is not restarted, because that takes all eight keys.
  const Case cases[] = {
      {"every key", kAllKeys, {120, 2, 100, 90, 80, 70, 60, 45}, true, nullptr},
      {"a fraction truncated", with({{"Capping_Inter", "120.9"}}), {120, 2, 100, 90, 80, 70, 60, 45}, true, nullptr},
      {"a negative fraction toward zero", with({{"Capping_Inter", "-1.9"}}), {-1, 2, 100, 90, 80, 70, 60, 45}, true,
       nullptr},
      {"minus one", with({{"Capping_Inter", "-1"}}), {-1, 2, 100, 90, 80, 70, 60, 45}, true, nullptr},
      {"two keys only",
       {{"Capping_Inter", "120"}, {"Level_Start_ShowInter", "2"}},
       {120, 2, -1, -1, -1, -1, -1, -1},
       false,
       "Lỗi RemoteConfig Capping_Inter_Day_2: "},
      {"beyond 32 bits", with({{"Capping_Inter_Day_4", "1e12"}}), {120, 2, 100, 90, -1, -1, -1, -1}, false,
       "Lỗi RemoteConfig Capping_Inter_Day_4: "},
      {"not a number", with({{"Capping_Inter_Day_3", "NaN"}}), {120, 2, 100, -1, -1, -1, -1, -1}, false,
       "Lỗi RemoteConfig Capping_Inter_Day_3: "},
      {"text", with({{"Level_Start_ShowInter", "two"}}), {120, 0, -1, -1, -1, -1, -1, -1}, false,
       "Lỗi RemoteConfig Level_Start_ShowInter: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp() once and will run TearDown() once more, so tearing
    // down first keeps the calls paired. Without the rebuild, settings and log lines of one case
    // would leak into the next.
    TearDown();
    SetUp();
    Fetch(FetchStatus::Success, c.values);
    Start();
    RunStartUp();
    EXPECT_EQ(Settings(), c.settings);
    EXPECT_EQ(Restarted(), c.restarted);
    if (c.error)
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    else
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Expected for the failing cases as well: the flag marks the end of the attempt, not that
    // every key was read.
    EXPECT_TRUE(nimbral->is_remote_config_done);
    EXPECT_TRUE(nimbral->nimbralIniting) << "set again when the key reading starts";
  }
}

TEST_F(RemoteConfigTest, AFailedFetchChangesNothingWithoutActiveValues) {
  Fetch(FetchStatus::Failure, {});
  Start();
  RunStartUp();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "fetchTask Nimbral Fail"));
  EXPECT_FALSE(nimbral->is_remote_config_success);
  EXPECT_EQ(Settings(), kSceneValues);
  EXPECT_FALSE(Restarted());
}

// What decides is whether active values exist when the fetch completes, not whether it succeeded.
// The failed fetch brings no values here, so all eight settings can only come from activeAtStart.
TEST_F(RemoteConfigTest, AFailedFetchStillReadsTheValuesAnEarlierRunActivated) {
  scenario->remoteConfig.activeAtStart = kAllKeys;
  Fetch(FetchStatus::Failure, {});
  Start();
  RunStartUp();
  EXPECT_EQ(Settings(), (std::vector<int>{120, 2, 100, 90, 80, 70, 60, 45}));
  EXPECT_TRUE(Restarted());
}

TEST_F(RemoteConfigTest, ALateActivationIsFoundByTheReChecks) {
  struct Case {
    const char* name;
    // Seconds until the fetched values become active; -1 means they never do.
    float activateAfter;
    std::vector<std::string> lines;
    bool applied;
  };
  // The number after the underscore is how many values are active at that check. With activation
  // after 0.3 s, the check at 0 s finds 0 and the one at 0.5 s finds 8, which ends the checking,
  // so no 2 s line is expected.
  const Case cases[] = {
      {"active by 0.5 s", 0.3f, {"RemoteConfig count0s_0", "RemoteConfig count0.5s_8"}, true},
      {"active by 2 s", 1.2f, {"RemoteConfig count0s_0", "RemoteConfig count0.5s_0", "RemoteConfig count2s_8"}, true},
      {"never active", -1, {"RemoteConfig count0s_0", "RemoteConfig count0.5s_0", "RemoteConfig count2s_0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    scenario->remoteConfig.activateAfter = c.activateAfter;
    Fetch(FetchStatus::Success, kAllKeys);
    Start();
    RunStartUp();
    std::vector<std::string> counts;
    for (const std::string& l : log.Texts())
      if (l.rfind("RemoteConfig count", 0) == 0) counts.push_back(l);
    EXPECT_EQ(counts, c.lines);
    EXPECT_EQ(Restarted(), c.applied);
    EXPECT_EQ(Settings()[0], c.applied ? 120 : 300);
    // The fetch itself succeeds in every case, yet the failure line is expected when the last
    // re-check still finds nothing active.
    EXPECT_EQ(log.Has(engine::LogLevel::Error, "fetchTask Nimbral Fail"), !c.applied);
  }
}

TEST_F(RemoteConfigTest, TheReChecksComeHalfASecondAndTwoSecondsOfRealTimeAfterTheCompletion) {
  // Without any activation neither re-check can end the sequence early, so both times can be
  // measured.
  scenario->remoteConfig.activateAfter = -1;
  Fetch(FetchStatus::Success, kAllKeys);
  Start();
  ASSERT_TRUE(StepUntil([&] { return log.Has("RemoteConfig count0s_0"); }));
  const double completed = world().time().realtimeSinceStartup;
  // At scale 0 game time stands still, so a re-check waiting on it would never come and the next
  // StepUntil would fail.
  engine::Time::setTimeScale(0);  // real time: the re-checks do not slow with the game
  ASSERT_TRUE(StepUntil([&] { return log.Has("RemoteConfig count0.5s_0"); }));
  // The log is looked at once per step, so the times are only known to within frames. The
  // tolerance is given in frames for that reason, with one more for the later check.
  EXPECT_NEAR(world().time().realtimeSinceStartup - completed, 0.5, 1.5 * kDt);
  ASSERT_TRUE(StepUntil([&] { return log.Has("RemoteConfig count2s_0"); }));
  EXPECT_NEAR(world().time().realtimeSinceStartup - completed, 2.0, 2.5 * kDt);
  EXPECT_EQ(services->journal().Count("remoteConfig.FetchAsync"), 1u) << "no second fetch";
  engine::Time::setTimeScale(1);
}

TEST_F(RemoteConfigTest, ValuesAlreadyActiveAreReadAtOnceWithoutReChecks) {
  scenario->remoteConfig.activeAtStart = kAllKeys;
  scenario->remoteConfig.activateAfter = 5;
  // The fetched 30 differs from the active 120, so the setting shows which of the two sets was
  // read.
  Fetch(FetchStatus::Success, {{"Capping_Inter", "30"}});
  Start();
  RunStartUp(60);
  EXPECT_TRUE(log.Has("RemoteConfig count0s_8"));
  EXPECT_TRUE(log.Has("StartGetValue  RemoteConfig:8"));
  EXPECT_FALSE(log.Contains("RemoteConfig count0.5s_"));
  EXPECT_EQ(Settings()[0], 120) << "the activation requested does not delay the reading";
  EXPECT_TRUE(nimbral->is_remote_config_success);
}

TEST_F(RemoteConfigTest, TheValuesOverwriteADayCappingAndRestartTheRunningCountdown) {
  // Later than the default 1.5 s, so that the day capping below is in place before the remote
  // values arrive.
  Fetch(FetchStatus::Success, kAllKeys, 2.0f);
  Start();
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") > 0; }));
  // The scene leaves the day values at -1, so choosing day 4 now puts -1 into timeShowInter,
  // replacing 300.
  ads->UpdateInterCappingByDay(4);
  ASSERT_EQ(plugin->timeShowInter, -1);
  ads->timeShowInterValue = 3;
  Step(250);
  EXPECT_EQ(plugin->timeShowInter, 120) << "\"Capping_Inter\" replaces the day value";
  EXPECT_GT(ads->timeShowInterValue, 170);
}

TEST_F(RemoteConfigTest, AnUnavailableServiceLogsAndFetchesNothing) {
  scenario->analytics.dependencyStatus = engine::DependencyStatus::UnavailableMissing;
  // A usable answer is queued on purpose: the missing FetchAsync call then shows that the service
  // was not asked, rather than that it had nothing to give.
  Fetch(FetchStatus::Success, kAllKeys);
  Start();
  RunStartUp();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Lỗi dependencies của Nimbral: UnavailableMissing"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Ko khởi tạo đc Nimbral"));
  EXPECT_EQ(services->journal().Count("remoteConfig.FetchAsync"), 0u);
  EXPECT_EQ(services->journal().Count("analytics.SetAnalyticsCollectionEnabled"), 0u);
  EXPECT_FALSE(nimbral->nimBralReady());
  EXPECT_EQ(Settings(), kSceneValues);
  EXPECT_TRUE(plugin->isFirstOpen_Done);
}

TEST_F(RemoteConfigTest, AnAvailableServiceIsSwitchedOnAndAllowsPersonalisedAds) {
  Fetch(FetchStatus::Success, kAllKeys);
  Start();
  // Set before the dependency check completes, since the flag's value is what is passed on to
  // SetAnalyticsCollectionEnabled.
  nimbral->isTrackingEnable = false;
  RunStartUp();
  EXPECT_TRUE(nimbral->nimBralReady());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Đã khởi tạo đc Nimbral"));
  EXPECT_TRUE(log.Has("Khởi tạo thành công"));
  EXPECT_EQ(services->journal().Last("analytics.SetAnalyticsCollectionEnabled")->Arg("enabled"), "false");
  EXPECT_EQ(services->journal().Last("analytics.SetLogLevel")->Arg("level"), "Debug");
  const auto property = services->journal().Last("analytics.SetUserProperty");
  ASSERT_TRUE(property);
  EXPECT_EQ(property->Arg("name"), "allow_personalized_ads");
  EXPECT_EQ(property->Arg("value"), "YES");
  EXPECT_EQ(services->journal().Last("remoteConfig.FetchAsync")->Arg("maxCacheAgeSeconds"), "0");
  EXPECT_EQ(services->journal().Count("remoteConfig.SetSettingsAsync"), 1u);
}

TEST_F(RemoteConfigTest, CompletionsOnTheServicesOwnThreadAreHandledOnTheMainThread) {
  Fetch(FetchStatus::Success, kAllKeys);
  Start();
  services->SetDelivery(engine::ServiceKind::Analytics, engine::Delivery::WorkerThread);
  services->SetDelivery(engine::ServiceKind::RemoteConfig, engine::Delivery::WorkerThread);
  for (int i = 0; i < 250; ++i) {
    Step();
    // Waiting after each frame lets the worker's completions arrive before the next step, which
    // keeps the run repeatable.
    services->WaitForWorkers();
  }
  EXPECT_EQ(Settings(), (std::vector<int>{120, 2, 100, 90, 80, 70, 60, 45}));
  // Guards the loop below, which would prove little if no value had been read.
  ASSERT_GT(services->journal().Count("remoteConfig.GetValue"), 0u);
  for (const engine::JournalEntry& e : services->journal().Entries()) {
    // Only calls into the services must come from the main thread; other entries are skipped
    // because completions are delivered on the worker here.
    if (e.kind != JournalKind::Call) continue;
    EXPECT_TRUE(e.mainThread) << e.ToString();
  }
}

TEST_F(RemoteConfigTest, WithoutAPluginManagerNothingIsApplied) {
  Fetch(FetchStatus::Success, kAllKeys);
  Start({.plugin = false});
  // Started by hand, as there is no plug-in manager in this scene. With no settings to compare,
  // the test relies on the log and on the absence of GetValue calls.
  nimbral->Init();
  Step(200);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PluginManager is missing"));
  EXPECT_EQ(services->journal().Count("remoteConfig.GetValue"), 0u);
}

TEST_F(RemoteConfigTest, PushMessagesAreLoggedWithoutTheToken) {
  scenario->push.token = "device-token-5f1c";
  scenario->push.messages.push_back([] {
    engine::PushMessageScript m;
    m.at = 0.5f;
    m.from = "campaign-7";
    return m;
  }());
  Start();
  Step(60);
  EXPECT_TRUE(log.Has("Received Registration Token"));
  EXPECT_TRUE(log.Has("Received a new message from: campaign-7"));
  // Every logged line is searched, so the token may not appear in part of a longer message either.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("device-token-5f1c"), std::string::npos) << line;
}

TEST_F(RemoteConfigTest, ASecondManagerStaysButOnlyTheFirstIsStarted) {
  Fetch(FetchStatus::Success, kAllKeys);
  Start();
  // Added after Start(), when ins() already refers to the first manager. The second keeps its
  // initial flags, and the single fetch shows that it started nothing of its own.
  NimbralManager* second = Make("SecondNimbral").AddComponent<NimbralManager>();
  RunStartUp();
  EXPECT_EQ(NimbralManager::ins(), nimbral);
  EXPECT_TRUE(second->nimbralIniting);
  EXPECT_FALSE(second->is_remote_config_done);
  EXPECT_EQ(services->journal().Count("remoteConfig.FetchAsync"), 1u);
}

}  // namespace
}  // namespace skate::testing
