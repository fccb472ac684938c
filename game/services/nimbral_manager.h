#pragma once
// The game's front to the primary analytics service, which also serves remote configuration and
// push messaging.
//
// Start-up (Init, started by the plug-in manager): the service's dependency check, then one fetch
// of the remote configuration. When the fetch completes without active values the manager looks
// again 0.5 s and then a further 1.5 s of real time later, without fetching again. Then, and also
// after a failed fetch, it reads the eight capping keys in order into the plug-in manager's
// settings, stopping at the first key it cannot read, and restarts the ad manager's interstitial
// countdown from its start value once all eight have been read. The service completes its check
// and its fetch on its own thread; every completion is handed to the main thread first.
//
// Catalogue: one method per analytics event of the primary service (the ad funnel, revenue,
// purchases, coins, missions, level progress, boosters, revive, play-time checkpoints). Each sends
// at most one event. Most send only from a release build outside the editor; a few (marked
// "warns" below) write a warning line first and are held back only in the editor.
//
// The first instance is `ins`; every instance is kept across scene loads and none is destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/services/primary_analytics.h"
#include "engine/services/push_messaging.h"
#include "engine/services/remote_config.h"
#include "engine/services/subscription_list.h"
#include "game/services/impression_data.h"

namespace engine {
struct Product;
class Services;
}  // namespace engine

namespace skate {

class NimbralManager : public engine::Behaviour {
  SKATE_TYPE(NimbralManager, engine::Behaviour)

 public:
  bool spamInters = false;       // read by nothing
  bool isTrackingEnable = true;  // the service's analytics-collection switch, given once it is ready
  // Start-up in progress: cleared when the dependency check has been handled, set again when the
  // key reading starts. The start-up routines wait on it.
  bool nimbralIniting = true;
  bool is_remote_config_done = false;     // the fetch completed, failed or failed to start
  bool is_remote_config_success = false;  // active values were found (false after a failed fetch)
  // Read by nothing.
  std::string _vesionGame;
  bool _showUpdateVersion = false;
  int64_t _bundleGame = 0;
  int64_t _bundleGame_2 = 0;
  std::string _idAOA;
  bool isShowInterAOA = false;
  bool isShowNativeAds = false;
  float timePlayed = 0;  // play-time seconds of the time-play checkpoints; nothing advances it

  static NimbralManager* ins() { return ins_.get(); }
  // The dependency check reported the service available.
  bool nimBralReady() const { return nimBralReady_; }

  // --- start-up ---
  void Init();
  // Starts the fetch with `completionHandler` (whether active values were found) as its end.
  void fetch(std::function<void(bool)> completionHandler);
  // Push messaging: only logged (a token's text never is).
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::PushMessage& message);

