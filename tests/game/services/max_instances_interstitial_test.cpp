// Interstitials: the gates of both entries (what is logged and reported, and when the continuation
// comes), the countdown, the day capping, the callbacks of a shown ad, and requests made while one
// is on screen. Every request ends in exactly one continuation.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/storage/local_storage.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::AdFormat;
using engine::AdShowEvent;
using engine::AdShowStep;

// Each test drives the ad manager frame by frame and reads the outcome from three places: trace
// holds the continuations, log holds the gate lines, and the journal holds the service calls.
// Tests that script an ad call ShowSteps before Ready, so the script is in place before the
// manager starts.
class InterstitialTest : public AdServicesTest {
 protected:
  // The log is cleared last, so GateLines and log.Has see only what the test's own requests write.
  // The journal is not cleared here, so a test that counts reports has to remember how many were
  // sent before its request.
  void Ready() {
    Start();
    UntilAdsLoaded();
    OpenInterstitialGates();
    log.Clear();
  }
  // The one interstitial show script of the run.
  void ShowSteps(std::vector<AdShowStep> steps) {
    // The steps are moved in, and the error code is the same for each script. It shows up only
    // when a step is DisplayFailed, in the "failed to display" log line.
    engine::AdShowScript s;
    s.format = AdFormat::Interstitial;
    s.steps = std::move(steps);
    s.errorCode = "AdExpired";
    scenario->ads.shows.push_back(s);
  }
  // The interstitial gate texts logged since the last clear.
  std::vector<std::string> GateLines() {
    std::vector<std::string> lines;
    // The search from position 0 accepts a line only when it begins with the prefix. The gate
    // texts join their reason straight on to it, as in "ShowInterstitialpause".
    for (const std::string& l : log.Texts())
      if (l.rfind("ShowInterstitial", 0) == 0) lines.push_back(l);
    return lines;
  }
  std::vector<std::string> SentSince(size_t from) {
    // The copy is kept in a local so that both iterators come from the same vector. Clamping the
    // start to the size gives an empty result when nothing new was sent, instead of a range that
    // begins past the end.
    std::vector<std::string> all = Sent();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
};

// When the continuation comes: inside the entry, at the show step a frame later, or when the shown
// ad ends.
enum class Answer { InEntry, AtShowStep, AtClose };

// Runs each gate through both entries and checks four things per run: the frame in which the
// continuation comes, the log line, the reports and the number of show calls.
TEST_F(InterstitialTest, EachGateAnswersOnceWithItsLineAndReports) {
  // The defaults describe a request that passes each gate with an ad loaded, so a case names only
  // what differs from that. The answer has no default and is given by each case.
  struct Case {
    const char* name;
    bool adsAllowed = true;
    bool noAds = false;
    float countdown = 0;
    int startLevel = 0;
    bool removeAll = false;
    bool skip = false;
    bool loaded = true;
    std::vector<std::string> lines = {};
    std::vector<std::string> reports = {};
    Answer answer;
  };
  // The reports of a request that goes all the way, in order. A request stopped by the countdown,
  // the start level or remove-all-ads ends after the first of them, and one that finds no ad ends
  // after the second with a failure report.
  const std::vector<std::string> shownReports = {"ads_inter_show_trigger", "ads_inter_show_passlogic",
                                                 "ads_inter_show_call", "ads_inter_display", "ads_inter_close"};
  // The first two cases expect neither a line nor a report, so those gates come before the trigger
  // report. The countdown and the start level share the "pause" line. The case with both
  // remove-all-ads and a running countdown fixes the order of the two: it expects "pause", so the
  // countdown is asked first.
  const Case cases[] = {
      {.name = "ads not yet allowed", .adsAllowed = false, .answer = Answer::InEntry},
      {.name = "no-ads bought", .noAds = true, .answer = Answer::InEntry},
      {.name = "countdown running", .countdown = 30, .lines = {"ShowInterstitialpause"},
       .reports = {"ads_inter_show_trigger"}, .answer = Answer::InEntry},
      {.name = "below the start level", .startLevel = 3, .lines = {"ShowInterstitialpause"},
       .reports = {"ads_inter_show_trigger"}, .answer = Answer::InEntry},
      {.name = "remove-all-ads", .removeAll = true, .lines = {"ShowInterstitialskip_or_RemoveAddAds"},
       .reports = {"ads_inter_show_trigger"}, .answer = Answer::InEntry},
      {.name = "remove-all-ads with the countdown running", .countdown = 5, .removeAll = true,
       .lines = {"ShowInterstitialpause"}, .reports = {"ads_inter_show_trigger"}, .answer = Answer::InEntry},
      {.name = "skipped", .skip = true, .lines = {"ShowInterstitialskip_or_RemoveAddAds"},
       .reports = {"ads_inter_show_trigger"}, .answer = Answer::InEntry},
      {.name = "nothing loaded", .loaded = false, .lines = {"ShowInterstitialnot loaded!"},
       .reports = {"ads_inter_show_trigger", "ads_inter_show_passlogic", "ads_inter_show_fail_pre_system"},
       .answer = Answer::AtShowStep},
      {.name = "shown", .lines = {"ShowInterstitialshow"}, .reports = shownReports, .answer = Answer::AtClose},
  };
  for (bool finishLevel : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (finishLevel ? " (finish level)" : " (plain)"));
      if (c.skip && !finishLevel) continue;  // only the finish-level entry can skip
      // gtest calls these once for the whole test, so the loop calls them itself. Each case then
      // starts with a new manager, trace and journal, and nothing left by the case before can
      // count towards it.
      TearDown();
      SetUp();
      Ready();
      plugin->isIOS = !c.loaded;  // the ad that loaded is the other platform's
      // The gates are set after Ready, because Ready opens them and would undo the values of the
      // case.
      NoAdsManagerTestAccess::SetAdsAllowed(c.adsAllowed);
      engine::LocalStorage::SetInt("no_ads_purchased", c.noAds ? 1 : 0);
      ads->timeShowInterValue = c.countdown;
      plugin->levelStartShowInter = c.startLevel;
      plugin->isRemoveAllAds = c.removeAll;
      // Start-up has already sent load reports; the count taken here keeps them out of the
      // comparison below.
      const size_t sentBefore = Sent().size();
      // The two entries leave different texts in the trace, so a continuation sent to the wrong
      // entry's listener fails the test as well.
      const std::string expected = finishLevel ? "inter finish_level" : "inter";

      if (finishLevel)
        ads->ShowInterstitialFinishLevel(-1, "level_end", c.skip);
      else
        ads->ShowInterstitial();
      // Together with the checks after one and after ten more frames this pins the moment of the
      // answer. The trace sizes run 1, 1, 1 for a closed gate, 0, 1, 1 when nothing is loaded, and
      // 0, 0, 1 for a shown ad.
      EXPECT_EQ(trace.size(), c.answer == Answer::InEntry ? 1u : 0u);
      Step();
      EXPECT_EQ(trace.size(), c.answer == Answer::AtClose ? 0u : 1u);
      Step(10);
      // Comparing the whole trace, not just looking for the text, also catches a second
      // continuation within these frames.
      EXPECT_EQ(trace, (std::vector<std::string>{expected}));
      EXPECT_EQ(GateLines(), c.lines);
      std::vector<std::string> reports;
      // Keeps the show, display and close reports and drops the load reports, which can arrive in
      // the same frames because a close asks for the next ad.
      for (const std::string& e : SentSince(sentBefore))
        if (e.rfind("ads_inter_show", 0) == 0 || e == "ads_inter_display" || e == "ads_inter_close") reports.push_back(e);
      EXPECT_EQ(reports, c.reports);
      EXPECT_EQ(services->journal().Count("ads.Show"), c.answer == Answer::AtClose ? 1u : 0u);
    }
  }
}

