// The scripted ad SDK: start-up, each load script, each show script (displayed, revenue, reward,
// hidden after a time; display failure; a hang; the application paused and resumed around the ad in
// either order), banners, checked through the journal and the callbacks the game would get.

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "tests/engine/services/services_test.h"

namespace {

// Hears the application going to the background and back, as every game component does.
class PauseListener : public engine::Behaviour {
  SKATE_TYPE(PauseListener, engine::Behaviour)
 public:
  // Not owned. Messages are ignored while it is null, and the vector has to outlive the component.
  std::vector<std::string>* trace = nullptr;

 protected:
  void OnApplicationPause(bool paused) override {
    if (trace) trace->push_back(paused ? "app paused" : "app resumed");
  }
};

}  // namespace

SKATE_REGISTER_TYPE(PauseListener)

namespace skate::testing {
namespace {

using engine::AdEvent;
using engine::AdFormat;
using engine::AdShowEvent;
using engine::AdShowStep;

// Load, IsReady and Show must name the same unit, because an ad loaded for one unit is not ready
// for another.
constexpr const char* kUnit = "a1c3e5b7d9f20486";

// Fills in the revenue, reward and error details whatever the steps are; a detail matters only if
// a step reports it, such as the 5 coins for RewardReceived.
engine::AdShowScript ShowScript(AdFormat format, std::vector<AdShowStep> steps) {
  engine::AdShowScript s;
  s.format = format;
  s.steps = std::move(steps);
  s.revenue = 0.02;
  s.rewardLabel = "coins";
  s.rewardAmount = 5;
  s.errorCode = "AdExpired";
  return s;
}

class ScriptedAdsTest : public ServicesTest {
 protected:
  // Subscribes to every callback of the format and writes each into the trace.
  void Listen(engine::AdMediation& ads, AdFormat format) {
    // Walks the enum by number, so it relies on the AdEvent values running from 0 to kAdEventCount
    // - 1 without gaps.
    for (int e = 0; e < engine::kAdEventCount; ++e)
      ads.Subscribe(format, static_cast<AdEvent>(e), [this](const engine::AdCallback& c) {
        // The enumerator's own name goes into the trace, so renaming an AdEvent value changes the
        // strings the tests expect.
        trace.push_back(engine::TypeOf<AdEvent>()->EnumName(static_cast<int64_t>(c.event)));
        last = c;
      });
  }
  // Starts the SDK and loads one ad of the format.
  engine::ScriptedServices& Ready(AdFormat format) {
    // The scenario must be filled in before this call. One frame for the start-up and one for the
    // load are enough because the tests using this helper leave those delays at their defaults.
    engine::ScriptedServices& s = Install();
    s.ads().Initialize();
    Step();
    s.ads().Load(format, kUnit);
    Step();
    return s;
  }

