// The banner (creation, the no-ads gates, the 0.1 s show routine, hide) and app-open ads (every road
// of a request with its continuation run once, the callbacks, the test switch and the return-to-game
// rule).

#include <gtest/gtest.h>

#include "engine/storage/local_storage.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::AdFormat;
using engine::AdShowEvent;
using engine::AdShowStep;
using engine::JournalKind;

// Ready allows ads only after the loads are in and clears the log but not the journal, so journal
// counts in the tests run from Start.
class BannerAppOpenTest : public AdServicesTest {
 protected:
  void Ready() {
    Start();
    UntilAdsLoaded();
    NoAdsManagerTestAccess::SetAdsAllowed(true);
    log.Clear();
  }
  size_t BannerShows() { return services->journal().Count("ads.ShowBanner"); }
  // Adds a script to the scenario, so it must be called before Ready. The error code is always set
  // but matters only when a step is DisplayFailed.
  void AppOpenShow(std::vector<AdShowStep> steps) {
    engine::AdShowScript s;
    s.format = AdFormat::AppOpen;
    s.steps = std::move(steps);
    s.errorCode = "AdExpired";
    scenario->ads.shows.push_back(s);
  }
  // Sends the application to the background and back, `at` seconds of real time after start.
  void PauseAndReturnAt(double at) {
    while (world().time().realtimeSinceStartup < at) Step();
    world().SetApplicationPaused(true);
    // One frame passes in the background, so that pause and return are two separate changes.
    Step();
    world().SetApplicationPaused(false);
  }
};

TEST_F(BannerAppOpenTest, TheBannerIsCreatedAtTheBottomCentreAndShownOnceAdsAreAllowed) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.CreateBanner") > 0; }));
  EXPECT_EQ(services->journal().Last("ads.CreateBanner")->Arg("position"), "BottomCenter");
  EXPECT_EQ(services->journal().Last("ads.SetBannerExtraParameter")->Arg("key"), "adaptive_banner");
  EXPECT_EQ(services->journal().Last("ads.SetBannerExtraParameter")->Arg("value"), "false");
  EXPECT_EQ(services->journal().Last("ads.SetBannerBackgroundColor")->Arg("color"), engine::Color::White().ToString());
  Step(20);
  EXPECT_TRUE(log.Has("Druvik: Show Banner")) << "its load asked for it";
  EXPECT_EQ(BannerShows(), 0u) << "ads are not allowed yet: dropped";

  NoAdsManagerTestAccess::SetAdsAllowed(true);
  // The earlier request was dropped, not kept for later, so allowing ads shows nothing until the
  // banner is asked for again.
  ads->ShowBaner();
  // A frame is 0.02 s, so four frames make 0.08 s, short of the routine's 0.1 s; three more make
  // 0.14 s and the show has run.
  Step(4);
  EXPECT_EQ(BannerShows(), 0u) << "0.1 s later";
  Step(3);
  EXPECT_EQ(BannerShows(), 1u);
}

TEST_F(BannerAppOpenTest, ABannerLoadWithNoAdsBoughtShowsNothing) {
  Ready();
  // Ads were allowed by Ready, so this stored purchase flag alone must stop the banner. The
  // request is still logged, because the line is written before the gate.
  engine::LocalStorage::SetInt("no_ads_purchased", 1);
  ads->ShowBaner();
  Step(20);
  EXPECT_TRUE(log.Has("Druvik: Show Banner"));
  EXPECT_EQ(BannerShows(), 0u);
}