TEST_F(InterstitialTest, TheCountdownLetsZeroThroughAndBlocksAboveIt) {
  struct Case {
    float countdown;
    bool passes;
  };
  // The values sit on both sides of the limit: 0 and -1 pass, while 0.01 is held back. The gate
  // therefore tests for greater than zero, and the resting value of -1 counts as run out.
  for (const Case& c : {Case{0, true}, Case{0.01f, false}, Case{-1, true}}) {
    SCOPED_TRACE(c.countdown);
    TearDown();
    SetUp();
    Ready();
    ads->timeShowInterValue = c.countdown;
    ads->ShowInterstitial();
    // Only the "pause" line is looked at, so this test says whether the countdown let the request
    // through, not how the ad went on.
    EXPECT_EQ(log.Has("ShowInterstitialpause"), !c.passes);
  }
}

TEST_F(InterstitialTest, TheCountdownRunsOnGameTimeDownToMinusOne) {
  Start();
  // The start value of 180 is in place only once the SDK has been started; before that the
  // countdown still runs down from its field value.
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") > 0; }));
  ASSERT_EQ(ads->timeShowInterValue, 180);
  // Fifty frames make one second of game time, so the countdown goes from 180 to 179. The
  // tolerance leaves room for a frame or two and for float rounding.
  Step(50);
  EXPECT_NEAR(ads->timeShowInterValue, 179, 0.05);
  engine::Time::setTimeScale(0);
  Step(100);
  EXPECT_NEAR(ads->timeShowInterValue, 179, 0.05) << "frozen while the time scale is 0";
  // The time scale is static state, not part of the manager, so it has to go back to 1 before the
  // countdown can be seen running again.
  engine::Time::setTimeScale(1);
  Step(50);
  EXPECT_NEAR(ads->timeShowInterValue, 178, 0.05);
  // Two seconds from 0.5 would reach -1.5 without a floor. The exact comparison with -1 shows that
  // the value is set to the floor and does not just pass near it.
  ads->timeShowInterValue = 0.5f;
  Step(100);
  EXPECT_EQ(ads->timeShowInterValue, -1) << "the floor";
}