  std::vector<std::string> trace;
  // The latest callback of any subscribed event, so check it before stepping on to another one.
  engine::AdCallback last;
};

TEST_F(ScriptedAdsTest, TheSdkIsReadyAfterItsDelayOrNever) {
  scenario->ads.sdkReadyAfter = 0.1f;
  scenario->ads.countryCode = "VN";
  engine::ScriptedServices& s = Install();
  std::string country = "none";
  s.ads().SubscribeSdkInitialized([&](const engine::AdSdkConfiguration& c) { country = c.countryCode; });
  const int64_t f = Frame();
  s.ads().Initialize();
  Step(10);
  EXPECT_EQ(country, "VN");
  // 0.1 s at 0.02 s per frame is frame 5 after Initialize.
  EXPECT_EQ(FramesOf(s, "ads.SdkInitialized", f), std::vector<int64_t>{5});

  // A negative delay means the SDK never becomes ready. Installing again applies the changed
  // scenario through a new set of services.
  scenario->ads.sdkReadyAfter = -1;
  engine::ScriptedServices& never = Install();
  bool ready = false;
  never.ads().SubscribeSdkInitialized([&](const engine::AdSdkConfiguration&) { ready = true; });
  never.ads().Initialize();
  never.ads().Load(AdFormat::Interstitial, kUnit);
  // 200 frames are 4 s, long past any delay used here, so silence at the end counts as never.
  Step(200);
  EXPECT_FALSE(ready);
  const auto failed = never.journal().Last("ads.LoadFailed");
  ASSERT_TRUE(failed);  // a load before the SDK is ready fails
  EXPECT_FALSE(never.scriptedAds().isInitialized());
}

TEST_F(ScriptedAdsTest, EachLoadTakesTheFormatsNextScriptAndTheLastOneRepeats) {
  engine::AdLoadScript loads;
  loads.format = AdFormat::Interstitial;
  loads.after = 0.1f;
  loads.networkName = "NetA";
  loads.creativeId = "creative-7";
  engine::AdLoadScript fails = loads;
  fails.loads = false;
  fails.after = 0.04f;
  fails.errorCode = "NoFill";
  engine::AdLoadScript rewarded = loads;
  rewarded.format = AdFormat::Rewarded;
  rewarded.after = 0;
  // The rewarded script sits between the two interstitial ones to show that each format steps
  // through its own scripts: the second interstitial load takes "fails", not "rewarded".
  scenario->ads.loads = {loads, rewarded, fails};
  engine::ScriptedServices& s = Install();
  s.ads().Initialize();
  Step();
  Listen(s.ads(), AdFormat::Interstitial);

  const int64_t f = Frame();
  s.ads().Load(AdFormat::Interstitial, kUnit);
  Step(5);
  EXPECT_EQ(trace, std::vector<std::string>{"Loaded"});
  EXPECT_EQ(last.info.networkName, "NetA");
  EXPECT_EQ(last.info.creativeIdentifier, "creative-7");
  EXPECT_EQ(last.info.adFormat, "INTER");
  EXPECT_TRUE(s.ads().IsReady(AdFormat::Interstitial, kUnit));
  EXPECT_FALSE(s.ads().IsReady(AdFormat::Interstitial, "another unit"));

  // The first of these loads takes the failing script; the second finds no further one and repeats
  // it.
  for (int i = 0; i < 2; ++i) {
    s.ads().Load(AdFormat::Interstitial, kUnit);
    Step(2);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"Loaded", "LoadFailed", "LoadFailed"}));
  EXPECT_EQ(last.error.code, "NoFill");
  // The ad from the first load was never shown, yet it is no longer ready: a new load for the unit
  // gives up the earlier ad.
  EXPECT_FALSE(s.ads().IsReady(AdFormat::Interstitial, kUnit));
  EXPECT_EQ(FramesOf(s, "ads.Loaded", f), std::vector<int64_t>{5});
  // Each failure takes 0.04 s, or 2 frames. The loads are requested at frames 5 and 7, so they
  // fail at 7 and 9.
  EXPECT_EQ(FramesOf(s, "ads.LoadFailed", f), (std::vector<int64_t>{7, 9}));
  EXPECT_EQ(s.journal().Last("ads.LoadFailed")->Arg("errorCode"), "NoFill");
}

// One scripted show and what the game should hear. An empty step list is a hang: the show is
// accepted and nothing ever follows.
struct ShowCase {
  const char* name;
  AdFormat format;
  std::vector<AdShowStep> steps;
  std::vector<std::string> expected;  // callbacks and application messages, in order
};

