// Revenue reports: per format, the order of "custom_ad_impression", "ad_impression" and the
// attribution service's ad revenue, with their parameters; the display events of the attribution
// service; what a development build still sends.

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::AdFormat;
using engine::AdShowEvent;
using engine::AdShowStep;
using engine::JournalEntry;

// Gives each full-screen format the same revenue and the same short show, so the tests can compare
// what is sent and in which order without differences in the ads themselves.
class RevenueTest : public AdServicesTest {
 protected:
  void Ready() {
    // Differs on purpose from the "VN" that the attribution record carries, so the tests can tell
    // which country goes into which record.
    scenario->ads.countryCode = "DE";
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      engine::AdShowScript s;
      s.format = f;
      s.revenue = 0.0125;
      // The revenue arrives with the display and the close half a second later. Ten frames, 0.2 s,
      // are therefore enough to see the records while the ad is still up.
      s.steps = {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RevenuePaid, 0),
                 AdShowStep(AdShowEvent::Hidden, 0.5f)};
      scenario->ads.shows.push_back(s);
    }
    // A banner is never asked to show by these tests, so its revenue is attached to its load.
    engine::AdLoadScript banner;
    banner.format = AdFormat::Banner;
    banner.networkName = "BannerNet";
    banner.revenue = 0.0004;
    scenario->ads.loads.push_back(banner);
    Start();
    UntilAdsLoaded();
    OpenInterstitialGates();
    // The banner has already reported its revenue by now. Clearing the journal leaves only the
    // records of the ad that the test shows.
    services->journal().Clear();
  }
  // The revenue records of the run, in order.
  std::vector<std::string> Records() {
    std::vector<std::string> out;
    // Goes through the journal in order and keeps three kinds of entry. The two analytics events
    // keep their names, and the attribution call is shortened to "attribution".
    for (const JournalEntry& e : services->journal().Entries()) {
      if (e.Name() == "analytics.LogEvent" && (e.Arg("name") == "ad_impression" || e.Arg("name") == "custom_ad_impression"))
        out.push_back(e.Arg("name"));
      if (e.Name() == "attribution.LogAdRevenue") out.push_back("attribution");
    }
    return out;
  }
};

TEST_F(RevenueTest, EachFormatReportsItsRecordsInItsOwnOrder) {
  struct Case {
    const char* name;
    std::function<void(MaxInstances&)> show;
    std::vector<std::string> records;
    const char* customFormat;  // "ad_format" of "custom_ad_impression"; null when none is sent
  };
  // The interstitial sends its custom record last, the rewarded ad sends it first, and the
  // app-open ad sends none.
  const Case cases[] = {
      {"interstitial", [](MaxInstances& m) { m.ShowInterstitial(); },
       {"ad_impression", "attribution", "custom_ad_impression"}, "interstitial"},
      {"rewarded", [](MaxInstances& m) { m.ShowRewardedBonusCoin(); },
       {"custom_ad_impression", "ad_impression", "attribution"}, "video_reward"},
      {"app-open", [](MaxInstances& m) { m.ShowAppOpenAd("app_resume"); }, {"ad_impression", "attribution"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Ready();
    c.show(*ads);
    Step(10);
    EXPECT_EQ(Records(), c.records);
    if (c.customFormat) {
      // The unit id is read back from the show call, so the expected text follows whichever id the
      // manager used.
      const std::string unit = services->journal().Last("ads.Show")->Arg("adUnitId");
      // The parameters are compared as one string, which fixes their order and spelling as well as
      // their values. The platform is "Seldra" here but "SelDra" in "ad_impression", and the
      // country is the one the SDK gave.
      EXPECT_EQ(ParametersOf("custom_ad_impression"),
                std::string(R"({"ad_platform":"Seldra","ad_source":"ScriptedNetwork","ad_unit_name":")") + unit +
                    R"(","currency":"USD","value":0.0125,"placement":"","Country_Code":"DE","ad_format":")" +
                    c.customFormat + R"("})");
    }
    const std::optional<JournalEntry> revenue = services->journal().Last("attribution.LogAdRevenue");
    ASSERT_TRUE(revenue);
    // The attribution record has a fixed placement and country: it says "VN" although the SDK
    // reported "DE".
    EXPECT_NE(revenue->ToString().find(R"("placement":"default_placement","country":"VN")"), std::string::npos)
        << revenue->ToString();
  }
}

TEST_F(RevenueTest, ABannerImpressionReportsCustomThenImpressionThenAttribution) {
  // This test does not use Ready, which would clear the journal after the banner had already
  // reported.
  engine::AdLoadScript banner;
  banner.format = AdFormat::Banner;
  banner.revenue = 0.0004;
  scenario->ads.loads.push_back(banner);
  Start();
  ASSERT_TRUE(StepUntil([&] { return !Records().empty(); }));
  // One more frame lets the remaining records of the same impression arrive before the order is
  // compared.
  Step();
  EXPECT_EQ(Records(), (std::vector<std::string>{"custom_ad_impression", "ad_impression", "attribution"}));
  EXPECT_NE(ParametersOf("custom_ad_impression").find(R"("ad_format":"Banner")"), std::string::npos);
  size_t paidLines = 0;
  // The comparison adds 0 or 1 for each line. One impression writes this line twice but sends a
  // single set of three records.
  for (const std::string& line : log.Texts()) paidLines += line == "Banner ad revenue paid";
  EXPECT_EQ(paidLines, 2u);
}

TEST_F(RevenueTest, TheImpressionRecordGoesToAnalyticsWithSixParametersInItsOrder) {
  Ready();
  ads->ShowRewardedXXX();
  Step(10);
  const std::string unit = services->journal().Last("ads.Show")->Arg("adUnitId");
  EXPECT_EQ(ParametersOf("ad_impression"), std::string(R"({"ad_platform":"SelDra","ad_unit_name":")") + unit +
                                               R"(","ad_format":"REWARDED","value":0.0125,"currency":"USD","ad_source":"ScriptedNetwork"})");
  EXPECT_TRUE(log.Has("Track revenue"));
  EXPECT_TRUE(log.Has("Rewarded ad revenue paid"));
}

