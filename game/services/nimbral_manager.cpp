/*
 * Brings up the analytics service, fetches the remote configuration and copies its numbers into
 * the plug-in manager's settings. Init starts a routine that runs CheckNimBral, waits for its
 * answer and then calls Fetch, which ends in ApplyRemoteValues, either directly or after the
 * rounds of Recheck. The steps are tied together by nimbralIniting, which goes from true to false
 * when the check is handled and back to true when the values are applied, so the order of those
 * writes matters. Service callbacks do no work themselves but queue it for the main thread. Push
 * messages are subscribed to in OnStart and released in OnDestroy.
 */
#include "game/services/nimbral_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/value_convert.h"
#include "engine/services/service_text.h"
#include "engine/services/services.h"
#include "game/services/kept_service_object.h"
#include "game/services/max_instances.h"
#include "game/services/plugin_manager.h"
#include "game/services/timer.h"

namespace skate {
namespace {

using engine::Log;

// The remote capping keys in reading order, with the plug-in manager setting each one fills.
struct RemoteKey {
  const char* key;
  int PluginManager::*setting;
};
// The order decides what a bad value leaves behind, because reading stops there. If
// "Capping_Inter_Day_3" cannot be read, the three settings before it are already written, while
// days 3 to 7 keep their old values.
constexpr RemoteKey kRemoteKeys[] = {
    {"Capping_Inter", &PluginManager::timeShowInter},
    {"Level_Start_ShowInter", &PluginManager::levelStartShowInter},
    {"Capping_Inter_Day_2", &PluginManager::timeShowInterDay2},
    {"Capping_Inter_Day_3", &PluginManager::timeShowInterDay3},
    {"Capping_Inter_Day_4", &PluginManager::timeShowInterDay4},
    {"Capping_Inter_Day_5", &PluginManager::timeShowInterDay5},
    {"Capping_Inter_Day_6", &PluginManager::timeShowInterDay6},
    {"Capping_Inter_Day_7", &PluginManager::timeShowInterDay7},
};

// The re-checks of the active values after a fetch that found none: the delay (real seconds) and
// the label of each.
struct RecheckStep {
  float delay;
  const char* label;
};
// Each delay counts from the round before it: the second look comes 0.5 + 1.5 = 2 s after the
// first count, which is the time its label gives.
constexpr RecheckStep kRechecks[] = {{0.5f, "RemoteConfig count0.5s_"}, {1.5f, "RemoteConfig count2s_"}};

std::string Quoted(std::string_view text) { return engine::TextExcerpt(text, engine::kMaxQuotedServiceText); }

// A remote value as a whole number of a setting: the number truncated toward zero, refused when it
// is not a number or falls outside the setting's range.
int ReadWholeNumber(const engine::RemoteValue& value) {
  // A value of 30.9 becomes 30 and -1.5 becomes -1. A refused value reaches ApplyRemoteValues as
  // an exception, which ends the reading there.
  const double number = std::trunc(value.AsNumber());
  return engine::ConvertNumber(engine::Value(number), engine::TypeOf<int>()).asInt();
}

}  // namespace

engine::Services& NimbralManager::services() { return engine::Services::Of(world()); }

// --- creation and first frame ---

void NimbralManager::OnCreate() {
  // A later instance does not replace the first one.
  if (!ins_) ins_ = this;
  KeepServiceObjectAcrossLoads(*this);
}

void NimbralManager::OnStart() {
  timePlayed = 0;
  isCheck_LogEventTimePlay = true;
  engine::PushMessaging& push = services().push();
  // Both handlers capture `this`, so the tokens are kept for OnDestroy to unsubscribe before the
  // object goes away.
  tokenSubscription_ = push.SubscribeTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
  messageSubscription_ =
      push.SubscribeMessageReceived([this](const engine::PushMessage& message) { OnMessageReceived(message); });
}

void NimbralManager::OnDestroy() {
  // A token of 0 means no subscription, so an instance destroyed before OnStart does not touch the
  // push service.
  if (tokenSubscription_ || messageSubscription_) {
    engine::PushMessaging& push = services().push();
    push.Unsubscribe(tokenSubscription_);
    push.Unsubscribe(messageSubscription_);
    tokenSubscription_ = messageSubscription_ = 0;
  }
  // A second instance must not clear the pointer to the first when it is destroyed.
  if (ins_.get() == this) ins_.reset();
}

// --- start-up routine ---

void NimbralManager::Init() { StartRoutine(ie_Init()); }

// Waits on the same flag twice with opposite meaning: first for the check to clear it, then for
// ApplyRemoteValues to set it again.
engine::Routine NimbralManager::ie_Init() {
  CheckNimBral();
  while (nimbralIniting) co_await engine::NextFrame();
  // The cleared flag says only that the check has ended; nimBralReady_ says whether it succeeded.
  if (!nimBralReady_) {
    Log::Error("Ko khởi tạo đc Nimbral");
    co_return;
  }
  Fetch();
  Log::Info("Khởi tạo thành công");
  while (!nimbralIniting) co_await engine::NextFrame();
}

void NimbralManager::CheckNimBral() {
  try {
    // The queue and the handle are fetched here, on the calling thread, so that the service's
    // callback only has to enqueue and reads nothing from the object or its world.
    engine::MainThreadQueue* mainThread = &services().mainThread();
    engine::ObjectHandle self = handle();
    services().analytics().CheckAndFixDependencies([this, mainThread, self](engine::DependencyStatus status) {
      mainThread->Enqueue(self, [this, status] { OnDependenciesChecked(status); });
    });
  } catch (const std::exception& e) {
    // Without this, a check that could not start would leave ie_Init in its first wait for good.
    nimbralIniting = false;
    Log::Error("Lỗi CheckNimBral:" + Quoted(e.what()));
  }
}

void NimbralManager::OnDependenciesChecked(engine::DependencyStatus status) {
  // Cleared before the status is looked at, so a failed check ends the wait too; ie_Init then
  // finds nimBralReady_ still false and stops.
  nimbralIniting = false;
  if (status != engine::DependencyStatus::Available) {
    Log::Error(fmt::format("Lỗi dependencies của Nimbral: {0}",
                           engine::TypeOf<engine::DependencyStatus>()->EnumName(static_cast<int64_t>(status))));
    return;
  }
  nimBralReady_ = true;
  Log::Warning("Đã khởi tạo đc Nimbral");
  engine::PrimaryAnalytics& analytics = services().analytics();
  analytics.SetAnalyticsCollectionEnabled(isTrackingEnable);
  analytics.SetLogLevel(engine::ServiceLogLevel::Debug);
  // Personalised ads are allowed whenever the manager runs: the game asks no consent of its own.
  analytics.SetUserProperty("allow_personalized_ads", isActiveAndEnabled() ? "YES" : "NO");
}

// --- fetch ---

void NimbralManager::Fetch() {
  fetch([this](bool activeValuesFound) { ApplyRemoteValues(activeValuesFound); });
}

// Asks for a fetch and returns at once. The handler is copied into the queued lambda, so it
// outlives this call and runs on the main thread.
void NimbralManager::fetch(std::function<void(bool)> completionHandler) {
  try {
    services().analytics().SetLogLevel(engine::ServiceLogLevel::Debug);
    engine::RemoteConfig& remote = services().remoteConfig();
    remote.SetSettingsAsync(remote.Settings());
    engine::MainThreadQueue* mainThread = &services().mainThread();
    engine::ObjectHandle self = handle();
    remote.FetchAsync(0, [this, mainThread, self, handler = std::move(completionHandler)](engine::FetchStatus status) {
      mainThread->Enqueue(self, [this, status, handler] { OnFetchCompleted(status, handler); });
    });
  } catch (const std::exception& e) {
    is_remote_config_done = true;
    Log::Info("Lỗi fetch:" + Quoted(e.what()));
  }
}

void NimbralManager::OnFetchCompleted(engine::FetchStatus status, std::function<void(bool)> handler) {
  is_remote_config_done = true;
  if (status != engine::FetchStatus::Success) {
    Log::Error("fetchTask Nimbral Fail");
    is_remote_config_success = false;
    if (handler) handler(false);
    return;
  }
  Log::Warning("fetchTask Nimbral Commplete");
  // Counted before activation is requested, so it tells of values that are already active. A count
  // of 0 may only mean that the activation has yet to finish, hence the re-checks instead of an
  // immediate failure.
  const size_t count = ActiveValueCount();
  Log::Warning(fmt::format("RemoteConfig count0s_{}", count));
  services().remoteConfig().ActivateAsync();
  if (count == 0) {
    Recheck(0, std::move(handler));
    return;
  }
  RefrectProperties();
  if (handler) handler(true);
}

// Looks again at the active values after the round's delay, while the requested activation
// completes; the last round gives up.
void NimbralManager::Recheck(int round, std::function<void(bool)> handler) {
  // `round` indexes kRechecks. Round 0 hands over to round 1; there round + 1 is 2, no longer
  // below the table's size of 2, so the handler gets false. The handler is called once, by
  // whichever round ends the search.
  Timer::Schedule(*this, kRechecks[round].delay, [this, round, handler = std::move(handler)] {
    const size_t count = ActiveValueCount();
    Log::Warning(fmt::format("{}{}", kRechecks[round].label, count));
    if (count > 0) {
      RefrectProperties();
      if (handler) handler(true);
    } else if (round + 1 < static_cast<int>(std::size(kRechecks))) {
      Recheck(round + 1, handler);
    } else {
      Log::Error("fetchTask Nimbral Fail");
      is_remote_config_success = false;
      if (handler) handler(false);
    }
  });
}

// Turning an exception into 0 lets the callers treat a failing service like one without values, so
// OnFetchCompleted goes on to Recheck instead of breaking off.
size_t NimbralManager::ActiveValueCount() {
  try {
    return services().remoteConfig().ActiveValueCount();
  } catch (const std::exception& e) {
    Log::Error("Lỗi RemoteConfig: " + Quoted(e.what()));
    return 0;
  }
}

// Reads no setting: it counts once more and raises the success flag. The values themselves are
// read in ApplyRemoteValues, which the handler calls next.
void NimbralManager::RefrectProperties() {
  const size_t count = ActiveValueCount();
  Log::Warning(fmt::format("StartGetValue  RemoteConfig:{}", count));
  if (count == 0) {
    Log::Error("Lỗi RemoteConfig bị Null");
    return;
  }
  is_remote_config_success = true;
}

// --- the capping settings ---

void NimbralManager::ApplyRemoteValues(bool /*activeValuesFound*/) {
  // Set ahead of the early returns below, so that ie_Init's second wait ends even when the
  // settings object is missing or a key is refused.
  nimbralIniting = true;
  PluginManager* settings = PluginManager::ins();
  if (!settings) {
    Log::Error("[NimbralManager] PluginManager is missing: no remote value is applied");
    return;
  }
  engine::RemoteConfig& remote = services().remoteConfig();
  for (const RemoteKey& k : kRemoteKeys) {
    try {
      // Written straight into the live settings, with no rollback if a later key fails.
      settings->*k.setting = ReadWholeNumber(remote.GetValue(k.key));
    } catch (const std::exception& e) {
      Log::Error(fmt::format("Lỗi RemoteConfig {}: {}", k.key, Quoted(e.what())));
      // Leaves the method, not just the loop, so the interstitial countdown is not restarted after
      // a partial read.
      return;
    }
  }
  // timeStartShowInter is not among the remote keys, so the countdown begins at the plug-in
  // manager's own value. While it is above 0, RequestInterstitial shows no ad.
  if (MaxInstances* ads = MaxInstances::Ins())
    ads->timeShowInterValue = static_cast<float>(settings->timeStartShowInter);
}

// An empty text selects the default, so a valueDefault of true gives true. The type of `value`
// picks the overload, because a non-const reference binds only to a variable of its own type.
void NimbralManager::GetValue_RemoteConfig(const std::string& key, bool valueDefault, bool& value) {
  const engine::RemoteValue v = services().remoteConfig().GetValue(key);
  Log::Warning(fmt::format("RemoteConfig bool: {} = {}", key, Quoted(v.text())));
  value = v.text().empty() ? valueDefault : v.AsBool();
}

void NimbralManager::GetValue_RemoteConfig(const std::string& key, int64_t valueDefault, int64_t& value) {
  const engine::RemoteValue v = services().remoteConfig().GetValue(key);
  Log::Warning(fmt::format("RemoteConfig long: {} = {}", key, Quoted(v.text())));
  value = v.text().empty() ? valueDefault : v.AsLong();
}

void NimbralManager::GetValue_RemoteConfig(const std::string& key, const std::string& valueDefault, std::string& value) {
  const engine::RemoteValue v = services().remoteConfig().GetValue(key);
  Log::Warning(fmt::format("RemoteConfig: {} = {}", key, Quoted(v.text())));
  value = v.text().empty() ? valueDefault : v.text();
}

// --- push messaging ---

void NimbralManager::OnTokenReceived(const std::string& /*token*/) { Log::Info("Received Registration Token"); }

void NimbralManager::OnMessageReceived(const engine::PushMessage& message) {
  // The sender's name comes from outside the game, so it is logged as an excerpt and not at full
  // length.
  Log::Info("Received a new message from: " + Quoted(message.from));
}

// --- registration ---

void NimbralManager::Bind(engine::TypeBuilder<NimbralManager>& t) {
  t.Field("spamInters", &NimbralManager::spamInters);
  t.Field("isTrackingEnable", &NimbralManager::isTrackingEnable);
  t.Field("nimbralIniting", &NimbralManager::nimbralIniting);
  t.Field("is_remote_config_done", &NimbralManager::is_remote_config_done);
  t.Field("is_remote_config_success", &NimbralManager::is_remote_config_success);
  t.Field("_vesionGame", &NimbralManager::_vesionGame);
  t.Field("_showUpdateVersion", &NimbralManager::_showUpdateVersion);
  t.Field("_bundleGame", &NimbralManager::_bundleGame);
  t.Field("_bundleGame_2", &NimbralManager::_bundleGame_2);
  t.Field("_idAOA", &NimbralManager::_idAOA);
  t.Field("isShowInterAOA", &NimbralManager::isShowInterAOA);
  t.Field("isShowNativeAds", &NimbralManager::isShowNativeAds);
  t.Field("timePlayed", &NimbralManager::timePlayed);
  t.Field("isCheck_LogEventTimePlay", &NimbralManager::isCheck_LogEventTimePlay).Private();
  t.Property("nimBralReady", &NimbralManager::nimBralReady);
  t.Method("Init", &NimbralManager::Init);
  BindCatalogue(t);
}

SKATE_REGISTER_TYPE(NimbralManager)

}  // namespace skate