TEST_F(ScriptedAdsTest, EachShowScriptAnswersStepByStep) {
  // Step times count from the show, not from the step before. In "closed before the reward",
  // Hidden at 0.06 s is frame 3 and the reward at 0.1 s is frame 5, so the reward arrives after
  // the ad has closed.
  const ShowCase cases[] = {
      {"shown, paid, rewarded, hidden after 0.1 s",
       AdFormat::Rewarded,
       {{AdShowEvent::Displayed, 0}, {AdShowEvent::RevenuePaid, 0}, {AdShowEvent::RewardReceived, 0.1f},
        {AdShowEvent::Hidden, 0.1f}},
       {"Displayed", "RevenuePaid", "RewardReceived", "Hidden"}},
      {"closed before the reward", AdFormat::Rewarded,
       {{AdShowEvent::Displayed, 0}, {AdShowEvent::Hidden, 0.06f}, {AdShowEvent::RewardReceived, 0.1f}},
       {"Displayed", "Hidden", "RewardReceived"}},
      {"display failed", AdFormat::Interstitial, {{AdShowEvent::DisplayFailed, 0}}, {"DisplayFailed"}},
      {"hang", AdFormat::Interstitial, {}, {}},
      {"shown and never closed", AdFormat::Interstitial, {{AdShowEvent::Displayed, 0}}, {"Displayed"}},
      {"paused before it shows, resumed after it closes",
       AdFormat::Interstitial,
       {{AdShowEvent::AppPaused, 0}, {AdShowEvent::Displayed, 0}, {AdShowEvent::Hidden, 0.1f},
        {AdShowEvent::AppResumed, 0.1f}},
       {"app paused", "Displayed", "Hidden", "app resumed"}},
      {"paused once shown, resumed before it closes",
       AdFormat::AppOpen,
       {{AdShowEvent::Displayed, 0}, {AdShowEvent::AppPaused, 0, 2}, {AdShowEvent::AppResumed, 0.1f},
        {AdShowEvent::Hidden, 0.1f, 6}},
       {"Displayed", "app paused", "app resumed", "Hidden"}},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world is destroyed before the new one is built, so the two never exist together.
    // Each case thereby starts with its own clock, journal and services.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    trace.clear();
    scenario->ads.shows = {ShowScript(c.format, c.steps)};
    auto& listener = *Make("Listener").AddComponent<PauseListener>();
    // The component and the ad callbacks write into the same trace, which is what makes the order
    // of application messages and ad events checkable.
    listener.trace = &trace;
    engine::ScriptedServices& s = Ready(c.format);
    // Subscribed after Ready, so the Loaded callback of the setup stays out of the trace.
    Listen(s.ads(), c.format);
    s.ads().Show(c.format, kUnit, "app_resume", "");
    EXPECT_FALSE(s.ads().IsReady(c.format, kUnit));  // the show consumed the ad
    EXPECT_TRUE(trace.empty());                      // nothing inside the call
    // 100 frames are 2 s, well beyond the last step at 0.1 s, so the hanging and never-closed
    // cases would show any stray callback.
    Step(100);
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(s.journal().Last("ads.Show")->Arg("placement"), "app_resume");
  }
}

TEST_F(ScriptedAdsTest, AShownAdsCallbacksComeOnTheirFramesWithTheirDetails) {
  scenario->ads.shows = {ShowScript(AdFormat::Rewarded, {{AdShowEvent::Displayed, 0},
                                                         {AdShowEvent::RevenuePaid, 0},
                                                         {AdShowEvent::RewardReceived, 0.1f},
                                                         {AdShowEvent::Hidden, 0.1f}})};
  engine::ScriptedServices& s = Ready(AdFormat::Rewarded);
  std::vector<engine::AdCallback> got;
  for (AdEvent e : {AdEvent::RevenuePaid, AdEvent::RewardReceived})
    s.ads().Subscribe(AdFormat::Rewarded, e, [&](const engine::AdCallback& c) { got.push_back(c); });
  const int64_t f = Frame();
  s.ads().Show(AdFormat::Rewarded, kUnit);
  Step(10);
  // A step at 0 s still waits for the next frame, because no callback comes from inside Show. The
  // steps at 0.1 s land on frame 5.
  EXPECT_EQ(FramesOf(s, "ads.Displayed", f), std::vector<int64_t>{1});
  EXPECT_EQ(FramesOf(s, "ads.RevenuePaid", f), std::vector<int64_t>{1});
  EXPECT_EQ(FramesOf(s, "ads.RewardReceived", f), std::vector<int64_t>{5});
  EXPECT_EQ(FramesOf(s, "ads.Hidden", f), std::vector<int64_t>{5});
  // Stops the test here if a callback is missing, since the lines below index both entries.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_DOUBLE_EQ(got[0].info.revenue, 0.02);
  EXPECT_EQ(got[0].info.adUnitIdentifier, kUnit);
  EXPECT_EQ(got[0].info.adFormat, "REWARDED");
  EXPECT_EQ(got[1].reward.label, "coins");
  EXPECT_EQ(got[1].reward.amount, 5);
}

