/*
 * Turns typed calls into named events or revenue records and passes them to the second analytics
 * service. Events with parameters build an AnalyticsMap and go through Report, which makes the
 * JSON, logs it and sends it; the two first-open events and the revenue methods call the service
 * directly. Each sending method asks ShouldSkip first, so a development build or the editor does
 * no work beyond that test. The service must have been activated before anything is sent, which
 * OnCreate does.
 */
#include "game/services/quillon_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/service_settings.h"
#include "engine/services/services.h"
#include "game/services/kept_service_object.h"
#include "game/services/play_time_checkpoints.h"

namespace skate {

// Looked up through the object's world on each call; nothing is cached that could outlive the
// services.
engine::Services& QuillonManager::services() { return engine::Services::Of(world()); }

void QuillonManager::OnCreate() {
  engine::SecondAnalyticsConfig config;
  config.apiKey = services().settings().quillonApiKey;
  config.logs = services().build().IsDevelopmentBuild();
  services().secondAnalytics().Activate(config);

  BecomeKeptInstance(*this, ins_);
}

void QuillonManager::OnDestroy() {
  ReleaseInstance(*this, ins_);
}

// --- sending ---

bool QuillonManager::ShouldSkip() {
  engine::BuildFlags& build = services().build();
  return build.IsDevelopmentBuild() || build.IsEditor();
}

// A null `data` stands for an event without parameters. The log line gets the form LoggedPayload
// gives the text, while the service receives the JSON unchanged. The check repeats the callers'
// own, so a new caller that forgets it still sends nothing from the editor.
void QuillonManager::Report(const std::string& eventName, const AnalyticsMap* data) {
  if (ShouldSkip()) return;
  const std::string json = AnalyticsJson(data);
  engine::Log::Info("[Quillon] " + eventName + ": " + LoggedPayload(json));
  services().secondAnalytics().ReportEvent(eventName, json);
}

// Works on the map in place: a count of 2 for "magnet" becomes the member "booster_magnet" with 2.
// AnalyticsMap is a plain sequence that does not prevent duplicate names, hence the search before
// adding; a replaced member keeps its position.
void QuillonManager::AddBoosterCounts(AnalyticsMap& data, const BoosterCounts& boosterCounts) {
  for (const auto& [name, count] : boosterCounts) {
    if (name.empty()) continue;
    const std::string member = "booster_" + name;
    bool replaced = false;
    for (AnalyticsEntry& e : data)
      if (e.name == member) {
        e.value = count;
        replaced = true;
      }
    if (!replaced) data.push_back({member, count});
  }
}

// --- events ---

void QuillonManager::First_Open() {
  if (ShouldSkip()) return;
  // Passes a fixed empty JSON object, so neither a map nor AnalyticsJson is involved.
  services().secondAnalytics().ReportEvent("first_open", "{}");
}

void QuillonManager::First_Open_Loading() {
  if (ShouldSkip()) return;
  services().secondAnalytics().ReportEvent("first_open_loading", "{}");
}

void QuillonManager::Session_Start() {
  if (ShouldSkip()) return;
  Report("session_start", nullptr);
}

void QuillonManager::Fire_Day0_Checkpoint(int index) {
  if (ShouldSkip()) return;
  // Index 2 gives "D0_10_minute"; -1 or 14 gives no name, and the event is dropped silently.
  if (std::optional<std::string_view> name = CheckpointName(kDay0CheckpointNames, index))
    Report(std::string(*name), nullptr);
}

void QuillonManager::Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress) {
  // Checked before the map is built, so a skipped event costs no allocation; the other events with
  // parameters do the same.
  if (ShouldSkip()) return;
  const AnalyticsMap data = {
      {"level_display", levelDisplay}, {"level_display_origin", levelDisplayOrigin}, {"progress", progress}};
  Report("level_progress", &data);
}

void QuillonManager::Level_TutorialComplete(const std::string& tutorialId) {
  if (ShouldSkip()) return;
  const AnalyticsMap data = {{"tutorial_id", tutorialId}};
  Report("level_tutorial", &data);
}

void QuillonManager::FirstAdsReward(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                                    double timeSinceInstallSec) {
  if (ShouldSkip()) return;
  const AnalyticsMap data = {{"level_display", levelDisplay},
                             {"level_display_origin", levelDisplayOrigin},
                             {"position_id", positionId},
                             {"time", timeSinceInstallSec}};
  Report("first_ads_reward", &data);
}

