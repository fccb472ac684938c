// The analytics event catalogue: each method, its arguments and the build it runs in, against the
// event it sends (name and typed parameters) or nothing, and the warning line some write first.

#include <gtest/gtest.h>

#include <functional>

#include "engine/services/purchase_store.h"
#include "tests/game/services/ad_services_test.h"
#include "tests/support/named_members.h"

namespace skate::testing {
namespace {

// The three builds are exclusive here: Development and Editor each set one flag of the scenario,
// and Release sets neither.
enum class Build { Release, Development, Editor };

// One call with its expected outcome. `call` only labels failures; `invoke` takes the manager as
// an argument because the tables are built before any manager exists and serve a new one for each
// build.
struct Row {
  const char* call;
  std::function<void(NimbralManager&)> invoke;
  const char* event;       // null: nothing is sent
  const char* parameters;  // the journal's text of the typed parameters; null: none
  const char* warning = nullptr;
};

// Compares a call and its table row as text: SentBy turns the journal into "name {parameters}" and
// Expected builds the same form from the row.
class AnalyticsCatalogueTest : public AdServicesTest {
 protected:
  // Rebuilds the whole fixture in the middle of a test. The build flags go into the fresh scenario
  // before Start installs it and makes the manager. Pointers taken before this call no longer
  // hold, and `nimbral` is null until Start has run.
  void In(Build build) {
    TearDown();
    SetUp();
    scenario->build.developmentBuild = build == Build::Development;
    scenario->build.editor = build == Build::Editor;
    Start({.plugin = false, .ads = false});
    Step();  // the first frame opens the play-time gate
    // Whatever the manager sent or logged while starting is dropped here, so the tables see only
    // their own calls.
    services->journal().Clear();
    log.Clear();
  }
  // What one call sent: "name" or "name {parameters}"; "" for nothing.
  std::string SentBy(const Row& row) {
    services->journal().Clear();
    row.invoke(*nimbral);
    const std::vector<engine::JournalEntry> sent = services->journal().Find("analytics.LogEvent");
    if (sent.empty()) return "";
    EXPECT_EQ(sent.size(), 1u) << row.call;
    const engine::JournalEntry& e = sent.front();
    // An event sent without parameters has no such argument in the journal and is reported by its
    // bare name, which matches a row whose parameters are null.
    return e.HasArg("parameters") ? e.Arg("name") + " " + e.Arg("parameters") : e.Arg("name");
  }
  static std::string Expected(const Row& row) {
    // This test comes first because a std::string must not be built from a null event.
    if (!row.event) return "";
    return row.parameters ? std::string(row.event) + " " + row.parameters : row.event;
  }
};

// Gate R: a release build outside the editor only.
const Row kReleaseOnly[] = {
    {"First_Open()", [](NimbralManager& n) { n.First_Open(); }, "first_open", nullptr},
    {"Session_Start()", [](NimbralManager& n) { n.Session_Start(); }, "session_start", nullptr},
    {"AdsBanner_LoadFail_System()", [](NimbralManager& n) { n.AdsBanner_LoadFail_System(); },
     "ads_banner_load_fail_system", nullptr},
    {"AdsInter_NotAvailable()", [](NimbralManager& n) { n.AdsInter_NotAvailable(); }, "ads_inter_show_fail_pre_system",
     nullptr},
    {"AdsInter_LoadFailTryCatch()", [](NimbralManager& n) { n.AdsInter_LoadFailTryCatch(); }, "ads_inter_load_fail_bug",
     nullptr},
    {"AdsReward_LoadFailTryCatch()", [](NimbralManager& n) { n.AdsReward_LoadFailTryCatch(); },
     "ads_reward_show_fail_post_bug", nullptr},
    {"AdsReward_LoadFailBug()", [](NimbralManager& n) { n.AdsReward_LoadFailBug(); }, "ads_reward_load_fail_bug",
     nullptr},
    {"AdsMrec_LoadFail(\"timeout\")", [](NimbralManager& n) { n.AdsMrec_LoadFail("timeout"); }, "AdsMrec_LoadFail",
     R"({"errormsg":"timeout"})"},
    {"AdsAOA_FailedToDisplay", [](NimbralManager& n) { n.AdsAOA_FailedToDisplay("app_resume", "AdExpired"); },
     "AdsAOA_FailedToDisplay", R"({"placement":"app_resume","errormsg":"AdExpired"})"},
    {"Spend_Virtual_Coin(\"shop\")", [](NimbralManager& n) { n.Spend_Virtual_Coin("shop"); }, "Spend_Virtual_Currency",
     R"({"placement":"shop"})"},
    {"Level_Progress(3, 3, 40)", [](NimbralManager& n) { n.Level_Progress(3, 3, 40); }, "level_progress",
     R"({"level_display":3,"level_display_origin":3,"progress":40})"},
    {"FirstAdsReward", [](NimbralManager& n) { n.FirstAdsReward(4, 2, "bonus", 93.5); }, "first_ads_reward",
     R"({"level_display":4,"level_display_origin":2,"position_id":"bonus","time":93.5})"},
    {"Fire_Day0_Checkpoint(0)", [](NimbralManager& n) { n.Fire_Day0_Checkpoint(0); }, "D0_01_minute", nullptr},
    {"Fire_Day0_Checkpoint(13)", [](NimbralManager& n) { n.Fire_Day0_Checkpoint(13); }, "D0_120_minute", nullptr},
    {"IAPClickBuy", [](NimbralManager& n) { n.IAPClickBuy("shop", "com.game.noads", false); },
     "iapClickBuy_com.game.noads", R"({"is_offer":"False","placement":"shop"})"},
    {"IAPShowOffer", [](NimbralManager& n) { n.IAPShowOffer("home", "com.game.noads", true); },
     "iap_ShowOffer_com.game.noads", R"({"is_offer":"True","placement":"home"})"},
    {"IAPSuccess", [](NimbralManager& n) { n.IAPSuccess("shop", "com.game.noads", "", false); },
     "iapSuccess__com.game.noads_shop", nullptr},
};

// Gate E: a warning line always, then the event in every build but the editor.
const Row kWarnFirst[] = {
    {"CoinUse(7)", [](NimbralManager& n) { n.CoinUse(7); }, "coinUse_", R"({"level":7})", "coinUse_7"},
    {"MissionDailyFailed(2)", [](NimbralManager& n) { n.MissionDailyFailed(2); }, "missionDailyFailed_",
     R"({"level":2})", "missionDailyFailed_2"},
    {"LevelProgess(40, 50)", [](NimbralManager& n) { n.LevelProgess(40, 50); }, "LevelProgress_40",
     R"({"progress":50})", "LevelProgress_40_progess_50"},
    {"UseBooster(5, \"magnet\", \"ads\")", [](NimbralManager& n) { n.UseBooster(5, "magnet", "ads"); },
     "spendBooster_magnet", R"({"level":5,"type":"ads"})", "UseBooster_magnetlevel: 5type: ads"},
    {"UseRevive(\"coin\")", [](NimbralManager& n) { n.UseRevive("coin"); }, "UseRevive", R"({"type":"coin"})",
     "UseRevive_type: coin"},
};

// Never sent.
const Row kNothing[] = {
    {"Fire_Day0_Checkpoint(14)", [](NimbralManager& n) { n.Fire_Day0_Checkpoint(14); }, nullptr, nullptr},
    {"Fire_Day0_Checkpoint(-1)", [](NimbralManager& n) { n.Fire_Day0_Checkpoint(-1); }, nullptr, nullptr},
    {"LevelProgess(41, 50)", [](NimbralManager& n) { n.LevelProgess(41, 50); }, nullptr, nullptr,
     "LevelProgress_41_progess_50"},
    {"Level_Start(1, 1)", [](NimbralManager& n) { n.Level_Start(1, 1); }, nullptr, nullptr},
    {"Level_Win", [](NimbralManager& n) { n.Level_Win(3, 3, 62, 1, true, {{"magnet", 2}}); }, nullptr, nullptr},
};

TEST_F(AnalyticsCatalogueTest, EachMethodSendsItsEventOnlyFromTheBuildsItsGateAllows) {
  for (Build build : {Build::Release, Build::Development, Build::Editor}) {
    SCOPED_TRACE(static_cast<int>(build));
    // Each build gets a new manager, and SentBy reads the `nimbral` member at every call, so no
    // row reaches the manager of the previous build.
    In(build);
    for (const Row& row : kReleaseOnly)
      EXPECT_EQ(SentBy(row), build == Build::Release ? Expected(row) : "") << row.call;
    for (const Row& row : kWarnFirst) {
      // The warning list is compared as a whole, so one left by the previous row would fail this
      // one.
      log.Clear();
      // In the editor the event is held back but the warning is still written: CoinUse(7) logs
      // "coinUse_7" in all three builds and sends coinUse_ only outside the editor.
      EXPECT_EQ(SentBy(row), build == Build::Editor ? "" : Expected(row)) << row.call;
      EXPECT_EQ(log.Texts(engine::LogLevel::Warning), (std::vector<std::string>{row.warning})) << row.call;
    }
    for (const Row& row : kNothing) {
      log.Clear();
      EXPECT_EQ(SentBy(row), "") << row.call;
      // Some calls warn and still send nothing: LevelProgess(41, 50) logs its line, but only the
      // row with 40 has an event. Rows without a warning are checked for the event alone.
      if (row.warning) {
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, row.warning)) << row.call;
      }
    }
  }
}

