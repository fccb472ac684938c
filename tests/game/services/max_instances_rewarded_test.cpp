// Rewarded ads: the seven placements and their finish and fail events over every outcome (all ads
// removed, no ad, reward then close, close without reward, display failure), requests made while a
// rewarded ad is on screen, the reward count, and the countdown a displayed ad restarts.

#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/local_storage.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::AdFormat;
using engine::AdShowEvent;
using engine::AdShowStep;

// Like the interstitial fixture, but Ready opens no gates and keeps the log, since a rewarded
// request is not held back by the countdown, the no-ads purchase or the permission for ads.
class RewardedTest : public AdServicesTest {
 protected:
  void ShowSteps(std::vector<AdShowStep> steps) {
    engine::AdShowScript s;
    s.format = AdFormat::Rewarded;
    s.steps = std::move(steps);
    s.errorCode = "AdExpired";
    scenario->ads.shows.push_back(s);
  }
  void Ready() {
    Start();
    UntilAdsLoaded();
  }
};

// One rewarded entry with the trace texts for its two endings, so a single loop can run them all
// against each outcome.
struct Placement {
  const char* name;
  std::function<void(MaxInstances&)> request;
  const char* finish;
  const char* fail;
};

// Only the shop placement takes an argument, and its id 12 appears in the finish text but not in
// the fail text: the fail event carries no id.
const Placement kPlacements[] = {
    {"LastPercent", [](MaxInstances& m) { m.ShowRewardedAdGetLastPercentOfLockedCharactor(); }, "finish LastPercent",
     "fail LastPercent"},
    {"UnlockDialogCharactor", [](MaxInstances& m) { m.ShowRewardedUnlockDialogCharactor(); },
     "finish UnlockDialogCharactor", "fail UnlockDialogCharactor"},
    {"XXX", [](MaxInstances& m) { m.ShowRewardedXXX(); }, "finish XXX", "fail XXX"},
    {"BonusCoin", [](MaxInstances& m) { m.ShowRewardedBonusCoin(); }, "finish BonusCoin", "fail BonusCoin"},
    {"UnlockCharactorOnShop", [](MaxInstances& m) { m.ShowRewardedUnlockCharactorOnShop(12); },
     "finish UnlockCharactorOnShop 12", "fail UnlockCharactorOnShop"},
    {"Add2Booster", [](MaxInstances& m) { m.ShowRewardedAdd2Booster(); }, "finish Add2Booster", "fail Add2Booster"},
    {"GetMissionAgain", [](MaxInstances& m) { m.ShowRewardedAdGetMissionAgain(); }, "finish GetMissionAgain",
     "fail GetMissionAgain"},
};

enum class Outcome { RemoveAll, NoAd, RewardThenClose, CloseWithoutReward, DisplayFailure };

