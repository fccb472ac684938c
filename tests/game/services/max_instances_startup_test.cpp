// The ad manager's start-up and loading: the SDK and attribution start 1 s after creation, the
// countdown's start value, the format set-ups 1 s apart, unit ids by platform, the retry back-off,
// nothing offline, the memory clean-up before rewarded loads, the attribution key and its failures,
// a destroyed or second manager, and no account value in the log.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "game/services/ad_log_text.h"
#include "tests/game/services/ad_services_test.h"

namespace skate::testing {
namespace {

using engine::AdFormat;
using engine::JournalEntry;
using engine::JournalKind;

// Reads the start-up sequence from the journal: entries carry the frame they happened in, and the
// helpers turn differences between frames into seconds of game time.
class MaxInstancesStartupTest : public AdServicesTest {
 protected:
  // Seconds of game time from `from` to the first journal entry of that name (and format, when
  // given); -1 when there is none.
  double SecondsUntil(const std::string& name, int64_t from, const std::string& format = "") {
    // Entries come in journal order, so the first match is the earliest. Those before `from` are
    // not skipped and would give a negative result, so callers pass a frame at or before the one
    // they look for.
    for (const JournalEntry& e : services->journal().Find(name))
      if (format.empty() || e.Arg("format") == format) return (e.frame - from) * kDt;
    return -1;
  }
  // Listed in the order in which the manager sets them up, so the index of a format is also the
  // second after SDK readiness at which it is expected.
  std::vector<const char*> FormatSetUpFormats() { return {"Interstitial", "Rewarded", "Banner", "AppOpen"}; }
  // The seconds between each failed load's answer and the next load request of the format.
  std::vector<int> RetryGaps(const std::string& format) {
    std::vector<int> gaps;
    std::optional<int64_t> failedAt;
    for (const JournalEntry& e : services->journal().Entries()) {
      if (e.Arg("format") != format) continue;
      // A failure is remembered until the next load request of the same format and then dropped,
      // so a load that follows a success adds no gap. With a failure at frame 100 and the next
      // request at frame 200, the gap is 100 × 0.02 = 2 s.
      if (e.Name() == "ads.LoadFailed" && e.kind == JournalKind::Answer) failedAt = e.frame;
      if (e.Name() == "ads.Load" && failedAt) {
        // Rounding to whole seconds absorbs the frame or so by which a wait can end late.
        gaps.push_back(static_cast<int>(std::lround((e.frame - *failedAt) * kDt)));
        failedAt.reset();
      }
    }
    return gaps;
  }
  void WriteSettingsOverride(const std::string& fields) {
    const std::filesystem::path file = engine::ServiceSettings::OverridePath();
    // The stream creates the file but not its folder.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // reload below reads it. The fields are inserted as given and must already be a JSON object.
    std::ofstream(file) << R"({"type": "ServiceSettings", "fields": )" << fields << "}";
    hub().ReloadSettings();
  }
};

TEST_F(MaxInstancesStartupTest, TheSdkStartsOneSecondAfterCreationAndTheFormatsComeUpOneSecondApart) {
  // Half a second between the SDK's start and its ready answer separates the two moments, so the
  // test can tell which one the format set-ups count from.
  scenario->ads.sdkReadyAfter = 0.5f;
  Start();
  const int64_t created = Frame();
  float before = 0;
  ASSERT_TRUE(StepUntil([&] {
    if (services->journal().Count("ads.Initialize") > 0) return true;
    // Keeps the value of the last frame before the SDK starts. In the frame of the start itself
    // the countdown already holds 180, and the field value could no longer be seen.
    before = ads->timeShowInterValue;
    return false;
  }));
  EXPECT_NEAR(SecondsUntil("ads.Initialize", created), 1.0, kDt);
  // One second off the field value of 240 leaves about 239.
  EXPECT_NEAR(before, 240 - 1.0, 2 * kDt) << "until then the countdown runs down from its field value";
  EXPECT_EQ(ads->timeShowInterValue, 180) << "the plug-in manager's start value";
  EXPECT_EQ(services->scriptedAds().sdkKey(), hub().settings().VelSdkKey);

  // The SDK calls in order: ready callback, key, start; then the attribution service.
  std::vector<std::string> calls;
  // Keeps only calls, not the answers the services give, and only those of the two services whose
  // order matters. The ready callback must be registered before the start, or its answer could be
  // missed.
  for (const JournalEntry& e : services->journal().Entries())
    if (e.kind == JournalKind::Call && (e.service == engine::ServiceKind::Ads || e.service == engine::ServiceKind::Attribution))
      calls.push_back(e.Name());
  EXPECT_EQ(calls, (std::vector<std::string>{"ads.SubscribeSdkInitialized", "ads.SetSdkKey", "ads.Initialize",
                                             "attribution.Initialize", "attribution.Start"}));

  UntilAdsLoaded();
  // The set-ups count from the SDK's ready answer, not from the creation of the manager.
  const int64_t ready = services->journal().Find("ads.SdkInitialized", JournalKind::Answer).front().frame;
  std::vector<double> setUps;
  for (const char* format : FormatSetUpFormats()) setUps.push_back(SecondsUntil("ads.Subscribe", ready, format));
  ASSERT_EQ(setUps.size(), 4u);
  // Each wait of game time ends at the first frame that reaches it: up to a frame late.
  for (size_t i = 0; i < setUps.size(); ++i)
    EXPECT_NEAR(setUps[i], static_cast<double>(i), kDt * static_cast<double>(i + 1)) << FormatSetUpFormats()[i];
  // The banner is created in the third slot, two seconds after readiness, together with its
  // callbacks.
  EXPECT_NEAR(SecondsUntil("ads.CreateBanner", ready), 2.0, 3 * kDt);
  EXPECT_TRUE(log.Has("[AOA] InitializeAppOpenAds done"));
}

TEST_F(MaxInstancesStartupTest, EveryCallTakesTheUnitIdOfThePlatformTheSettingsName) {
  struct Case {
    bool isIOS;
    const char* interstitial;
    const char* rewarded;
    const char* banner;
    const char* appOpen;
  };
  const Case cases[] = {
      {false, "a1c3e5b7d9f20486", "b2d4f6a8c0e13579", "c3e5a7b9d1f02468", "ENTER_AOA_AD_UNIT_ID_ANDROID"},
      {true, "d4f6b8a0c2e19753", "e5a7c9b1d3f08642", "f6b8d0a2c4e17531", "ENTER_AOA_AD_UNIT_ID_IOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isIOS ? "iOS" : "Android");
    TearDown();
    SetUp();
    Start();
    // Switched right after Start, before the first format is set up, so each call of the run
    // should use the same platform.
    plugin->isIOS = c.isIOS;
    UntilAdsLoaded();
    OpenInterstitialGates();
    ads->ShowInterstitial();
    Step(5);
    const std::map<std::string, std::string> expected = {
        {"Interstitial", c.interstitial}, {"Rewarded", c.rewarded}, {"Banner", c.banner}, {"AppOpen", c.appOpen}};
    size_t checked = 0;
    for (const JournalEntry& e : services->journal().Entries()) {
      // Answers and calls without a unit id are passed over; the rest must match the id of their
      // format.
      if (!e.HasArg("adUnitId") || e.kind != JournalKind::Call) continue;
      const std::string format = e.HasArg("format") ? e.Arg("format") : "Banner";  // the banner calls name no format
      EXPECT_EQ(e.Arg("adUnitId"), expected.at(format)) << e.ToString();
      ++checked;
    }
    // Makes sure the loop really compared something. With no matching entries it would pass
    // without a single check.
    EXPECT_GT(checked, 10u);
    EXPECT_EQ(services->journal().Count("ads.Show"), 1u);
  }
}

TEST_F(MaxInstancesStartupTest, FailedLoadsRetryAfterTwoToSixtyFourSecondsAndASuccessStartsAgain) {
  // Seven failures, one success and one more failure, in that order: enough to reach the longest
  // wait twice and then to see the back-off start again.
  for (int i = 0; i < 7; ++i) {
    engine::AdLoadScript fail;
    fail.format = AdFormat::Interstitial;
    fail.loads = false;
    fail.errorCode = "NoFill";
    scenario->ads.loads.push_back(fail);
  }
  engine::AdLoadScript success;
  success.format = AdFormat::Interstitial;
  scenario->ads.loads.push_back(success);
  engine::AdLoadScript failAgain;
  failAgain.format = AdFormat::Interstitial;
  failAgain.loads = false;
  scenario->ads.loads.push_back(failAgain);
  Start();
  auto interstitialLoaded = [&] {
    for (const JournalEntry& e : services->journal().Find("ads.Loaded", JournalKind::Answer))
      if (e.Arg("format") == "Interstitial") return true;
    return false;
  };
  // The waits add up to 2+4+8+16+32+64+64 = 190 s, or 9500 frames, so the limit of 12000 leaves
  // room for start-up.
  ASSERT_TRUE(StepUntil(interstitialLoaded, 12000));
  // The wait doubles with each failure in a row and stops growing at 64 s, which is why the
  // seventh gap repeats the sixth.
  EXPECT_EQ(RetryGaps("Interstitial"), (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
  EXPECT_TRUE(log.Has("Druvik: Load failed: NoFill\nRetrying in 64s..."));
  EXPECT_TRUE(log.Has("Interstitial failed to load with error code: NoFill"));
  EXPECT_EQ(CountSent("Ad_inter_failed_to_load"), 7u);
  EXPECT_EQ(CountSent("ads_inter_load_fail_system"), 7u);

  // A shown ad's close asks again; its failure waits 2 s, not 128.
  OpenInterstitialGates();
  ads->ShowInterstitial();
  // The eighth gap appears only after the ad has closed, the next load has failed and its retry
  // has been sent.
  ASSERT_TRUE(StepUntil([&] { return RetryGaps("Interstitial").size() == 8; }, 400));
  EXPECT_EQ(RetryGaps("Interstitial").back(), 2);
}

TEST_F(MaxInstancesStartupTest, OfflineNothingIsRequestedUntilALoadIsAskedForOnline) {
  // The lambda is called on the spot to fill in the window: offline from the start until 10 s.
  scenario->network.offline.push_back([] {
    engine::OfflineWindow w;
    w.from = 0;
    w.until = 10;
    return w;
  }());
  Start();
  // Six seconds cover the SDK start and the set-up of the formats, all within the offline window.
  Step(300);
  EXPECT_EQ(services->journal().Count("ads.Load"), 0u);
  // The memory clean-up belongs to a rewarded load that is really sent, so being offline skips it
  // as well.
  EXPECT_EQ(services->journal().Count("memory.ClearDownloadCache"), 0u);
  EXPECT_EQ(CountSent("ads_inter_load_call") + CountSent("ads_reward_load_call"), 0u);
  Step(600);  // back online at 10 s: no retry timer was running
  EXPECT_EQ(services->journal().Count("ads.Load"), 0u);

  // The connection alone triggers nothing. This request finds no ad and fails, but it also asks
  // for a load, which is now sent.
  ads->ShowRewardedBonusCoin();
  Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"fail BonusCoin"}));
  EXPECT_EQ(services->journal().Count("ads.Load"), 1u) << "the request that found no ad asks for one";
}

TEST_F(MaxInstancesStartupTest, OnlyARewardedLoadClearsMemoryRightBeforeItsRequest) {
  Start();
  UntilAdsLoaded();
  std::vector<std::string> around;
  for (const JournalEntry& e : services->journal().Entries()) {
    // Memory calls and load requests go into one list in journal order, so the comparison shows
    // what stands directly before which load.
    if (e.service == engine::ServiceKind::Memory) around.push_back(e.method);
    if (e.Name() == "ads.Load") around.push_back("Load " + e.Arg("format"));
  }
  // The five clean-up calls stand between the interstitial and the rewarded load; the app-open
  // load after them has none of its own.
  EXPECT_EQ(around, (std::vector<std::string>{"Load Interstitial", "ClearDownloadCache", "UnloadUnusedAssets",
                                              "CollectGarbage", "ClearRenderTarget", "FlushGraphics", "Load Rewarded",
                                              "Load AppOpen"}));
  EXPECT_EQ(services->journal().Last("memory.ClearRenderTarget")->Arg("background"), engine::Color::Green().ToString());
}

TEST_F(MaxInstancesStartupTest, AnEmptyAttributionKeyFallsBackToTheSettingsFallback) {
  WriteSettingsOverride(R"({"VantorDevKey": ""})");
  Start();
  // Set after creation, which still works because attribution starts only a second later and reads
  // the flag then.
  ads->VantorDebugMode = true;
  // Fifty-five frames are 1.1 s, just past the one-second wait.
  Step(55);
  EXPECT_EQ(services->scriptedAttribution().devKey(), hub().settings().VantorDevKeyFallback);
  EXPECT_EQ(services->scriptedAttribution().devKey(), "YOUR_VANTOR_DEV_KEY");
  EXPECT_EQ(services->journal().Count("attribution.SetDebugMode"), 1u);
  EXPECT_TRUE(log.Has("[Vantor] Debug mode enabled"));
  EXPECT_TRUE(log.Has("[Vantor] SDK started successfully"));
}

TEST_F(MaxInstancesStartupTest, AnAttributionFailureIsLoggedAndTheFormatsStillComeUp) {
  Start();
  // The exception text carries the key on purpose: the expected log line has "<secret>" in its
  // place, so the message is masked before it is written.
  services->ThrowNext("attribution.Start", "refused: " + hub().settings().VantorDevKey);
  UntilAdsLoaded();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Vantor] Error initializing Vantor: refused: <secret>"));
  EXPECT_FALSE(log.Has("[Vantor] SDK started successfully"));
  // The banner exists, so the exception did not stop the rest of the start-up.
  EXPECT_EQ(services->journal().Count("ads.CreateBanner"), 1u);
}

TEST_F(MaxInstancesStartupTest, NoAccountValueReachesTheLog) {
  scenario->ads.countryCode = "VN";
  engine::AdLoadScript fail;
  fail.format = AdFormat::Rewarded;
  fail.loads = false;
  // Puts the rewarded unit id into an error text that the manager logs, to see that it is masked
  // there too.
  fail.errorCode = "NoFill for " + std::string("b2d4f6a8c0e13579");
  scenario->ads.loads.push_back(fail);
  // The failed load is followed by a good one, so that waiting for loaded ads can end and a
  // rewarded ad can be shown.
  engine::AdLoadScript success;
  success.format = AdFormat::Rewarded;
  scenario->ads.loads.push_back(success);
  Start();
  // Armed before the one-second wait ends, so the attribution start-up logs an error text that
  // contains the key.
  services->ThrowNext("attribution.Initialize", "bad key " + hub().settings().VantorDevKey);
  UntilAdsLoaded();
  OpenInterstitialGates();
  ads->ShowInterstitial();
  ads->ShowRewardedBonusCoin();
  Step(20);
  ads->ShowAppOpenAd("app_resume");
  services->ThrowNext("ads.Show", "cannot show " + hub().settings().InterstitialAdUnitId);
  // The first interstitial's close has restarted the countdown; without this the request would
  // stop at the gate and the exception above would not reach the log.
  ads->timeShowInterValue = 0;
  ads->ShowInterstitial();
  Step(20);
  const std::vector<std::string> secrets = AdAccountValues(hub().settings());
  // These two limits keep the loop below from passing on an almost empty list of values or of log
  // lines.
  ASSERT_GE(secrets.size(), 16u);
  ASSERT_GT(log.entries().size(), 40u);
  for (const std::string& line : log.Texts())
    for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  EXPECT_TRUE(log.Contains("Lỗi Inter: cannot show <secret>"));
}

TEST_F(MaxInstancesStartupTest, ADestroyedManagerLeavesTheSdkAndTheNextOneStartsAsTheInstance) {
  Start();
  UntilAdsLoaded();
  MaxInstances* first = ads;
  // Counted before the destruction: each callback registered with the SDK, the ready callback
  // included, must be matched by one Unsubscribe.
  const size_t subscriptions = services->journal().Count("ads.Subscribe") + services->journal().Count("ads.SubscribeSdkInitialized");
  ASSERT_EQ(MaxInstances::Ins(), first);
  // From here on `first` points to a destroyed manager and must not be used.
  world().Destroy(&first->sceneObject());
  EXPECT_EQ(MaxInstances::Ins(), nullptr);
  EXPECT_EQ(services->journal().Count("ads.Unsubscribe"), subscriptions) << "every SDK callback is given back";

  log.Clear();
  // The fixture's pointer still names the destroyed manager, so it is cleared before a new one is
  // added.
  ads = nullptr;
  MaxInstances& second = AddAdManager("SecondAds");
  EXPECT_EQ(MaxInstances::Ins(), &second);
  const int64_t made = Frame();
  // The journal still holds the start of the first manager, so the second start is the one that
  // brings the count to 2.
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") == 2; }));
  EXPECT_NEAR((Frame() - made) * kDt, 1.0, kDt);
  EXPECT_EQ(second.timeShowInterValue, 180);
  UntilAdsLoaded();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MaxInstancesStartupTest, ALaterManagerIsNotTheInstanceButRunsItsOwnStartUp) {
  Start();
  MaxInstances& later = AddAdManager("LaterAds");
  // The first manager stays the instance while it lives; adding another does not replace it.
  EXPECT_EQ(MaxInstances::Ins(), ads);
  ASSERT_TRUE(StepUntil([&] { return services->journal().Count("ads.Initialize") == 2; }));
  EXPECT_EQ(later.timeShowInterValue, 180);
  UntilAdsLoaded();
  // Two banners mean one from each manager, so neither start-up skipped its work because of the
  // other.
  EXPECT_EQ(services->journal().Count("ads.CreateBanner"), 2u) << "each sets its formats up once";
}

TEST_F(MaxInstancesStartupTest, WithoutAReadySdkEveryRequestIsAnsweredWithoutAnAd) {
  // With this value the SDK never reports ready, so no format is set up and no ad can load.
  scenario->ads.sdkReadyAfter = -1;
  Start();
  Step(300);
  OpenInterstitialGates();
  ads->ShowInterstitialFinishLevel(-1, "", false);
  ads->ShowRewardedXXX();
  ads->ShowAppOpenAd("app_resume", [this] { trace.push_back("aoa closed"); });
  Step(2);
  // The app-open request is made last but answered first. The other two wait for their show step
  // and are then answered in the order they were made.
  EXPECT_EQ(trace, (std::vector<std::string>{"aoa closed", "inter finish_level", "fail XXX"}));
  EXPECT_EQ(services->journal().Count("ads.Show"), 0u);
}

TEST_F(MaxInstancesStartupTest, SwitchingTheManagerOffOnlyLogs) {
  Start();
  ads->setEnabled(false);
  EXPECT_TRUE(log.Has("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"));
}

}  // namespace
}  // namespace skate::testing