  // --- catalogue: start ---
  void First_Open();
  void First_Open_Loading();
  void Session_Start();
  // --- banner funnel ---
  void AdsBanner_CallLoad();
  void AdsBanner_LoadDone();
  void AdsBanner_LoadFail_System();
  void AdsBanner_LoadFail_Bug();
  void AdsBanner_DisplaySuccess();
  void AdsBanner_DisplayFail();
  // --- medium-rectangle funnel ---
  void AdsMrec_CallLoad();
  void AdsMrec_LoadDone();
  void AdsMrec_LoadFail(const std::string& errormsg);
  void AdsMrec_LoadFailTryCatch(const std::string& errormsg);
  // --- interstitial funnel ---
  void AdsInter_CallLoad();
  void AdsInter_LoadDone();
  void AdsInter_LoadFail();
  void AdsInter_LoadFailTryCatch();
  void AdsInter_TriggerShow();
  void AdsInter_PassedLogic();
  void AdsInter_CallShow();
  void AdsInter_NotAvailable();
  void AdsInter_ShowFailPostBug();
  void AdsInter_Displayed();
  void AdsInter_FailedToDisplay();
  void AdsInter_Closed();
  // --- rewarded funnel (a load error reports "show_fail_post_bug", a show error "load_fail_bug") ---
  void AdsReward_CallLoad();
  void AdsReward_LoadDone();
  void AdsReward_LoadFail();
  void AdsReward_LoadFailBug();
  void AdsReward_ShowButton();
  void AdsReward_ClickButton();
  void AdsReward_PassedLogic();
  void AdsReward_CallShow();
  void AdsReward_NotAvailable();
  void AdsReward_Displayed();
  void AdsReward_FailedToDisplay();
  void AdsReward_ReceivedReward();
  void AdsReward_Closed();
  void AdsReward_LoadFailTryCatch();
  // --- app-open funnel ---
  void AdsAOA_CallLoad();
  void AdsAOA_LoadDone();
  void AdsAOA_LoadFail(const std::string& errormsg);
  void AdsAOA_LoadFailTryCatch(const std::string& errormsg);
  void AdsAOA_ShowFailTryCatch(const std::string& errormsg);
  void AdsAOA_TriggerShow(const std::string& placement);
  void AdsAOA_PassedLogic(const std::string& placement);
  void AdsAOA_CallShow(const std::string& placement);
  void AdsAOA_NotAvailable(const std::string& placement);
  void AdsAOA_Displayed(const std::string& placement);
  void AdsAOA_FailedToDisplay(const std::string& placement, const std::string& errormsg);
  void AdsAOA_Closed(const std::string& placement);
  // --- economy, progress, missions and boosters ---
  void Earn_Virtual_Coin(const std::string& placement);
  void Spend_Virtual_Coin(const std::string& placement);
  void CoinUse(int level);  // warns
  void Fire_Day0_Checkpoint(int index);
  void Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress);
  void Level_TutorialComplete(const std::string& tutorialId);
  void FirstAdsReward(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                      double timeSinceInstallSec);
  void MissionStarted(int level);        // warns
  void MissionCompleted(int level);      // warns
  void MissionFailed(int level);         // warns
  void MissionDailyStarted(int level);   // warns
  void MissionDailyCompleted(int level); // warns
  void MissionDailyFailed(int level);    // warns
  // Warns; sends nothing for a level above 40.
  void LevelProgess(int level, int progess);
  void UseBooster(int level, const std::string& booster, const std::string& type);  // warns
  void UseRevive(const std::string& type);                                          // warns
  // These send nothing (the three level-end reports only walk the booster names).
  void Level_First_Start(int /*levelDisplay*/, int /*levelDisplayOrigin*/) {}
  void Level_Start(int /*levelDisplay*/, int /*levelDisplayOrigin*/) {}
  void Life_Earn(int /*levelDisplay*/, int /*levelDisplayOrigin*/, const std::string& /*positionId*/,
                 const std::string& /*option*/) {}
  using BoosterCounts = std::map<std::string, int>;
  void Level_First_End(int /*levelDisplay*/, int /*levelDisplayOrigin*/, int /*timePlaySeconds*/,
                       int /*adsRewardTotal*/, bool /*isWin*/, const BoosterCounts& /*boosters*/) {}
  void Level_Win(int /*levelDisplay*/, int /*levelDisplayOrigin*/, int /*timePlaySeconds*/, int /*adsRewardTotal*/,
                 bool /*isWin*/, const BoosterCounts& /*boosters*/) {}
  void Level_Lose(int /*levelDisplay*/, int /*levelDisplayOrigin*/, int /*timePlaySeconds*/, int /*adsRewardTotal*/,
                  bool /*isWin*/, const BoosterCounts& /*boosters*/) {}
  // --- revenue and purchases ---
  void ADS_RevenuePain(const ImpressionData& data);
  // "value" is the local price × 0.75 as text of 15 significant digits.
  void IAP_RevenuePain(const engine::Product& product);
  void IAPClickBuy(const std::string& placement, const std::string& packID, bool isOffer);
  void IAPSuccess(const std::string& placement, const std::string& packID, const std::string& level, bool isOffer);
  void IAPShowOffer(const std::string& placement, const std::string& packID, bool isOffer);
  // --- play-time checkpoints ("D0", "D1", "D3", "D7") ---
  void LogEventTimePlay(const std::string& day);
  void TimePlay_Checkpoint(const std::string& nameDay, const std::string& min);
  // --- general purpose (no gate) ---
  void LogEvent(const std::string& nameEvent);
  void LogEvent(const std::string& nameEvent, const std::vector<engine::AnalyticsParameter>& parameters);
  void OnSetProperty(const std::string& key, const std::string& value);
  void StartGame_UserProperty() {}

  static void Bind(engine::TypeBuilder<NimbralManager>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // Which builds an event is sent from.
  enum class Gate {
    Release,     // a release build outside the editor only
    NotInEditor  // every build but inside the editor
  };

  // --- start-up ---
  engine::Routine ie_Init();
  void CheckNimBral();
  void OnDependenciesChecked(engine::DependencyStatus status);
  void Fetch();
  void OnFetchCompleted(engine::FetchStatus status, std::function<void(bool)> handler);
  void Recheck(int round, std::function<void(bool)> handler);
  void RefrectProperties();
  void ApplyRemoteValues(bool activeValuesFound);
  // The number of active values; 0, logged, when the service cannot tell.
  size_t ActiveValueCount();
  void GetValue_RemoteConfig(const std::string& key, bool valueDefault, bool& value);
  void GetValue_RemoteConfig(const std::string& key, int64_t valueDefault, int64_t& value);
  void GetValue_RemoteConfig(const std::string& key, const std::string& valueDefault, std::string& value);
  engine::Routine CloseTimePlayGate();

  // --- catalogue ---
  bool CanSend(Gate gate);
  void Send(Gate gate, const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters = {});
  // The warning line of a "warns" event, then the event unless in the editor.
  void WarnAndSend(const std::string& line, const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters);
  static void BindCatalogue(engine::TypeBuilder<NimbralManager>& t);

  engine::Services& services();

  bool nimBralReady_ = false;
  bool isCheck_LogEventTimePlay = false;  // gate of the time-play checkpoints
  engine::SubscriptionToken tokenSubscription_ = 0;
  engine::SubscriptionToken messageSubscription_ = 0;

  static inline engine::Ref<NimbralManager> ins_;
};

}  // namespace skate
