// The analytics event catalogue of NimbralManager: one method per event of the primary service.

#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/purchase_store.h"
#include "engine/services/service_text.h"
#include "engine/services/services.h"
#include "game/services/nimbral_manager.h"
#include "game/services/play_time_checkpoints.h"

namespace skate {
namespace {

using engine::AnalyticsParameter;
using engine::Log;

using Parameters = std::vector<AnalyticsParameter>;

constexpr int kLastReportedLevelProgress = 40;  // LevelProgess sends nothing above this level
// The wait has to outlast the full second during which a day 0 mark matches, and stay below the
// smallest gap between two marks, the 240 s from 60 to 300. A shorter wait could report one mark
// twice; a longer one than that gap could swallow the next mark.
constexpr float kTimePlayGateSeconds = 5;       // s of game time between two play-time checkpoints
constexpr double kPurchaseRevenueShare = 0.75;  // of the local price, reported as purchase revenue

// Flags travel as text parameters, so the capitalised spelling is part of the reported data.
// Changing it would split one value into two in the analytics.
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Meant for log lines only: the text goes through TextExcerpt with kMaxQuotedServiceText as its
// limit, while event names and parameters are built from the original string.
std::string Quoted(std::string_view text) { return engine::TextExcerpt(text, engine::kMaxQuotedServiceText); }

// The play-time checkpoints: whole seconds played and the minute text of each.
struct TimePlayMark {
  // Played seconds at which the mark is due. Values are whole numbers, because LogEventTimePlay
  // tests for equality and not for having passed the mark.
  int seconds;
  // Equals seconds / 60, padded to at least two digits: 300 gives "05" and 7200 gives "120". It is
  // pasted into the event name, so the padding is part of that name.
  const char* minutes;
};
// Marks of day "D0". A new entry should lie further than kTimePlayGateSeconds from its neighbours;
// otherwise the gate closed by the earlier mark can still be shut when the later one is due.
constexpr TimePlayMark kDay0Marks[] = {{60, "01"},   {300, "05"},  {600, "10"},  {900, "15"},   {1200, "20"},
                                       {1500, "25"}, {1800, "30"}, {2400, "40"}, {3000, "50"},  {3600, "60"},
                                       {4500, "75"}, {5400, "90"}, {6300, "105"}, {7200, "120"}};
// Shared by "D1", "D3" and "D7". Every mark here also exists in the day 0 table with the same
// minute text, so a given minute can be compared across the days.
constexpr TimePlayMark kLaterDayMarks[] = {{300, "05"},  {900, "15"},  {1800, "30"},
                                           {3600, "60"}, {5400, "90"}, {7200, "120"}};

}  // namespace

// --- gates ---

bool NimbralManager::CanSend(Gate gate) {
  // Nothing passes in the editor, whatever the gate. A development build passes Gate::NotInEditor
  // but not Gate::Release, and a build that is neither passes both. The flags are read on each
  // call, so no result is kept between events.
  engine::BuildFlags& build = services().build();
  if (build.IsEditor()) return false;
  return gate == Gate::NotInEditor || !build.IsDevelopmentBuild();
}

// Single exit for the gated events. Callers build the name and the parameter list before the gate
// is tested, so that work happens even when the event is then dropped without any log line.
void NimbralManager::Send(Gate gate, const std::string& name, const Parameters& parameters) {
  if (!CanSend(gate)) return;
  // An event without parameters takes the overload that has no list, so the service is not handed
  // an empty one.
  if (parameters.empty())
    services().analytics().LogEvent(name);
  else
    services().analytics().LogEvent(name, parameters);
}

// The warning is written before the gate is tested, so the line shows up in the editor too, where
// the event itself is dropped. Development builds both log and send, unlike the events that use
// Gate::Release.
void NimbralManager::WarnAndSend(const std::string& line, const std::string& name, const Parameters& parameters) {
  Log::Warning(line);
  Send(Gate::NotInEditor, name, parameters);
}

// --- events without parameters, sent from a release build only ---

void NimbralManager::First_Open() { Send(Gate::Release, "first_open"); }
void NimbralManager::First_Open_Loading() { Send(Gate::Release, "first_open_loading"); }
void NimbralManager::Session_Start() { Send(Gate::Release, "session_start"); }

void NimbralManager::AdsBanner_CallLoad() { Send(Gate::Release, "ads_banner_load_call"); }
void NimbralManager::AdsBanner_LoadDone() { Send(Gate::Release, "ads_banner_load_success"); }
void NimbralManager::AdsBanner_LoadFail_System() { Send(Gate::Release, "ads_banner_load_fail_system"); }
void NimbralManager::AdsBanner_LoadFail_Bug() { Send(Gate::Release, "ads_banner_load_fail_bug"); }
void NimbralManager::AdsBanner_DisplaySuccess() { Send(Gate::Release, "ads_banner_display_success"); }
void NimbralManager::AdsBanner_DisplayFail() { Send(Gate::Release, "ads_banner_display_fail"); }

// In the AdsMrec and AdsAOA groups the event name repeats the method name exactly, whereas the
// banner, interstitial and reward groups use lower-case names of their own.
void NimbralManager::AdsMrec_CallLoad() { Send(Gate::Release, "AdsMrec_CallLoad"); }
void NimbralManager::AdsMrec_LoadDone() { Send(Gate::Release, "AdsMrec_LoadDone"); }

// Method name and event name are separate strings: AdsInter_NotAvailable, for instance, reports
// "ads_inter_show_fail_pre_system". Renaming a method leaves the reported data alone, but editing
// the literal starts a new event and ends the old series.
void NimbralManager::AdsInter_CallLoad() { Send(Gate::Release, "ads_inter_load_call"); }
void NimbralManager::AdsInter_LoadDone() { Send(Gate::Release, "ads_inter_load_success"); }
void NimbralManager::AdsInter_LoadFail() { Send(Gate::Release, "ads_inter_load_fail_system"); }
void NimbralManager::AdsInter_LoadFailTryCatch() { Send(Gate::Release, "ads_inter_load_fail_bug"); }
void NimbralManager::AdsInter_TriggerShow() { Send(Gate::Release, "ads_inter_show_trigger"); }
void NimbralManager::AdsInter_PassedLogic() { Send(Gate::Release, "ads_inter_show_passlogic"); }
void NimbralManager::AdsInter_CallShow() { Send(Gate::Release, "ads_inter_show_call"); }
void NimbralManager::AdsInter_NotAvailable() { Send(Gate::Release, "ads_inter_show_fail_pre_system"); }
void NimbralManager::AdsInter_ShowFailPostBug() { Send(Gate::Release, "ads_inter_show_fail_post_bug"); }
void NimbralManager::AdsInter_Displayed() { Send(Gate::Release, "ads_inter_display"); }
void NimbralManager::AdsInter_FailedToDisplay() { Send(Gate::Release, "ads_inter_show_fail_post_system"); }
void NimbralManager::AdsInter_Closed() { Send(Gate::Release, "ads_inter_close"); }

void NimbralManager::AdsReward_CallLoad() { Send(Gate::Release, "ads_reward_load_call"); }
void NimbralManager::AdsReward_LoadDone() { Send(Gate::Release, "ads_reward_load_success"); }
void NimbralManager::AdsReward_LoadFail() { Send(Gate::Release, "ads_reward_load_fail_system"); }
void NimbralManager::AdsReward_LoadFailBug() { Send(Gate::Release, "ads_reward_load_fail_bug"); }
void NimbralManager::AdsReward_ShowButton() { Send(Gate::Release, "ads_reward_button_show"); }
void NimbralManager::AdsReward_ClickButton() { Send(Gate::Release, "ads_reward_button_click"); }
void NimbralManager::AdsReward_PassedLogic() { Send(Gate::Release, "ads_reward_show_passlogic"); }
void NimbralManager::AdsReward_CallShow() { Send(Gate::Release, "ads_reward_show_call"); }
void NimbralManager::AdsReward_NotAvailable() { Send(Gate::Release, "ads_reward_show_fail_pre_system"); }
void NimbralManager::AdsReward_Displayed() { Send(Gate::Release, "ads_reward_display"); }
void NimbralManager::AdsReward_FailedToDisplay() { Send(Gate::Release, "ads_reward_show_fail_post_system"); }
void NimbralManager::AdsReward_ReceivedReward() { Send(Gate::Release, "ads_reward_reward_claim"); }
void NimbralManager::AdsReward_Closed() { Send(Gate::Release, "ads_reward_close"); }
void NimbralManager::AdsReward_LoadFailTryCatch() { Send(Gate::Release, "ads_reward_show_fail_post_bug"); }

void NimbralManager::AdsAOA_CallLoad() { Send(Gate::Release, "AdsAOA_CallLoad"); }
void NimbralManager::AdsAOA_LoadDone() { Send(Gate::Release, "AdsAOA_LoadDone"); }

// --- events with text parameters ---

void NimbralManager::AdsMrec_LoadFail(const std::string& errormsg) {
  // The message is passed whole, without Quoted, since it goes to the service as a parameter and
  // not into the log.
  Send(Gate::Release, "AdsMrec_LoadFail", {AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsMrec_LoadFailTryCatch(const std::string& errormsg) {
  Send(Gate::Release, "AdsMrec_LoadFailTryCatch", {AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsAOA_LoadFail(const std::string& errormsg) {
  Send(Gate::Release, "AdsAOA_LoadFail", {AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsAOA_LoadFailTryCatch(const std::string& errormsg) {
  Send(Gate::Release, "AdsAOA_LoadFailTryCatch", {AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsAOA_ShowFailTryCatch(const std::string& errormsg) {
  Send(Gate::Release, "AdsAOA_ShowFailTryCatch", {AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsAOA_TriggerShow(const std::string& placement) {
  // The placement is a parameter and not part of the name, so all placements count towards one
  // event and are told apart by its value.
  Send(Gate::Release, "AdsAOA_TriggerShow", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::AdsAOA_PassedLogic(const std::string& placement) {
  Send(Gate::Release, "AdsAOA_PassedLogic", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::AdsAOA_CallShow(const std::string& placement) {
  Send(Gate::Release, "AdsAOA_CallShow", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::AdsAOA_NotAvailable(const std::string& placement) {
  Send(Gate::Release, "AdsAOA_NotAvailable", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::AdsAOA_Displayed(const std::string& placement) {
  Send(Gate::Release, "AdsAOA_Displayed", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::AdsAOA_FailedToDisplay(const std::string& placement, const std::string& errormsg) {
  // Both texts are required by the signature; an empty one is still sent as an empty parameter, as
  // nothing here filters it out.
  Send(Gate::Release, "AdsAOA_FailedToDisplay",
       {AnalyticsParameter::Text("placement", placement), AnalyticsParameter::Text("errormsg", errormsg)});
}
void NimbralManager::AdsAOA_Closed(const std::string& placement) {
  Send(Gate::Release, "AdsAOA_Closed", {AnalyticsParameter::Text("placement", placement)});
}

// --- economy, progress, missions and boosters ---

void NimbralManager::Earn_Virtual_Coin(const std::string& placement) {
  Send(Gate::Release, "Earn_Virtual_Coin", {AnalyticsParameter::Text("placement", placement)});
}
void NimbralManager::Spend_Virtual_Coin(const std::string& placement) {
  Send(Gate::Release, "Spend_Virtual_Currency", {AnalyticsParameter::Text("placement", placement)});
}

void NimbralManager::CoinUse(int level) {
  // Two different strings: for level 7 the log shows "coinUse_7", while the event is always
  // "coinUse_" with level = 7. The trailing underscore belongs to the event name.
  WarnAndSend(fmt::format("coinUse_{}", level), "coinUse_", {AnalyticsParameter::Integer("level", level)});
}

void NimbralManager::Fire_Day0_Checkpoint(int index) {
  // An index for which CheckpointName returns no value sends nothing and logs nothing. The name
  // arrives as a string_view and is copied, because Send takes a std::string.
  if (std::optional<std::string_view> name = CheckpointName(kDay0CheckpointNames, index))
    Send(Gate::Release, std::string(*name));
}

void NimbralManager::Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress) {
  // Not to be confused with LevelProgess: this event has one fixed name, carries both level
  // numbers as parameters, has no upper level and is sent through the release gate without a
  // warning line.
  Send(Gate::Release, "level_progress",
       {AnalyticsParameter::Integer("level_display", levelDisplay),
        AnalyticsParameter::Integer("level_display_origin", levelDisplayOrigin),
        AnalyticsParameter::Integer("progress", progress)});
}

void NimbralManager::Level_TutorialComplete(const std::string& tutorialId) {
  Send(Gate::Release, "level_tutorial", {AnalyticsParameter::Text("tutorial_id", tutorialId)});
}

void NimbralManager::FirstAdsReward(int levelDisplay, int levelDisplayOrigin, const std::string& positionId,
                                    double timeSinceInstallSec) {
  // timeSinceInstallSec is passed on unchanged under the shorter key "time". Nothing here checks
  // that the event is sent only once; that is up to the caller.
  Send(Gate::Release, "first_ads_reward",
       {AnalyticsParameter::Integer("level_display", levelDisplay),
        AnalyticsParameter::Integer("level_display_origin", levelDisplayOrigin),
        AnalyticsParameter::Text("position_id", positionId), AnalyticsParameter::Floating("time", timeSinceInstallSec)});
}

// The six mission events carry the level as a parameter; only their warning line shows it.
void NimbralManager::MissionStarted(int level) {
  // For level 12 the log shows "missionStarted_12" and the service gets "missionStarted_" with
  // level = 12. One name for all levels keeps the number of distinct events fixed, and the same
  // split is used by the other mission methods.
  WarnAndSend(fmt::format("missionStarted_{}", level), "missionStarted_", {AnalyticsParameter::Integer("level", level)});
}
void NimbralManager::MissionCompleted(int level) {
  WarnAndSend(fmt::format("missionCompleted_{}", level), "missionCompleted_",
              {AnalyticsParameter::Integer("level", level)});
}
void NimbralManager::MissionFailed(int level) {
  WarnAndSend(fmt::format("missionFailed_{}", level), "missionFailed_", {AnalyticsParameter::Integer("level", level)});
}
void NimbralManager::MissionDailyStarted(int level) {
  // The daily missions have event names of their own, so a daily level 3 is never counted together
  // with an ordinary level 3.
  WarnAndSend(fmt::format("missionDailyStarted_{}", level), "missionDailyStarted_",
              {AnalyticsParameter::Integer("level", level)});
}
void NimbralManager::MissionDailyCompleted(int level) {
  WarnAndSend(fmt::format("missionDailyCompleted_{}", level), "missionDailyCompleted_",
              {AnalyticsParameter::Integer("level", level)});
}
void NimbralManager::MissionDailyFailed(int level) {
  WarnAndSend(fmt::format("missionDailyFailed_{}", level), "missionDailyFailed_",
              {AnalyticsParameter::Integer("level", level)});
}

// Here the level is part of the event name and only the progress is a parameter. Level 40 sends
// "LevelProgress_40", while level 41 only writes its warning, so the cap also limits how many
// event names rising levels can create.
void NimbralManager::LevelProgess(int level, int progess) {
  const std::string line = fmt::format("LevelProgress_{}_progess_{}", level, progess);
  if (level > kLastReportedLevelProgress) {
    // Logged here because the early return skips WarnAndSend, which otherwise writes the line.
    // Every call thus leaves exactly one warning, on either side of the cap.
    Log::Warning(line);
    return;
  }
  WarnAndSend(line, fmt::format("LevelProgress_{}", level), {AnalyticsParameter::Integer("progress", progess)});
}

// The booster becomes part of the event name and the type stays a parameter: booster "magnet"
// reports "spendBooster_magnet". Each new booster id therefore creates a new event. The format
// arguments run booster, level, type, which is not the order of the method's parameters.
void NimbralManager::UseBooster(int level, const std::string& booster, const std::string& type) {
  WarnAndSend(fmt::format("UseBooster_{}level: {}type: {}", Quoted(booster), level, Quoted(type)),
              "spendBooster_" + booster,
              {AnalyticsParameter::Integer("level", level), AnalyticsParameter::Text("type", type)});
}

void NimbralManager::UseRevive(const std::string& type) {
  // Only the logged copy of the type goes through Quoted; the parameter keeps the full text.
  WarnAndSend("UseRevive_type: " + Quoted(type), "UseRevive", {AnalyticsParameter::Text("type", type)});
}

// --- revenue and purchases ---

void NimbralManager::ADS_RevenuePain(const ImpressionData& data) {
  // The try block spans both building the parameters and sending them, so a std::exception from
  // either step ends in the log and does not reach the caller that reports the impression.
  try {
    // The currency is the fixed text "USD" and data.Revenue is passed on without conversion, so
    // the caller has to supply an amount in that currency. Unlike the purchase event below, the
    // value is sent as a number.
    Send(Gate::Release, "custom_ad_impression",
         {AnalyticsParameter::Text("ad_platform", "Seldra"), AnalyticsParameter::Text("ad_source", data.NetworkName),
          AnalyticsParameter::Text("ad_unit_name", data.AdUnitIdentifier), AnalyticsParameter::Text("currency", "USD"),
          AnalyticsParameter::Floating("value", data.Revenue), AnalyticsParameter::Text("placement", data.Placement),
          AnalyticsParameter::Text("Country_Code", data.CountryCode),
          AnalyticsParameter::Text("ad_format", data.AdFormat)});
  } catch (const std::exception& e) {
    // "Lỗi" is Vietnamese for "error". The prefix names the method, which tells this line apart
    // from the matching one for purchases.
    Log::Error("Lỗi ADS_RevenuePain:" + Quoted(e.what()));
  }
}

void NimbralManager::IAP_RevenuePain(const engine::Product& product) {
  try {
    // The share is taken from the local price and no exchange rate is applied, which is why the
    // ISO currency code has to go out with the amount. A price of 10 is reported as 7.5 in that
    // currency.
    const double revenue = product.metadata.localizedPrice * kPurchaseRevenueShare;
    // The value is sent as text. Fifteen significant digits hide the usual rounding noise of a
    // double, and the g format drops trailing zeros, so 4 * 0.75 becomes "3" and not "3.000000".
    Send(Gate::Release, "iapSuccess",
         {AnalyticsParameter::Text("transaction_id", product.transactionId),
          AnalyticsParameter::Text("value", fmt::format("{:.15g}", revenue)),
          AnalyticsParameter::Text("currency", product.metadata.isoCurrencyCode),
          AnalyticsParameter::Text("product_id", product.definition.id)});
  } catch (const std::exception& e) {
    Log::Error("Lỗi IAP_RevenuePain:" + Quoted(e.what()));
  }
}

void NimbralManager::IAPClickBuy(const std::string& placement, const std::string& packID, bool isOffer) {
  // One event per pack: packID "starter" gives "iapClickBuy_starter". The placement and the offer
  // flag stay parameters, so a pack's clicks can be summed over all placements.
  Send(Gate::Release, "iapClickBuy_" + packID,
       {AnalyticsParameter::Text("is_offer", TrueFalse(isOffer)), AnalyticsParameter::Text("placement", placement)});
}

void NimbralManager::IAPSuccess(const std::string& placement, const std::string& packID, const std::string& level,
                                bool /*isOffer*/) {
  // Everything is in the name and no parameters are sent: level "12", pack "starter" and placement
  // "shop" give "iapSuccess_12_starter_shop". The order is level, pack, placement, unlike the
  // argument order. It is a separate event from the plain "iapSuccess" that carries the revenue.
  Send(Gate::Release, "iapSuccess_" + level + "_" + packID + "_" + placement);
}

void NimbralManager::IAPShowOffer(const std::string& placement, const std::string& packID, bool isOffer) {
  Send(Gate::Release, "iap_ShowOffer_" + packID,
       {AnalyticsParameter::Text("is_offer", TrueFalse(isOffer)), AnalyticsParameter::Text("placement", placement)});
}

// --- play-time checkpoints ---

void NimbralManager::LogEventTimePlay(const std::string& day) {
  // Set to true while the gate is open. While it is false the call ends at once, which keeps
  // frequent calls around one mark from reporting that mark again.
  if (!isCheck_LogEventTimePlay) return;
  const char* minutes = nullptr;
  if (day == "D0") {
    // Dropping the fraction makes a mark match for a whole second: 300.7 becomes 300 and selects
    // "05". A caller therefore need not hit the exact moment, but has to call at least once within
    // that second.
    const double whole = std::trunc(static_cast<double>(timePlayed));
    for (const TimePlayMark& m : kDay0Marks)
      if (whole == m.seconds) minutes = m.minutes;
  } else if (day == "D1" || day == "D3" || day == "D7") {
    for (const TimePlayMark& m : kLaterDayMarks)
      if (timePlayed == static_cast<float>(m.seconds)) minutes = m.minutes;
  }
  // Still null when no mark matched or when day is none of the handled texts; nothing is sent then
  // and the gate stays open.
  if (minutes) TimePlay_Checkpoint(day, minutes);
}

// Does not test the gate itself, so a direct call always reports, but it does close the gate for
// later LogEventTimePlay calls. That happens in the editor too, where Send drops the event. Day
// "D0" and minute "05" give "D0_05_Minutes".
void NimbralManager::TimePlay_Checkpoint(const std::string& nameDay, const std::string& min) {
  StartRoutine(CloseTimePlayGate());
  const std::string name = nameDay + "_" + min + "_Minutes";
  Log::Info(Quoted(name));
  Send(Gate::NotInEditor, name);
}

// Holds the flag down for kTimePlayGateSeconds and then raises it again. The wait suspends only
// this routine, so the game keeps running meanwhile.
engine::Routine NimbralManager::CloseTimePlayGate() {
  isCheck_LogEventTimePlay = false;
  co_await engine::Seconds(kTimePlayGateSeconds);
  isCheck_LogEventTimePlay = true;
}

// --- general purpose ---

void NimbralManager::LogEvent(const std::string& nameEvent) { services().analytics().LogEvent(nameEvent); }

// Goes straight to the analytics service without CanSend, so neither this overload nor the one
// above is held back in the editor or in a development build. Callers that need a gate must apply
// it themselves.
void NimbralManager::LogEvent(const std::string& nameEvent, const Parameters& parameters) {
  services().analytics().LogEvent(nameEvent, parameters);
}

// A std::exception from the service is turned into an error line, so setting a property does not
// interrupt the caller. The line names only the key and leaves out the value and the exception
// text. No build gate applies.
void NimbralManager::OnSetProperty(const std::string& key, const std::string& value) {
  try {
    services().analytics().SetUserProperty(key, value);
  } catch (const std::exception&) {
    Log::Error("Lỗi OnSetProperty: " + Quoted(key));
  }
}

// --- registration: the methods a scene can connect ---

void NimbralManager::BindCatalogue(engine::TypeBuilder<NimbralManager>& t) {
  using N = NimbralManager;
  // Methods are grouped by signature so that a loop can register each group. The pointer type
  // accepts only methods without arguments that return nothing; any other signature in the table
  // fails to compile.
  struct Plain {
    const char* name;
    void (N::*fn)();
  };
  // The strings are the names under which the methods are registered. Renaming a C++ method needs
  // no change to its string, whereas changing the string changes the registered name.
  static const Plain kPlain[] = {
      {"First_Open", &N::First_Open},
      {"First_Open_Loading", &N::First_Open_Loading},
      {"Session_Start", &N::Session_Start},
      {"AdsBanner_CallLoad", &N::AdsBanner_CallLoad},
      {"AdsBanner_LoadDone", &N::AdsBanner_LoadDone},
      {"AdsBanner_LoadFail_System", &N::AdsBanner_LoadFail_System},
      {"AdsBanner_LoadFail_Bug", &N::AdsBanner_LoadFail_Bug},
      {"AdsBanner_DisplaySuccess", &N::AdsBanner_DisplaySuccess},
      {"AdsBanner_DisplayFail", &N::AdsBanner_DisplayFail},
      {"AdsMrec_CallLoad", &N::AdsMrec_CallLoad},
      {"AdsMrec_LoadDone", &N::AdsMrec_LoadDone},
      {"AdsInter_CallLoad", &N::AdsInter_CallLoad},
      {"AdsInter_LoadDone", &N::AdsInter_LoadDone},
      {"AdsInter_LoadFail", &N::AdsInter_LoadFail},
      {"AdsInter_LoadFailTryCatch", &N::AdsInter_LoadFailTryCatch},
      {"AdsInter_TriggerShow", &N::AdsInter_TriggerShow},
      {"AdsInter_PassedLogic", &N::AdsInter_PassedLogic},
      {"AdsInter_CallShow", &N::AdsInter_CallShow},
      {"AdsInter_NotAvailable", &N::AdsInter_NotAvailable},
      {"AdsInter_ShowFailPostBug", &N::AdsInter_ShowFailPostBug},
      {"AdsInter_Displayed", &N::AdsInter_Displayed},
      {"AdsInter_FailedToDisplay", &N::AdsInter_FailedToDisplay},
      {"AdsInter_Closed", &N::AdsInter_Closed},
      {"AdsReward_CallLoad", &N::AdsReward_CallLoad},
      {"AdsReward_LoadDone", &N::AdsReward_LoadDone},
      {"AdsReward_LoadFail", &N::AdsReward_LoadFail},
      {"AdsReward_LoadFailBug", &N::AdsReward_LoadFailBug},
      {"AdsReward_ShowButton", &N::AdsReward_ShowButton},
      {"AdsReward_ClickButton", &N::AdsReward_ClickButton},
      {"AdsReward_PassedLogic", &N::AdsReward_PassedLogic},
      {"AdsReward_CallShow", &N::AdsReward_CallShow},
      {"AdsReward_NotAvailable", &N::AdsReward_NotAvailable},
      {"AdsReward_Displayed", &N::AdsReward_Displayed},
      {"AdsReward_FailedToDisplay", &N::AdsReward_FailedToDisplay},
      {"AdsReward_ReceivedReward", &N::AdsReward_ReceivedReward},
      {"AdsReward_Closed", &N::AdsReward_Closed},
      {"AdsReward_LoadFailTryCatch", &N::AdsReward_LoadFailTryCatch},
      {"AdsAOA_CallLoad", &N::AdsAOA_CallLoad},
      {"AdsAOA_LoadDone", &N::AdsAOA_LoadDone},
      {"StartGame_UserProperty", &N::StartGame_UserProperty},
  };
  for (const Plain& p : kPlain) t.Method(p.name, p.fn);

  struct Text {
    const char* name;
    void (N::*fn)(const std::string&);
    // Kept per row because the single argument has different names across these methods, such as
    // "errormsg", "placement" or "day".
    const char* param;
  };
  static const Text kText[] = {
      {"AdsMrec_LoadFail", &N::AdsMrec_LoadFail, "errormsg"},
      {"AdsMrec_LoadFailTryCatch", &N::AdsMrec_LoadFailTryCatch, "errormsg"},
      {"AdsAOA_LoadFail", &N::AdsAOA_LoadFail, "errormsg"},
      {"AdsAOA_LoadFailTryCatch", &N::AdsAOA_LoadFailTryCatch, "errormsg"},
      {"AdsAOA_ShowFailTryCatch", &N::AdsAOA_ShowFailTryCatch, "errormsg"},
      {"AdsAOA_TriggerShow", &N::AdsAOA_TriggerShow, "placement"},
      {"AdsAOA_PassedLogic", &N::AdsAOA_PassedLogic, "placement"},
      {"AdsAOA_CallShow", &N::AdsAOA_CallShow, "placement"},
      {"AdsAOA_NotAvailable", &N::AdsAOA_NotAvailable, "placement"},
      {"AdsAOA_Displayed", &N::AdsAOA_Displayed, "placement"},
      {"AdsAOA_Closed", &N::AdsAOA_Closed, "placement"},
      {"Earn_Virtual_Coin", &N::Earn_Virtual_Coin, "placement"},
      {"Spend_Virtual_Coin", &N::Spend_Virtual_Coin, "placement"},
      {"Level_TutorialComplete", &N::Level_TutorialComplete, "tutorialId"},
      {"UseRevive", &N::UseRevive, "type"},
      {"LogEventTimePlay", &N::LogEventTimePlay, "day"},
  };
  for (const Text& m : kText) t.Method(m.name, m.fn, {m.param});

  struct Level {
    const char* name;
    void (N::*fn)(int);
  };
  // All of these name their argument "level", so the loop supplies that name and the rows need no
  // third column.
  static const Level kLevel[] = {
      {"CoinUse", &N::CoinUse},
      {"MissionStarted", &N::MissionStarted},
      {"MissionCompleted", &N::MissionCompleted},
      {"MissionFailed", &N::MissionFailed},
      {"MissionDailyStarted", &N::MissionDailyStarted},
      {"MissionDailyCompleted", &N::MissionDailyCompleted},
      {"MissionDailyFailed", &N::MissionDailyFailed},
  };
  for (const Level& m : kLevel) t.Method(m.name, m.fn, {"level"});

  // Signatures that fit none of the tables are registered one by one. The names in braces have to
  // follow the order of the method's parameters, since nothing else ties a name to its position.
  t.Method("Fire_Day0_Checkpoint", &N::Fire_Day0_Checkpoint, {"index"});
  t.Method("AdsAOA_FailedToDisplay", &N::AdsAOA_FailedToDisplay, {"placement", "errormsg"});
  t.Method("Level_Progress", &N::Level_Progress, {"levelDisplay", "levelDisplayOrigin", "progress"});
  t.Method("FirstAdsReward", &N::FirstAdsReward, {"levelDisplay", "levelDisplayOrigin", "positionId", "timeSinceInstallSec"});
  t.Method("LevelProgess", &N::LevelProgess, {"level", "progess"});
  t.Method("UseBooster", &N::UseBooster, {"level", "booster", "type"});
  t.Method("Level_First_Start", &N::Level_First_Start, {"levelDisplay", "levelDisplayOrigin"});
  t.Method("Level_Start", &N::Level_Start, {"levelDisplay", "levelDisplayOrigin"});
  t.Method("Life_Earn", &N::Life_Earn, {"levelDisplay", "levelDisplayOrigin", "positionId", "option"});
  t.Method("ADS_RevenuePain", &N::ADS_RevenuePain, {"data"});
  t.Method("IAPClickBuy", &N::IAPClickBuy, {"placement", "packID", "isOffer"});
  t.Method("IAPSuccess", &N::IAPSuccess, {"placement", "packID", "level", "isOffer"});
  t.Method("IAPShowOffer", &N::IAPShowOffer, {"placement", "packID", "isOffer"});
  t.Method("TimePlay_Checkpoint", &N::TimePlay_Checkpoint, {"nameDay", "min"});
  // LogEvent has two overloads, so its address alone is ambiguous. Overload selects the one that
  // takes just the name; the one with a parameter list is not registered here.
  t.Method("LogEvent", engine::Overload<const std::string&>(&N::LogEvent), {"nameEvent"});
  t.Method("OnSetProperty", &N::OnSetProperty, {"key", "value"});
}

}  // namespace skate