TEST_F(ScriptedAdsTest, ShowingAnAdThatIsNotLoadedFailsToDisplayAtTheNextFrame) {
  engine::ScriptedServices& s = Install();
  s.ads().Initialize();
  Step();
  Listen(s.ads(), AdFormat::Interstitial);
  s.ads().Show(AdFormat::Interstitial, kUnit);
  EXPECT_TRUE(trace.empty());
  Step();
  EXPECT_EQ(trace, std::vector<std::string>{"DisplayFailed"});
  // No ad was loaded, so the failure has the service's own code, not one set by a show script such
  // as "AdExpired".
  EXPECT_EQ(last.error.code, "AdNotReady");
}

TEST_F(ScriptedAdsTest, ABannerLoadsWhenCreatedAndAgainAtEachRefresh) {
  engine::AdLoadScript banner;
  banner.format = AdFormat::Banner;
  banner.after = 0.04f;
  banner.refreshAfter = 0.1f;
  banner.revenue = 0.0005;
  scenario->ads.loads = {banner};
  engine::ScriptedServices& s = Install();
  s.ads().Initialize();
  Step();
  Listen(s.ads(), AdFormat::Banner);
  const int64_t f = Frame();
  s.ads().CreateBanner("c3e5a7b9d1f02468", engine::BannerPosition::BottomCenter);
  s.ads().SetBannerExtraParameter("c3e5a7b9d1f02468", "adaptive_banner", "false");
  s.ads().SetBannerBackgroundColor("c3e5a7b9d1f02468", engine::Color(1, 1, 1, 1));
  Step(16);
  // The first load takes 0.04 s, or 2 frames. Each refresh then waits 0.1 s (5 frames) and loads
  // for 2 more, so the next ones come at 2 + 7 = 9 and 9 + 7 = 16.
  EXPECT_EQ(FramesOf(s, "ads.Loaded", f), (std::vector<int64_t>{2, 9, 16}));
  // Revenue is reported with every load, even though the banner has not been shown yet.
  EXPECT_EQ(trace, (std::vector<std::string>{"Loaded", "RevenuePaid", "Loaded", "RevenuePaid", "Loaded", "RevenuePaid"}));
  // Loading doesn't put the banner on screen; only ShowBanner does, and it takes effect within the
  // call, without a frame in between.
  EXPECT_FALSE(s.scriptedAds().isBannerShowing("c3e5a7b9d1f02468"));
  s.ads().ShowBanner("c3e5a7b9d1f02468");
  EXPECT_TRUE(s.scriptedAds().isBannerShowing("c3e5a7b9d1f02468"));
  s.ads().HideBanner("c3e5a7b9d1f02468");
  EXPECT_FALSE(s.scriptedAds().isBannerShowing("c3e5a7b9d1f02468"));
  const auto created = s.journal().Last("ads.CreateBanner");
  EXPECT_EQ(created->Arg("position"), "BottomCenter");
  EXPECT_EQ(s.journal().Last("ads.SetBannerExtraParameter")->Arg("value"), "false");
}

}  // namespace
}  // namespace skate::testing