TEST_F(AnalyticsCatalogueTest, PurchaseRevenueIsThreeQuartersOfThePriceInFifteenDigits) {
  In(Build::Release);
  engine::Product product;
  product.definition.id = "com.game.noads";
  product.metadata.localizedPrice = 2.01;
  product.metadata.isoCurrencyCode = "EUR";
  product.transactionId = "GPA.3391-0042";
  // 2.01 * 0.75 = 1.5075. The price has no exact binary form, and fifteen digits hide the rounding
  // error that a longer output could show. The value is sent as text, unlike the number in the ad
  // revenue event.
  nimbral->IAP_RevenuePain(product);
  EXPECT_EQ(services->journal().Last("analytics.LogEvent")->Arg("parameters"),
            R"({"transaction_id":"GPA.3391-0042","value":"1.5075","currency":"EUR","product_id":"com.game.noads"})");
}

TEST_F(AnalyticsCatalogueTest, AdRevenueSendsEightParametersAndCatchesTheServicesFailure) {
  In(Build::Release);
  ImpressionData data;
  data.CountryCode = "VN";
  data.NetworkName = "NetA";
  data.AdUnitIdentifier = "unit-1";
  data.Placement = "";
  data.Revenue = 0.002;
  data.AdFormat = "video_reward";
  // Platform and currency are not among the fields set above, so the method supplies both. An
  // empty placement is still sent as a member, which keeps the count at eight.
  nimbral->ADS_RevenuePain(data);
  EXPECT_EQ(services->journal().Last("analytics.LogEvent")->Arg("parameters"),
            R"({"ad_platform":"Seldra","ad_source":"NetA","ad_unit_name":"unit-1","currency":"USD","value":0.002,)"
            R"("placement":"","Country_Code":"VN","ad_format":"video_reward"})");
  services->ThrowNext("analytics.LogEvent", "queue full");
  // No exception may leave this call, in contrast to the analytics bridge, which lets a failing
  // service reach its caller. The service's message follows the colon without a space.
  nimbral->ADS_RevenuePain(data);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Lỗi ADS_RevenuePain:queue full"));
}

