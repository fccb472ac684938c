// The analytics bridge: each progress event to both services (typed parameters to the primary, one
// JSON object to the second) with its log line, the parameter conversions, the silent builds, and
// the race data center's events connecting to its methods by name.

#include "game/services/analytics_bridge.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/services/purchase_services_test.h"

namespace skate::testing {
namespace {

using engine::AnalyticsParameter;

// Runs the bridge against scripted services without the plug-in, remote-configuration and ad
// managers, so the reports a test reads come from the bridge alone.
class AnalyticsBridgeTest : public PurchaseServicesTest {
 protected:
  // The single step lets the new component start. Journal and log are cleared only after it, so
  // tests see nothing from the setup. Start runs again with each call, so call this once per test.
  AnalyticsBridge& Ready() {
    Start({.plugin = false, .nimbral = false, .ads = false});
    AnalyticsBridge& bridge = *Make("AnalyticsBridge").AddComponent<AnalyticsBridge>();
    Step();
    services->journal().Clear();
    log.Clear();
    return bridge;
  }
  // Each field has a different value, so two members swapped on the way to the JSON text change
  // the result.
  static RaceDataCenter::LevelWinData Win() {
    RaceDataCenter::LevelWinData win;
    win.levelDisplay = 7;
    win.levelDisplayOrigin = 3;
    win.timePlaySeconds = 95;
    win.adsRewardTotal = 2;
    win.booster = 1;
    win.goldRemain = 480;
    return win;
  }
};

TEST_F(AnalyticsBridgeTest, EachCallReachesBothServicesWithItsParametersInOrder) {
  AnalyticsBridge& b = Ready();
  struct Case {
    const char* label;
    std::function<void()> call;
    const char* event;  // nullptr: nothing is sent
    const char* json;   // to the second service; the primary's parameters are the same members, or none for "{}"
  };
  // The checkpoint rows sit on the edges of the index range: for day 0, index 0 and 13 send events
  // while -1 and 14 send nothing; for day 1, 5 is accepted and 6 is not.
  const std::vector<Case> cases = {
      {"First_Open", [&] { b.First_Open(); }, "first_open", "{}"},
      {"First_Open_Loading", [&] { b.First_Open_Loading(); }, "first_open_loading", "{}"},
      {"Session_Start", [&] { b.Session_Start(); }, "session_start", "{}"},
      {"Level_Start", [&] { b.Level_Start(3, 3, 250); }, "level_start",
       R"({"level_display":3,"level_display_origin":3,"gold_remain":250})"},
      {"Level_Progress", [&] { b.Level_Progress(5, 12, 40); }, "level_progress",
       R"({"level_display":5,"level_display_origin":12,"progress":40})"},
      {"Level_Win", [&] { b.Level_Win(Win()); }, "level_win",
       R"({"level_display":7,"level_display_origin":3,"timeplay":95,"ads_reward_total":2,"booster":1,"gold_remain":480})"},
      {"Gold_Earn", [&] { b.Gold_Earn("finish_bonus", 25, 325); }, "gold_earn",
       R"({"source":"finish_bonus","amount":25,"gold_remain":325})"},
      {"Gold_Spend", [&] { b.Gold_Spend("upgrade_speed", 200, 125); }, "gold_spend",
       R"({"item":"upgrade_speed","amount":200,"gold_remain":125})"},
      {"escaped text", [&] { b.Gold_Earn("a \"double\"\\\n", -5, 0); }, "gold_earn",
       R"({"source":"a \"double\"\\\n","amount":-5,"gold_remain":0})"},
      {"Fire_Day0_Checkpoint(0)", [&] { b.Fire_Day0_Checkpoint(0); }, "D0_01_minute", "{}"},
      {"Fire_Day0_Checkpoint(13)", [&] { b.Fire_Day0_Checkpoint(13); }, "D0_120_minute", "{}"},
      {"Fire_Day1_Checkpoint(5)", [&] { b.Fire_Day1_Checkpoint(5); }, "D1_120_minute", "{}"},
      {"Fire_Day7_Checkpoint(2)", [&] { b.Fire_Day7_Checkpoint(2); }, "D7_30_minute", "{}"},
      {"Fire_Day0_Checkpoint(14)", [&] { b.Fire_Day0_Checkpoint(14); }, nullptr, nullptr},
      {"Fire_Day0_Checkpoint(-1)", [&] { b.Fire_Day0_Checkpoint(-1); }, nullptr, nullptr},
      {"Fire_Day1_Checkpoint(6)", [&] { b.Fire_Day1_Checkpoint(6); }, nullptr, nullptr},
      {"Fire_Day7_Checkpoint(6)", [&] { b.Fire_Day7_Checkpoint(6); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both records are emptied for each case because the checks below compare whole lists, not
    // just the last entry.
    services->journal().Clear();
    log.Clear();
    c.call();
    // A rejected index must leave no log line either. The early continue also keeps the null event
    // and json pointers out of the std::string constructors below, where null is not allowed.
    if (!c.event) {
      EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
      EXPECT_TRUE(log.Texts().empty());
      continue;
    }
    const std::string event = c.event;
    const std::string json = c.json;
    // The primary service's journal writes typed parameters as JSON too: integers unquoted.
    const std::string primary = json == "{}" ? "analytics " + event : "analytics " + event + " " + json;
    // The order is part of the check: the primary service hears of the event before the second.
    // First_Open gives "analytics first_open" and then "second first_open {}", since only the
    // second service receives an empty object.
    EXPECT_EQ(Reports(), (std::vector<std::string>{primary, "second " + event + " " + json}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[AnalyticsBridge] " + event + ": " + json});
  }
}

TEST_F(AnalyticsBridgeTest, ParametersAreConvertedByKind) {
  // The 64-bit value 9000000000 does not fit in 32 bits, so narrowing would show. 0.5 and 2.0 are
  // exact in binary, so the float can be compared after widening to double.
  const AnalyticsMap data = {{"absent", std::monostate{}}, {"i32", int32_t{-7}},  {"i64", int64_t{9000000000}},
                             {"f", 0.5f},                  {"d", 2.0},            {"yes", true},
                             {"no", false},                {"empty", std::string()}, {"text", std::string("shop")}};
  // The primary service's list uses text, integer and floating kinds, so booleans travel as the
  // words "true" and "false". The order of the members is kept.
  EXPECT_EQ(AnalyticsBridge::ToNimbralParams(data),
            (std::vector<AnalyticsParameter>{
                AnalyticsParameter::Text("absent", ""), AnalyticsParameter::Integer("i32", -7),
                AnalyticsParameter::Integer("i64", 9000000000), AnalyticsParameter::Floating("f", 0.5),
                AnalyticsParameter::Floating("d", 2.0), AnalyticsParameter::Text("yes", "true"),
                AnalyticsParameter::Text("no", "false"), AnalyticsParameter::Text("empty", ""),
                AnalyticsParameter::Text("text", "shop")}));
  // An absent value and an empty text look alike to the primary service, not to the second.
  EXPECT_EQ(AnalyticsJson(data),
            R"({"absent":null,"i32":-7,"i64":9000000000,"f":0.5,"d":2.0,"yes":true,"no":false,"empty":"","text":"shop"})");
  // A null map and an empty one both give an empty object, the form that events without parameters
  // take at the second service.
  EXPECT_EQ(AnalyticsJson(nullptr), "{}");
  EXPECT_EQ(AnalyticsJson(AnalyticsMap{}), "{}");
}

TEST_F(AnalyticsBridgeTest, ADevelopmentBuildOrTheEditorSendsAndLogsNothing) {
  AnalyticsBridge& b = Ready();
  struct Case {
    bool developmentBuild;
    bool editor;
  };
  // Either flag alone is enough to silence the bridge. The remaining combination, both false, is
  // the one in which events are sent.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "development " << c.developmentBuild << ", editor " << c.editor);
    // The build changes under a bridge that is already running, so the bridge has to consult it at
    // each call; a value remembered from its start would still let events through.
    SetBuild(c.developmentBuild, c.editor);
    b.First_Open();
    b.Session_Start();
    b.Level_Start(1, 1, 0);
    b.Level_Win(Win());
    b.Gold_Spend("upgrade_speed", 200, 125);
    b.Fire_Day0_Checkpoint(0);
    // The journal is not cleared between the cases, so a report that slips out in one build also
    // fails the checks of the builds after it.
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
    EXPECT_FALSE(log.Contains("[AnalyticsBridge] "));
  }
}

TEST_F(AnalyticsBridgeTest, TheRaceDataCentersEventsConnectToTheMethodsOfTheSameName) {
  AnalyticsBridge& b = Ready();
  RaceDataCenter::LevelStartEvent levelStart;
  RaceDataCenter::LevelProgressEvent levelProgress;
  RaceDataCenter::LevelWinEvent levelWin;
  RaceDataCenter::GoldEarnEvent goldEarn;
  RaceDataCenter::GoldSpendEvent goldSpend;
  engine::WiredEvent<> firstOpen, firstOpenLoading, sessionStart;
  // Methods are found by their text names, so renaming one on the bridge still compiles; the break
  // shows only here, as a missing report or a logged error.
  firstOpen.AddPersistentListener(&b, "First_Open");
  firstOpenLoading.AddPersistentListener(&b, "First_Open_Loading");
  sessionStart.AddPersistentListener(&b, "Session_Start");
  levelStart.AddPersistentListener(&b, "Level_Start");
  levelProgress.AddPersistentListener(&b, "Level_Progress");
  levelWin.AddPersistentListener(&b, "Level_Win");
  goldEarn.AddPersistentListener(&b, "Gold_Earn");
  goldSpend.AddPersistentListener(&b, "Gold_Spend");

  firstOpen.Invoke();
  firstOpenLoading.Invoke();
  sessionStart.Invoke();
  levelStart.Invoke(2, 2, 40);
  levelProgress.Invoke(2, 2, 80);
  levelWin.Invoke(Win());
  goldEarn.Invoke("finish", 30, 70);
  goldSpend.Invoke("charactor", 50, 20);
  // Asking for the second service alone gives one line per invocation, in the order of the Invoke
  // calls above. Each argument must arrive in its own place: 30 as amount and 70 as gold_remain.
  EXPECT_EQ(Reports("second"),
            (std::vector<std::string>{
                "second first_open {}", "second first_open_loading {}", "second session_start {}",
                R"(second level_start {"level_display":2,"level_display_origin":2,"gold_remain":40})",
                R"(second level_progress {"level_display":2,"level_display_origin":2,"progress":80})",
                R"(second level_win {"level_display":7,"level_display_origin":3,"timeplay":95,"ads_reward_total":2,"booster":1,"gold_remain":480})",
                R"(second gold_earn {"source":"finish","amount":30,"gold_remain":70})",
                R"(second gold_spend {"item":"charactor","amount":50,"gold_remain":20})"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());

  // The bridge catches nothing: a failing service call reaches the event, which logs it.
  services->ThrowNext("secondAnalytics.ReportEvent", "quota exceeded");
  EXPECT_THROW(b.Session_Start(), std::exception);
  // The scripted failure covers one call and the direct call above used it up, so it is armed
  // again. This time the same exception is caught by Invoke and ends as a log line.
  services->ThrowNext("secondAnalytics.ReportEvent", "quota exceeded");
  sessionStart.Invoke();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "quota exceeded"));
}

}  // namespace
}  // namespace skate::testing