TEST_F(InterstitialTest, AShownAdContinuesOnlyWhenItEndsAndItsCloseRestartsTheCountdown) {
  // The ad stays up for three seconds, so the check after 100 frames, which is two seconds, falls
  // while it is still on screen.
  ShowSteps({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::Hidden, 3)});
  Ready();
  ads->ShowInterstitialFinishLevel(-1, "", false);
  Step(100);
  EXPECT_TRUE(trace.empty()) << "the ad is still on screen";
  EXPECT_TRUE(ads->showingAds);
  ASSERT_TRUE(StepUntil([&] { return !trace.empty(); }));
  EXPECT_EQ(trace, (std::vector<std::string>{"inter finish_level"}));
  EXPECT_FALSE(ads->showingAds);
  // The close sets the countdown to timeShowInter, and the same frame may already take its time
  // off, hence a tolerance of one frame.
  EXPECT_NEAR(ads->timeShowInterValue, 300, kDt) << "timeShowInter, less this frame's time";
  EXPECT_TRUE(log.Has("Interstitial dismissed"));
  EXPECT_EQ(services->journal().Last("attribution.SendEvent")->Arg("name"), "vt_inters");
  EXPECT_EQ(services->journal().Last("attribution.SendEvent")->Arg("values"), "{}");
  Step(3);
  EXPECT_TRUE(ads->IsLoadInterstitial()) << "the close asked for the next ad";
}

TEST_F(InterstitialTest, ADisplayFailureContinuesAtOnceWithoutRestartingTheCountdown) {
  ShowSteps({AdShowStep(AdShowEvent::DisplayFailed, 0)});
  Ready();
  // This value is already below zero, so the gate lets the request through. Three frames later it
  // is still negative, whereas a restart would have put it near 300.
  ads->timeShowInterValue = -0.5f;
  ads->ShowInterstitial();
  Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter"}));
  EXPECT_LT(ads->timeShowInterValue, 0);
  EXPECT_TRUE(log.Has("Interstitial failed to display with error code: AdExpired"));
  // A failure after the show call has its own report, apart from ads_inter_show_fail_pre_system,
  // which belongs to a request that found nothing loaded.
  EXPECT_EQ(CountSent("ads_inter_show_fail_post_system"), 1u);
}

