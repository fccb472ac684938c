/*
 * Prepares a world with scripted services, attaches the chosen managers and gathers what they do
 * in two records: the trace, filled by event listeners, and the services' journal, searched for
 * analytics events and ad answers. Start must come first, because the journal helpers use the
 * services pointer it sets. Waiting for ads and opening the interstitial gates also need an ad
 * manager to have been made.
 */
#include "tests/game/services/ad_services_test.h"

#include "engine/core/scene_object.h"

namespace skate::testing {

void AdServicesTest::SetUp() {
  ServicesTest::SetUp();
  services = nullptr;
  plugin = nullptr;
  nimbral = nullptr;
  ads = nullptr;
  trace.clear();
  log.Clear();
  // The permission is set through a static call, not on an object of this world, so it is closed
  // before and after each test to keep one test's setting from reaching the next.
  NoAdsManagerTestAccess::SetAdsAllowed(false);
  scenario->clock = engine::ServiceClock::Game;
}

void AdServicesTest::TearDown() {
  NoAdsManagerTestAccess::SetAdsAllowed(false);
  ServicesTest::TearDown();
}

engine::ScriptedServices& AdServicesTest::Start(Managers which) {
  services = &Install();
  if (which.plugin) plugin = Make("PluginManager").AddComponent<PluginManager>();
  if (which.nimbral) nimbral = Make("NimbralManager").AddComponent<NimbralManager>();
  if (which.ads) AddAdManager();
  return *services;
}

MaxInstances& AdServicesTest::AddAdManager(const std::string& name) {
  MaxInstances* made = Make(name).AddComponent<MaxInstances>();
  // Only the first manager becomes `ads`; a second one is returned to the caller, but its events
  // go into the same trace.
  if (!ads) ads = made;
  Watch(*made);
  return *made;
}

void AdServicesTest::UntilAdsLoaded() {
  auto loaded = [&](const char* format) {
    for (const engine::JournalEntry& e : services->journal().Find("ads.Loaded", engine::JournalKind::Answer))
      if (e.Arg("format") == format) return true;
    return false;
  };
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(StepUntil([&] { return loaded("Interstitial") && loaded("Rewarded") && loaded("AppOpen"); }, 600));
  Step();
}

void AdServicesTest::OpenInterstitialGates() {
  NoAdsManagerTestAccess::SetAdsAllowed(true);
  ads->timeShowInterValue = 0;
}

void AdServicesTest::Watch(MaxInstances& m) {
  // The name is captured by value because the listener outlives this call.
  auto add = [this](engine::WiredEvent<>& e, std::string name) { e.AddListener([this, name] { trace.push_back(name); }); };
  add(m.onActionOfShowInterstitial, "inter");
  add(m.onActionOfShowInterstitialFinishLevel, "inter finish_level");
  add(m.onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor, "finish LastPercent");
  add(m.onFailOfWatchRewardedAdGetLastPercentOfLockedCharactor, "fail LastPercent");
  add(m.onFinishOfWatchRewardUnlockDialogCharactor, "finish UnlockDialogCharactor");
  add(m.onFailOfWatchRewardUnlockDialogCharactor, "fail UnlockDialogCharactor");
  add(m.onFinishOfWatchRewardXXX, "finish XXX");
  add(m.onFailOfWatchRewardXXX, "fail XXX");
  add(m.onFinishOfWatchRewardBonusCoin, "finish BonusCoin");
  add(m.onFailOfWatchRewardBonusCoin, "fail BonusCoin");
  add(m.onFailOfWatchRewardUnlockCharactorOnShop, "fail UnlockCharactorOnShop");
  add(m.onFinishOfWatchRewardAdd2Booster, "finish Add2Booster");
  add(m.onFailOfWatchRewardAdd2Booster, "fail Add2Booster");
  add(m.onFinishOfWatchRewardedAdGetMissionAgain, "finish GetMissionAgain");
  add(m.onFailOfWatchRewardedAdGetMissionAgain, "fail GetMissionAgain");
  // This event carries an id, so it needs its own listener instead of `add`.
  m.onFinishOfWatchRewardUnlockCharactorOnShop.AddListener(
      [this](int id) { trace.push_back("finish UnlockCharactorOnShop " + std::to_string(id)); });
}

std::vector<std::string> AdServicesTest::Sent() const {
  std::vector<std::string> names;
  for (const engine::JournalEntry& e : services->journal().Find("analytics.LogEvent")) names.push_back(e.Arg("name"));
  return names;
}

std::string AdServicesTest::ParametersOf(const std::string& event) const {
  std::string found;
  // The loop goes on after a match, so a later event replaces an earlier one.
  for (const engine::JournalEntry& e : services->journal().Find("analytics.LogEvent"))
    if (e.Arg("name") == event) found = e.Arg("parameters");
  return found;
}

size_t AdServicesTest::CountSent(const std::string& event) const {
  size_t n = 0;
  for (const std::string& name : Sent()) n += name == event;
  return n;
}

}  // namespace skate::testing