TEST_F(BannerAppOpenTest, ASecondRequestRestartsTheRoutineAndAHideCancelsIt) {
  Ready();
  ads->ShowBaner();
  Step(2);
  // Had the first routine kept running, there would be two shows; restarting it leaves one.
  ads->ShowBaner();  // 0.04 s later
  Step(20);
  EXPECT_EQ(BannerShows(), 1u);

  ads->ShowBaner();
  Step(2);
  ads->HideBaner();
  Step(20);
  EXPECT_EQ(BannerShows(), 1u) << "hidden within 0.1 s";
  EXPECT_TRUE(log.Has("Druvik: Hide Banner"));

  // A hide between the routine's end and the queued show still wins.
  ads->ShowBaner();
  // Five frames bring the routine to its 0.1 s. The show is then queued for the main thread, and
  // the loop below stops at the frame where it is waiting but has not run.
  Step(5);
  ASSERT_EQ(services->journal().Count("ads.ShowBanner"), 1u);
  for (int i = 0; i < 10 && hub().mainThread().empty(); ++i) Step();
  ASSERT_FALSE(hub().mainThread().empty());
  // The queued show has to find that the banner was hidden meanwhile and do nothing.
  ads->HideBaner();
  Step(3);
  EXPECT_EQ(BannerShows(), 1u);
}

TEST_F(BannerAppOpenTest, EveryAppOpenRoadRunsItsContinuationOnce) {
  // The defaults describe a request that is shown and closed, so each row names only what makes
  // its road different.
  struct Case {
    const char* name;
    std::string placement = "app_resume";
    bool noAds = false;
    bool otherAdOnScreen = false;
    bool switchApps = true;
    bool loaded = true;
    std::vector<AdShowStep> steps = {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::Hidden, 1)};
    bool throws = false;
    const char* line;
    bool inCall;  // the continuation runs before the request returns
  };
  const Case cases[] = {
      {.name = "no-ads bought", .noAds = true, .line = "[AOA] Skip: NoAds hoặc đang show ads khác", .inCall = true},
      {.name = "another ad on screen", .otherAdOnScreen = true, .line = "[AOA] Skip: NoAds hoặc đang show ads khác",
       .inCall = true},
      {.name = "first open off by default", .placement = "first_open", .line = "[AOA] Skip: AOA_FirstOpen = false",
       .inCall = true},
      {.name = "switching apps off", .switchApps = false, .line = "[AOA] Skip: AOA_SwitchApps = false", .inCall = true},
      {.name = "not loaded", .loaded = false, .line = "[AOA] Not ready, skip show", .inCall = true},
      {.name = "shown and closed", .line = "[AOA] Hidden (closed)", .inCall = false},
      {.name = "display failure", .steps = {AdShowStep(AdShowEvent::DisplayFailed, 0)},
       .line = "[AOA] Display failed: AdExpired", .inCall = false},
      {.name = "show throws", .throws = true, .line = "[AOA] ShowAppOpenAd error: no window", .inCall = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AppOpenShow(c.steps);
    Ready();
    engine::LocalStorage::SetInt("no_ads_purchased", c.noAds ? 1 : 0);
    ads->showingAds = c.otherAdOnScreen;
    plugin->AOA_SwitchApps = c.switchApps;
    // A row that is not loaded sets isIOS after the loads are in; the request then finds no ad
    // ready.
    plugin->isIOS = !c.loaded;
    // Armed after Ready so that it hits this request's show. The error is caught inside the
    // request, which still runs the continuation before returning.
    if (c.throws) services->ThrowNext("ads.Show", "no window");
    int closed = 0;
    ads->ShowAppOpenAd(c.placement, [&] { ++closed; });
    EXPECT_EQ(closed, c.inCall ? 1 : 0);
    // 100 frames are 2 s, past the Hidden at 1 s, so a late or repeated continuation would be
    // counted.
    Step(100);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Has(c.line) || log.Contains(c.line)) << c.line;
    // A shown or failed ad gives the flag back, while a skipped request leaves another ad's flag
    // as it was.
    EXPECT_EQ(ads->showingAds, c.otherAdOnScreen);
    ads->showingAds = false;
  }
}