// The shown ad keeps the continuation of the request that started it, whatever comes while it is on
// screen; the requests made meanwhile are answered at their show step.
TEST_F(InterstitialTest, RequestsMadeWhileAnAdIsOnScreenCannotTakeItsContinuation) {
  // Six seconds on screen leave time for both later requests: the first comes after two frames and
  // the second a little over three seconds in.
  ShowSteps({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::Hidden, 6)});
  Ready();
  // The ad is started through the finish-level entry and the later requests use the plain one, so
  // the trace tells whose continuation ran.
  ads->ShowInterstitialFinishLevel(-1, "", false);
  Step(2);
  ASSERT_TRUE(ads->showingAds);
  ads->ShowInterstitial();
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter"}));
  Step(150);  // an ad has loaded again meanwhile
  // With an ad loaded again, the next request can only be turned away because one is already on
  // screen. Without this check it might have failed for lack of an ad.
  ASSERT_TRUE(ads->IsLoadInterstitial());
  ads->ShowInterstitial();
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter", "inter"})) << "one ad on screen at a time";
  ASSERT_TRUE(StepUntil([&] { return trace.size() == 3; }));
  // Eight more seconds run well past the close, so a continuation that came twice or late would
  // show in the trace.
  Step(400);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter", "inter", "inter finish_level"}));
  EXPECT_EQ(services->journal().Count("ads.Show"), 1u);
}

TEST_F(InterstitialTest, EveryCallbackOrderEndsTheRequestOnce) {
  // The orders are a usual run, a pause before the display with the resume after the close, a
  // close before the display, a failure between pause and resume, and a failure after the display
  // followed by a close. The last has two events that could each end the request, yet one
  // continuation is expected.
  const std::vector<std::vector<AdShowStep>> orders = {
      {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::AppPaused, 0),
       AdShowStep(AdShowEvent::RevenuePaid, 0), AdShowStep(AdShowEvent::AppResumed, 1),
       AdShowStep(AdShowEvent::Hidden, 2)},
      {AdShowStep(AdShowEvent::AppPaused, 0), AdShowStep(AdShowEvent::Displayed, 0),
       AdShowStep(AdShowEvent::Hidden, 1), AdShowStep(AdShowEvent::AppResumed, 2)},
      {AdShowStep(AdShowEvent::Hidden, 0), AdShowStep(AdShowEvent::Displayed, 0)},
      {AdShowStep(AdShowEvent::AppPaused, 0), AdShowStep(AdShowEvent::DisplayFailed, 0),
       AdShowStep(AdShowEvent::AppResumed, 1)},
      {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::DisplayFailed, 1),
       AdShowStep(AdShowEvent::Hidden, 2)},
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    ShowSteps(orders[i]);
    Ready();
    ads->ShowInterstitialFinishLevel(-1, "", false);
    // Six seconds go past the latest step, at two seconds, so all the callbacks have arrived
    // before the trace is compared.
    Step(300);
    EXPECT_EQ(trace, (std::vector<std::string>{"inter finish_level"}));
    // The flag has to be down whatever came last. In the third order the display arrives after the
    // close, and a flag raised again there would block later requests.
    EXPECT_FALSE(ads->showingAds);
  }
}

TEST_F(InterstitialTest, AShowThatThrowsStillContinuesOnce) {
  Ready();
  // The exception is armed for the next ads.Show only, so the second request further down reaches
  // the service normally.
  services->ThrowNext("ads.Show", "renderer lost");
  ads->ShowInterstitialFinishLevel(-1, "", false);
  Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter finish_level"}));
  EXPECT_FALSE(ads->showingAds);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Lỗi Inter: renderer lost"));
  EXPECT_TRUE(log.Has("ShowInterstitialerror"));
  EXPECT_EQ(CountSent("ads_inter_show_fail_post_bug"), 1u);
  // Sets the countdown to a value that passes, so the second request tests recovery from the
  // exception and not the countdown gate.
  ads->timeShowInterValue = 0;
  ads->ShowInterstitialFinishLevel(-1, "", false);
  Step(2);
  // The call that threw is in the journal too, so two means one failed call and one new one.
  EXPECT_EQ(services->journal().Count("ads.Show"), 2u) << "the next request can show";
}