// Five outcomes at seven placements make 35 runs, each with a new manager. Each must leave exactly
// one text in the trace, that of its own placement.
TEST_F(RewardedTest, EveryPlacementEndsInItsOwnFinishOrFailOnce) {
  struct Case {
    const char* name;
    Outcome outcome;
    std::vector<AdShowStep> steps;
    bool finishes;
    // A positive number is the count of frames until the answer when no ad is shown. A negative
    // one means that an ad goes on screen and the answer waits for its callbacks.
    int framesToAnswer;  // 0: inside the entry
  };
  // Removing all ads counts as a finish, so the player gets the reward without an ad. The other
  // outcomes finish only when a reward came before the close.
  const Case cases[] = {
      {"all ads removed", Outcome::RemoveAll, {}, true, 0},
      {"no ad ready", Outcome::NoAd, {}, false, 1},
      {"reward then close",
       Outcome::RewardThenClose,
       {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RewardReceived, 1),
        AdShowStep(AdShowEvent::Hidden, 2)},
       true,
       -1},
      {"closed without reward",
       Outcome::CloseWithoutReward,
       {AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::Hidden, 2)},
       false,
       -1},
      {"display failure", Outcome::DisplayFailure, {AdShowStep(AdShowEvent::DisplayFailed, 0)}, false, -1},
  };
  for (const Case& c : cases) {
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(std::string(c.name) + " at " + p.name);
      TearDown();
      SetUp();
      // The two outcomes without steps never reach the show call, so they need no script.
      if (!c.steps.empty()) ShowSteps(c.steps);
      Ready();
      // Rewarded ads have no gate of ads allowed, no-ads or countdown.
      engine::LocalStorage::SetInt("no_ads_purchased", 1);
      // A value of 100 would hold an interstitial back. Together with the no-ads purchase above it
      // shows that neither affects a rewarded request.
      ads->timeShowInterValue = 100;
      plugin->isRemoveAllAds = c.outcome == Outcome::RemoveAll;
      if (c.outcome == Outcome::NoAd) plugin->isIOS = true;  // the ad that loaded is the other platform's
      const std::string expected = c.finishes ? p.finish : p.fail;

      p.request(*ads);
      if (c.framesToAnswer == 0) {
        EXPECT_EQ(trace, (std::vector<std::string>{expected}));
      } else if (c.framesToAnswer > 0) {
        EXPECT_TRUE(trace.empty());
        Step(c.framesToAnswer);
        EXPECT_EQ(trace, (std::vector<std::string>{expected}));
      } else {
        Step();
        // This holds for the display failure too: a step with a delay of 0 is not answered within
        // the frame of the show call.
        EXPECT_TRUE(trace.empty()) << "the show step put the ad on screen";
      }
      Step(300);
      EXPECT_EQ(trace, (std::vector<std::string>{expected}));
      EXPECT_FALSE(ads->showingAds);
      // The negative cases show one ad; the other two must not call the service at all.
      EXPECT_EQ(services->journal().Count("ads.Show"), c.framesToAnswer < 0 ? 1u : 0u);
      if (c.outcome == Outcome::RemoveAll) {
        EXPECT_EQ(CountSent("ads_reward_show_passlogic"), 0u) << "no report";
      }
      if (c.outcome == Outcome::NoAd) {
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Lỗi chưa load đc Video Ads"));
        EXPECT_EQ(CountSent("ads_reward_show_fail_pre_system"), 1u);
      }
    }
  }
}

TEST_F(RewardedTest, TheFinishComesAtTheCloseNotAtTheReward) {
  ShowSteps({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RewardReceived, 1),
             AdShowStep(AdShowEvent::Hidden, 3)});
  Ready();
  ads->ShowRewardedBonusCoin();
  // The reward count goes up as soon as the reward arrives, while the trace stays empty until the
  // close two seconds later. Paying out on the reward callback would break the next check.
  ASSERT_TRUE(StepUntil([&] { return ads->rewardCountThisLevel() == 1; }));
  EXPECT_TRUE(trace.empty());
  ASSERT_TRUE(StepUntil([&] { return !trace.empty(); }));
  EXPECT_EQ(trace, (std::vector<std::string>{"finish BonusCoin"}));
  const std::vector<std::string> sent = Sent();
  std::vector<std::string> funnel;
  // The load reports share the "ads_reward_" prefix and are dropped, which leaves the steps of
  // this one show.
  for (const std::string& e : sent)
    if (e.rfind("ads_reward_", 0) == 0 && e.find("load") == std::string::npos) funnel.push_back(e);
  EXPECT_EQ(funnel, (std::vector<std::string>{"ads_reward_show_passlogic", "ads_reward_show_call", "ads_reward_display",
                                              "ads_reward_reward_claim", "ads_reward_close"}));
  EXPECT_EQ(services->journal().Last("attribution.SendEvent")->Arg("name"), "vt_rewarded");
}

// The ad on screen keeps the placement, the character id and the reward of the request that showed
// it; requests made meanwhile fail at their show step.
TEST_F(RewardedTest, RequestsMadeWhileAnAdIsOnScreenCannotTakeItsPlacementOrReward) {
  ShowSteps({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RewardReceived, 1),
             AdShowStep(AdShowEvent::Hidden, 6)});
  Ready();
  // The id 7 belongs to the ad on screen, and the request for 9 comes later. If the manager kept
  // one shared id, the finish at the end would say 9.
  ads->ShowRewardedUnlockCharactorOnShop(7);
  Step(60);  // displayed, rewarded, still on screen
  ASSERT_EQ(ads->rewardCountThisLevel(), 1);
  // Both requests are made in the same frame, and each gets its own fail text, in the order they
  // were made.
  ads->ShowRewardedUnlockCharactorOnShop(9);
  ads->ShowRewardedBonusCoin();
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"fail UnlockCharactorOnShop", "fail BonusCoin"}));
  Step(150);  // a rewarded ad has loaded again meanwhile
  // Since an ad is ready, the next request fails only because another is on screen.
  ASSERT_TRUE(ads->isRewardedVideoAvailable());
  ads->ShowRewardedXXX();
  Step(2);
  EXPECT_EQ(trace.back(), "fail XXX") << "one rewarded ad on screen at a time";
  ASSERT_TRUE(StepUntil([&] { return trace.size() == 4; }));
  // Six seconds past the finish give any late or repeated event time to appear before the final
  // comparison.
  Step(300);
  EXPECT_EQ(trace, (std::vector<std::string>{"fail UnlockCharactorOnShop", "fail BonusCoin", "fail XXX",
                                             "finish UnlockCharactorOnShop 7"}));
  EXPECT_EQ(services->journal().Count("ads.Show"), 1u);
}