void QuillonManager::AdsRewardComplete(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                                       int timePlaySeconds) {
  if (ShouldSkip()) return;
  const AnalyticsMap data = {{"level_display", levelDisplay},
                             {"level_display_origin", levelDisplayOrigin},
                             {"position_id", positionId},
                             {"timeplay", timePlaySeconds}};
  Report("ads_reward_complete", &data);
}

// In this group the parameters are unnamed and the answer is cast away, so the arguments reach
// nothing.
void QuillonManager::Level_First_Start(int, int) { (void)ShouldSkip(); }
void QuillonManager::Level_First_End(int, int, int, int, bool, const BoosterCounts&) { (void)ShouldSkip(); }
void QuillonManager::Level_Start(int, int) { (void)ShouldSkip(); }
void QuillonManager::Level_Win(int, int, int, int, const BoosterCounts&) { (void)ShouldSkip(); }
void QuillonManager::Level_Lose(int, int, int, int, const BoosterCounts&) { (void)ShouldSkip(); }
void QuillonManager::Life_Earn(int, int, const std::string&, const std::string&) { (void)ShouldSkip(); }

// --- revenue ---

void QuillonManager::LogQuillonAdRevenue(engine::SecondAnalyticsAdType adType, const engine::AdInfo& adInfo) {
  if (ShouldSkip()) return;
  engine::SecondAnalyticsAdRevenue revenue;
  revenue.amount = adInfo.revenue;
  // The currency is fixed, so adInfo.revenue has to be an amount in US dollars.
  revenue.currency = "USD";
  revenue.adNetwork = adInfo.networkName;
  revenue.adType = adType;
  revenue.adUnitId = adInfo.adUnitIdentifier;
  services().secondAnalytics().ReportAdRevenue(revenue);
  services().secondAnalytics().SendEventsBuffer();
}

void QuillonManager::LogQuillonIAPRevenue(const std::string& productID, double amount,
                                          const std::string& currencyCode) {
  if (ShouldSkip()) return;
  engine::SecondAnalyticsRevenue revenue;
  // An amount of 4.99 is 4990000 micro-units. When the conversion throws, neither the report nor
  // the flush below happens; in a skipped build it is not reached at all.
  revenue.priceMicros = PurchaseMicros(amount);
  revenue.currency = currencyCode;
  revenue.productId = productID;
  revenue.quantity = 1;
  services().secondAnalytics().ReportRevenue(revenue);
  // Flushed straight after the report, so the purchase does not sit in the buffer until the
  // service next sends by itself.
  services().secondAnalytics().SendEventsBuffer();
}

// The methods the scene can connect (those whose arguments an editor-wired event can carry).
void QuillonManager::Bind(engine::TypeBuilder<QuillonManager>& t) {
  using Q = QuillonManager;
  // Level_First_End, Level_Win, Level_Lose and LogQuillonAdRevenue are left out, since they take a
  // map or an ad record. The names in braces follow the order of the C++ parameters and must
  // change with them.
  t.Method("First_Open", &Q::First_Open);
  t.Method("First_Open_Loading", &Q::First_Open_Loading);
  t.Method("Session_Start", &Q::Session_Start);
  t.Method("Fire_Day0_Checkpoint", &Q::Fire_Day0_Checkpoint, {"index"});
  t.Method("Level_Progress", &Q::Level_Progress, {"levelDisplay", "levelDisplayOrigin", "progress"});
  t.Method("Level_TutorialComplete", &Q::Level_TutorialComplete, {"tutorialId"});
  t.Method("FirstAdsReward", &Q::FirstAdsReward, {"levelDisplay", "levelDisplayOrigin", "positionId", "timeSinceInstallSec"});
  t.Method("AdsRewardComplete", &Q::AdsRewardComplete, {"levelDisplay", "levelDisplayOrigin", "positionId", "timePlaySeconds"});
  t.Method("Level_First_Start", &Q::Level_First_Start, {"levelDisplay", "levelDisplayOrigin"});
  t.Method("Level_Start", &Q::Level_Start, {"levelDisplay", "levelDisplayOrigin"});
  t.Method("Life_Earn", &Q::Life_Earn, {"levelDisplay", "levelDisplayOrigin", "positionId", "option"});
  t.Method("LogQuillonIAPRevenue", &Q::LogQuillonIAPRevenue, {"productID", "amount", "currencyCode"});
}

SKATE_REGISTER_TYPE(QuillonManager)

}  // namespace skate