TEST_F(InterstitialTest, TheDayCappingCopiesTheDayValueUnchanged) {
  Start();
  // Each day gets a different number, so a value copied from the wrong day cannot match by chance.
  plugin->timeShowInter = 300;
  plugin->timeShowInterDay2 = 200;
  plugin->timeShowInterDay3 = 150;
  plugin->timeShowInterDay4 = 120;
  plugin->timeShowInterDay5 = 100;
  plugin->timeShowInterDay6 = 90;
  plugin->timeShowInterDay7 = 60;
  struct Case {
    int day;
    int value;
  };
  // Days up to 1, zero and negative ones included, keep the base value. Days 2 to 6 take their own
  // value, and day 7 stands for all the later ones tested: day 30 gives 60.
  const Case cases[] = {{-3, 300}, {0, 300}, {1, 300}, {2, 200}, {3, 150}, {4, 120},
                        {5, 100},  {6, 90},  {7, 60},  {30, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    // The update overwrites this field, so it is put back for each case. Otherwise day 1 could not
    // be told from a leftover value, and the "old: 300s" part of the log line would not match.
    plugin->timeShowInter = 300;
    ads->timeShowInterValue = 42;
    ads->UpdateInterCappingByDay(c.day);
    EXPECT_EQ(plugin->timeShowInter, c.value);
    EXPECT_EQ(ads->timeShowInterValue, 42) << "the running countdown keeps its value";
    EXPECT_TRUE(log.Has(fmt::format("[MaxInstances] Update Inter Capping for Day {}: {}s (old: 300s)", c.day, c.value)));
  }
  // A value of -1 is neither skipped nor replaced by the base value; the following test shows what
  // it does to the countdown.
  plugin->timeShowInterDay3 = -1;
  ads->UpdateInterCappingByDay(3);
  EXPECT_EQ(plugin->timeShowInter, -1) << "stored as it is";
}

TEST_F(InterstitialTest, WithTheDayValueAtMinusOneTheNextRequestAfterACloseIsNotHeldBack) {
  Ready();
  ads->UpdateInterCappingByDay(3);
  // The test sets no value for day 3, so it relies on the plug-in manager's own default being -1.
  // The check stops the test here if that default changes.
  ASSERT_EQ(plugin->timeShowInter, -1);
  ads->ShowInterstitialFinishLevel(-1, "", false);
  ASSERT_TRUE(StepUntil([&] { return !trace.empty(); }));
  // The close copies timeShowInter into the countdown. As -1 is also the floor, the frame's time
  // takes nothing more off and the comparison can be exact.
  EXPECT_EQ(ads->timeShowInterValue, -1);
  Step(5);
  ads->ShowInterstitialFinishLevel(-1, "", false);
  // The log was last cleared in Ready, so this covers both requests.
  EXPECT_FALSE(log.Has("ShowInterstitialpause"));
}

TEST_F(InterstitialTest, WithoutAPluginManagerTheDefaultsHoldAndTheDayCappingOnlyLogs) {
  Start({.plugin = false});
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") > 0; }));
  EXPECT_EQ(ads->timeShowInterValue, 180);
  ads->UpdateInterCappingByDay(4);
  // The new and old values in the line are defaults, -1 for the day and 300 for the base, since
  // there is no plug-in manager to read them from.
  EXPECT_TRUE(log.Has("[MaxInstances] Update Inter Capping for Day 4: -1s (old: 300s)"));
  UntilAdsLoaded();
  // The gates are opened by hand here: ads allowed, and a countdown that has run out.
  NoAdsManagerTestAccess::SetAdsAllowed(true);
  ads->timeShowInterValue = 0;
  ads->ShowInterstitial();
  Step(3);
  // This is the same interstitial id that the start-up tests expect for Android, so that platform
  // is the default.
  EXPECT_EQ(services->journal().Last("ads.Show")->Arg("adUnitId"), "a1c3e5b7d9f20486");
}

}  // namespace
}  // namespace skate::testing