TEST_F(RewardedTest, EveryCallbackOrderEndsTheRequestOnce) {
  // Only the first order pays out. In the others the reward comes after the close, before the
  // display, or is followed by a display failure, and each ends in the fail event. A reward counts
  // only if it arrives while the ad is up and the ad then closes normally.
  const std::vector<std::pair<std::vector<AdShowStep>, const char*>> orders = {
      {{AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::AppPaused, 0),
        AdShowStep(AdShowEvent::RewardReceived, 1), AdShowStep(AdShowEvent::AppResumed, 2),
        AdShowStep(AdShowEvent::Hidden, 3)},
       "finish Add2Booster"},
      {{AdShowStep(AdShowEvent::AppPaused, 0), AdShowStep(AdShowEvent::Displayed, 0),
        AdShowStep(AdShowEvent::Hidden, 1), AdShowStep(AdShowEvent::RewardReceived, 2),
        AdShowStep(AdShowEvent::AppResumed, 3)},
       "fail Add2Booster"},
      {{AdShowStep(AdShowEvent::RewardReceived, 0), AdShowStep(AdShowEvent::Displayed, 0),
        AdShowStep(AdShowEvent::Hidden, 1)},
       "fail Add2Booster"},
      {{AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RewardReceived, 0),
        AdShowStep(AdShowEvent::DisplayFailed, 1), AdShowStep(AdShowEvent::Hidden, 2)},
       "fail Add2Booster"},
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    ShowSteps(orders[i].first);
    Ready();
    ads->ShowRewardedAdd2Booster();
    Step(300);
    EXPECT_EQ(trace, (std::vector<std::string>{orders[i].second}));
    // Must be false for each order, even when display or reward callbacks come in an unusual
    // place, or later requests would be turned away.
    EXPECT_FALSE(ads->showingAds);
  }
}

TEST_F(RewardedTest, AShowThatThrowsFailsTheRequestOnce) {
  Ready();
  services->ThrowNext("ads.Show", "renderer lost");
  ads->ShowRewardedAdGetMissionAgain();
  Step(3);
  // A show that throws is treated like a failed one: the player gets the fail event, once, and no
  // reward.
  EXPECT_EQ(trace, (std::vector<std::string>{"fail GetMissionAgain"}));
  EXPECT_FALSE(ads->showingAds);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Lỗi VideoAds: renderer lost"));
  // The exception is reported under a load event here, while the interstitial reports its own
  // under "ads_inter_show_fail_post_bug".
  EXPECT_EQ(CountSent("ads_reward_load_fail_bug"), 1u);
}

TEST_F(RewardedTest, RewardsAreCountedUntilTheResetAndADisplayRestartsTheCountdown) {
  ShowSteps({AdShowStep(AdShowEvent::Displayed, 0), AdShowStep(AdShowEvent::RewardReceived, 0),
             AdShowStep(AdShowEvent::Hidden, 1)});
  Ready();
  for (int i = 0; i < 2; ++i) {
    // A low start value makes the restart visible. From 12 the countdown could only fall, so a
    // value above 290 must come from the display setting it to 300; the second on screen takes off
    // about 1.
    ads->timeShowInterValue = 12;
    ads->ShowRewardedXXX();
    // The trace is not cleared between the rounds, so its size is the number of requests answered
    // so far.
    ASSERT_TRUE(StepUntil([&] { return trace.size() == static_cast<size_t>(i + 1); }));
    EXPECT_GT(ads->timeShowInterValue, 290) << "timeShowInter from the display on";
    // Three seconds let the next rewarded ad load before the second round asks for it.
    Step(150);
  }
  // The count adds up over several ads and goes back to zero only through the reset.
  EXPECT_EQ(ads->rewardCountThisLevel(), 2);
  ads->ResetRewardCountThisLevel();
  EXPECT_EQ(ads->rewardCountThisLevel(), 0);
}

}  // namespace
}  // namespace skate::testing