TEST_F(RevenueTest, ADevelopmentBuildStillSendsTheImpressionButNoFunnelEvent) {
  // Has to be set before Ready, so that the manager runs as a development build from its start.
  scenario->build.developmentBuild = true;
  Ready();
  ads->ShowInterstitial();
  Step(10);
  // A normal build adds "custom_ad_impression" as a third record for an interstitial; here it is
  // absent, like the "ads_inter_" reports checked below.
  EXPECT_EQ(Records(), (std::vector<std::string>{"ad_impression", "attribution"}));
  for (const std::string& e : Sent()) EXPECT_EQ(e.rfind("ads_inter_", 0), std::string::npos) << e;
}

TEST_F(RevenueTest, DisplaysSendTheirAttributionEventsWithEmptyValues) {
  Ready();
  ads->ShowInterstitial();
  // Forty frames are 0.8 s, past the close at 0.5 s, so the rewarded request does not meet an
  // interstitial still on screen.
  Step(40);
  ads->ShowRewardedBonusCoin();
  Step(10);
  std::vector<std::string> events;
  for (const JournalEntry& e : services->journal().Find("attribution.SendEvent")) {
    events.push_back(e.Arg("name"));
    EXPECT_EQ(e.Arg("values"), "{}");
  }
  EXPECT_EQ(events, (std::vector<std::string>{"vt_inters", "vt_rewarded"}));
}

TEST_F(RevenueTest, OnlyAFailedInterstitialLoadSendsItsOwnEvent) {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    engine::AdLoadScript fail;
    fail.format = f;
    fail.loads = false;
    scenario->ads.loads.push_back(fail);
  }
  Start();
  Step(260);
  // Both formats must have failed at least once. Without these checks the comparison below could
  // hold as zero equals zero.
  ASSERT_GE(CountSent("ads_inter_load_fail_system"), 1u);
  ASSERT_GE(CountSent("ads_reward_load_fail_system"), 1u);
  // Compares two counts and not a fixed number, so it holds however many loads failed. An event
  // sent for a rewarded failure too would make the first count larger.
  EXPECT_EQ(CountSent("Ad_inter_failed_to_load"), CountSent("ads_inter_load_fail_system"))
      << "one for each failed interstitial load, none for the rewarded ones";
}

}  // namespace
}  // namespace skate::testing