TEST_F(BannerAppOpenTest, AShownAppOpenAdReportsItsCallAndEndsOnce) {
  // The ad reports Hidden twice, at 1 s and 1.5 s, to check that the continuation is used up by
  // the first.
  AppOpenShow({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::Hidden, 1),
               AdShowStep(AdShowEvent::Hidden, 1.5f)});
  Ready();
  int closed = 0;
  ads->ShowAppOpenAd("app_resume", [&] { ++closed; });
  EXPECT_TRUE(ads->showingAds);
  // The line gives the state on entry, so it says showingAds=False although the flag is set by the
  // time the call returns.
  EXPECT_TRUE(log.Has("[AOA] ShowAppOpenAd called | placement=app_resume | IsNoAds=False | showingAds=False | "
                      "isShowingAoa=False | isAoaReady=True | MaxReady=True"));
  EXPECT_TRUE(log.Has("[AOA] Showing AppOpen Ad | placement: app_resume"));
  EXPECT_EQ(services->journal().Last("ads.Show")->Arg("placement"), "app_resume");
  EXPECT_EQ(ParametersOf("AdsAOA_CallShow"), R"({"placement":"app_resume"})");
  int second = 0;
  ads->ShowAppOpenAd("app_resume", [&] { ++second; });
  EXPECT_EQ(second, 1) << "skipped at once while the first is on screen";
  // 150 frames are 3 s, which covers both Hidden reports.
  Step(150);
  EXPECT_EQ(closed, 1) << "a second Hidden finds nothing to run";
  EXPECT_FALSE(ads->showingAds);
  EXPECT_EQ(services->journal().Count("ads.Show"), 1u);
}

TEST_F(BannerAppOpenTest, TheTestSwitchShowsAfterEveryLoadWhenFirstOpenIsAllowed) {
  Start();
  // Both switches are set before any frame is stepped here, so the first load already sees them.
  ads->AOA_ShowOnStart = true;
  plugin->AOA_FirstOpen = true;
  Step(600);
  // Each closed ad leads to another load and so to another show. The exact number depends on the
  // scripted timing, so only a minimum is asked for.
  EXPECT_GE(services->journal().Count("ads.Show"), 2u);
  for (const engine::JournalEntry& e : services->journal().Find("ads.Show"))
    EXPECT_EQ(e.Arg("placement"), "first_open");
  EXPECT_TRUE(log.Has("[AOA] AOA_ShowOnStart = true → show ngay"));
}

TEST_F(BannerAppOpenTest, AReturnShowsAnAppOpenAdOnlyFifteenSecondsAfterTheStartWithNothingOnScreen) {
  struct Case {
    const char* name;
    double at;
    bool otherAdOnScreen;
    bool shows;
  };
  // The limit is 15 s: 10 falls short and 20 passes, and the last row passes it too, so only the
  // ad on screen can stop that one.
  const Case cases[] = {{"10 s after start", 10, false, false},
                        {"20 s after start", 20, false, true},
                        {"during an interstitial", 20, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Ready();
    ads->showingAds = c.otherAdOnScreen;
    PauseAndReturnAt(c.at);
    EXPECT_EQ(services->journal().Count("ads.Show"), c.shows ? 1u : 0u);
    if (c.shows) {
      EXPECT_EQ(services->journal().Last("ads.Show")->Arg("placement"), "app_resume");
    }
    ads->showingAds = false;
    // With nothing on screen any more, a remembered return would show an ad now; the count must
    // not move.
    Step();
    EXPECT_EQ(services->journal().Count("ads.Show"), c.shows ? 1u : 0u) << "the pause flag was cleared";
  }
}

TEST_F(BannerAppOpenTest, NoReturnShowBeforeThePluginStartUpHasRun) {
  Start();
  plugin->setEnabled(false);  // its start-up never runs
  UntilAdsLoaded();
  // 20 s is past the 15 s limit, so the time since the start is not what holds the ad back.
  PauseAndReturnAt(20);
  EXPECT_FALSE(plugin->isFirstOpen_Done);
  EXPECT_EQ(services->journal().Count("ads.Show"), 0u);
}

}  // namespace
}  // namespace skate::testing
