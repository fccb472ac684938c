#pragma once
// The game's front to the second analytics service: named events with their parameters as one JSON
// text, and the ad and purchase revenue reports. No code calls its methods; the scene may connect
// them to editor-wired events. (The analytics bridge and the purchase manager report to the service
// directly.)
//
// When its object is created it activates the service with the manager's API key
// (ServiceSettings::quillonApiKey; never logged), the service's own logging on exactly in a
// development build; then the first instance becomes `ins` and is kept across scene loads, and a
// later one destroys its own object, after its activation.
//
// Nothing is sent from a development build or the editor. Events with parameters, and
// "session_start", log "[Quillon] <event>: <JSON>" as they are sent; "first_open" and
// "first_open_loading" are sent without a log line.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/second_analytics.h"
#include "game/services/analytics_payload.h"

namespace engine {
class Services;
}

namespace skate {

class QuillonManager : public engine::Behaviour {
  SKATE_TYPE(QuillonManager, engine::Behaviour)

 public:
  using BoosterCounts = std::map<std::string, int>;

  static QuillonManager* ins() { return ins_.get(); }

  void First_Open();
  void First_Open_Loading();
  void Session_Start();
  // The first day's checkpoint of that index (0 to 13); any other index sends nothing.
  void Fire_Day0_Checkpoint(int index);
  void Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress);
  void Level_TutorialComplete(const std::string& tutorialId);
  void FirstAdsReward(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                      double timeSinceInstallSec);
  void AdsRewardComplete(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                         int timePlaySeconds);
  // These send nothing: each only asks whether sending is skipped.
  void Level_First_Start(int levelDisplay, int levelDisplayOrigin);
  void Level_First_End(int levelDisplay, int levelDisplayOrigin, int timePlaySeconds, int adsRewardTotal, bool isWin,
                       const BoosterCounts& boosters);
  void Level_Start(int levelDisplay, int levelDisplayOrigin);
  void Level_Win(int levelDisplay, int levelDisplayOrigin, int timePlaySeconds, int adsRewardTotal,
                 const BoosterCounts& boosters);
  void Level_Lose(int levelDisplay, int levelDisplayOrigin, int timePlaySeconds, int adsRewardTotal,
                  const BoosterCounts& boosters);
  void Life_Earn(int levelDisplay, int levelDisplayOrigin, const std::string& positionId, const std::string& option);

  // The ad's revenue in "USD" with its network and ad unit, then a flush of the service's buffer.
  void LogQuillonAdRevenue(engine::SecondAnalyticsAdType adType, const engine::AdInfo& adInfo);
  // The amount in micro-units (PurchaseMicros; an amount without one throws), quantity 1, then a
  // flush.
  void LogQuillonIAPRevenue(const std::string& productID, double amount, const std::string& currencyCode);

  static void Bind(engine::TypeBuilder<QuillonManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend struct QuillonManagerTestAccess;

  // For each booster with a name, the member "booster_<name>" with its count (replacing one of that
  // name).
  static void AddBoosterCounts(AnalyticsMap& data, const BoosterCounts& boosterCounts);
  // True in a development build or the editor.
  bool ShouldSkip();
  void Report(const std::string& eventName, const AnalyticsMap* data);
  engine::Services& services();

  static inline engine::Ref<QuillonManager> ins_;
};

}  // namespace skate