TEST_F(AnalyticsCatalogueTest, PlayTimeCheckpointsFireAtTheirMarksAndThenRestFiveSeconds) {
  In(Build::Release);
  struct Case {
    const char* day;
    float played;
    const char* event;  // null: nothing
  };
  // 60.7 s counts as the 60 s mark and 59.9 s does not, which fits dropping the fraction rather
  // than rounding. Day 1 has a mark at 300 s, while D2 and D3 send nothing there. These names end
  // in "Minutes", unlike the "minute" events of Fire_Day0_Checkpoint.
  const Case cases[] = {{"D0", 60.7f, "D0_01_Minutes"}, {"D0", 59.9f, nullptr},       {"D1", 300, "D1_05_Minutes"},
                        {"D3", 300.5f, nullptr},         {"D7", 7200, "D7_120_Minutes"}, {"D2", 300, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.day) + " " + std::to_string(c.played));
    services->journal().Clear();
    // Setting the played time directly reaches a mark such as 7200 s without stepping through two
    // hours.
    nimbral->timePlayed = c.played;
    nimbral->LogEventTimePlay(c.day);
    const auto sent = services->journal().Last("analytics.LogEvent");
    EXPECT_EQ(sent ? sent->Arg("name") : "", c.event ? c.event : "");
    if (c.event) {
      // The played time still stands on the mark, so only the closed gate can hold back a second
      // event.
      nimbral->LogEventTimePlay(c.day);
      EXPECT_EQ(services->journal().Count("analytics.LogEvent"), 1u) << "the gate is closed for 5 s";
      // At 0.02 s a step this is 5.02 s, just past the rest, so the next case meets an open gate.
      // Cases that send nothing need no wait: D1 fires directly after the 59.9 s case.
      Step(251);
    }
  }
}

TEST_F(AnalyticsCatalogueTest, TheMethodsAScenesConnectsAreReachableByName) {
  // Methods are listed with their parameter types, since a connection depends on the signature as
  // well as the name. Renaming a member or changing its arguments still compiles, so this list
  // guards the names, including odd spellings such as Charactor.
  const NamedMember members[] = {
      {"NimbralManager", MemberKind::Method, "AdsInter_CallLoad", ""},
      {"NimbralManager", MemberKind::Method, "AdsAOA_CallShow", "String"},
      {"NimbralManager", MemberKind::Method, "CoinUse", "Int32"},
      {"NimbralManager", MemberKind::Method, "UseBooster", "Int32, String, String"},
      {"NimbralManager", MemberKind::Method, "IAPSuccess", "String, String, String, Boolean"},
      {"NimbralManager", MemberKind::Method, "Init", ""},
      {"PluginManager", MemberKind::Method, "InitAll", ""},
      {"PluginManager", MemberKind::Field, "timeShowInterDay7", ""},
      {"MaxInstances", MemberKind::Method, "ShowInterstitialFinishLevel", "Int32, String, Boolean"},
      {"MaxInstances", MemberKind::Method, "ShowRewardedUnlockCharactorOnShop", "Int32"},
      {"MaxInstances", MemberKind::Method, "UpdateInterCappingByDay", "Int32"},
      {"MaxInstances", MemberKind::Field, "onFinishOfWatchRewardUnlockCharactorOnShop", ""},
      {"MaxInstances", MemberKind::Field, "onActionOfShowInterstitialFinishLevel", ""},
  };
  for (const NamedMember& m : members) ExpectReachableByName(m);
}

}  // namespace
}  // namespace skate::testing
