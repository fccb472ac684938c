/*
 * Turns game events into named parameter lists and sends them all through one reporting path. The
 * level and gold methods fill a map, the opening and session methods pass none, and the checkpoint
 * methods look up an event name by index. ReportBoth then checks the build, sends to the first
 * service, sends JSON to the second and logs the line. Bind exposes the event methods to
 * reflection, which is how they can be connected without a direct call.
 */
#include "game/services/analytics_bridge.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/services.h"
#include "game/services/play_time_checkpoints.h"

namespace skate {

using engine::AnalyticsParameter;

engine::Services& AnalyticsBridge::services() { return engine::Services::Of(world()); }

// Either flag alone is enough to stop reporting.
bool AnalyticsBridge::CanSend() {
  engine::BuildFlags& build = services().build();
  return !build.IsDevelopmentBuild() && !build.IsEditor();
}

// Visits the value held by each entry and picks the parameter kind from its type at compile time,
// so {"amount", 50} becomes an integer parameter named amount.
std::vector<AnalyticsParameter> AnalyticsBridge::ToNimbralParams(const AnalyticsMap& data) {
  std::vector<AnalyticsParameter> parameters;
  parameters.reserve(data.size());
  for (const AnalyticsEntry& e : data)
    parameters.push_back(std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The type tests are exact, so a bool cannot slip into the integer branch. The last
          // branch takes whatever type is left, so a new non-text alternative in the entry's value
          // needs a branch of its own.
          if constexpr (std::is_same_v<T, std::monostate>)
            return AnalyticsParameter::Text(e.name, "");
          else if constexpr (std::is_same_v<T, bool>)
            return AnalyticsParameter::Text(e.name, v ? "true" : "false");
          else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
            return AnalyticsParameter::Integer(e.name, v);
          else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            return AnalyticsParameter::Floating(e.name, static_cast<double>(v));
          else
            return AnalyticsParameter::Text(e.name, v);
        },
        e.value));
  return parameters;
}

// A null map and an empty one are treated alike: the first service gets the event without
// parameters, the second gets "{}".
void AnalyticsBridge::ReportBoth(const std::string& eventName, const AnalyticsMap* data) {
  // Checked before anything else, so a blocked build skips the log line as well as both sends.
  if (!CanSend()) return;
  if (data && !data->empty())
    services().analytics().LogEvent(eventName, ToNimbralParams(*data));
  else
    services().analytics().LogEvent(eventName);
  // The JSON is built once and used twice: the second service receives it whole, while the log
  // shows an excerpt of limited length. An event without data logs as "[AnalyticsBridge]
  // first_open: {}".
  const std::string json = AnalyticsJson(data);
  services().secondAnalytics().ReportEvent(eventName, json);
  engine::Log::Info("[AnalyticsBridge] " + eventName + ": " + LoggedPayload(json));
}

void AnalyticsBridge::First_Open() { ReportBoth("first_open", nullptr); }
void AnalyticsBridge::First_Open_Loading() { ReportBoth("first_open_loading", nullptr); }
void AnalyticsBridge::Session_Start() { ReportBoth("session_start", nullptr); }

void AnalyticsBridge::Level_Start(int levelDisplay, int levelDisplayOrigin, int goldRemain) {
  // The map lives on the stack, and ReportBoth reads it through the pointer before returning.
  const AnalyticsMap data = {
      {"level_display", levelDisplay}, {"level_display_origin", levelDisplayOrigin}, {"gold_remain", goldRemain}};
  ReportBoth("level_start", &data);
}

void AnalyticsBridge::Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress) {
  const AnalyticsMap data = {
      {"level_display", levelDisplay}, {"level_display_origin", levelDisplayOrigin}, {"progress", progress}};
  ReportBoth("level_progress", &data);
}

void AnalyticsBridge::Level_Win(const RaceDataCenter::LevelWinData& win) {
  // The keys are the names the services receive, and they can differ from the field names:
  // timePlaySeconds is sent as "timeplay".
  const AnalyticsMap data = {{"level_display", win.levelDisplay},         {"level_display_origin", win.levelDisplayOrigin},
                             {"timeplay", win.timePlaySeconds},           {"ads_reward_total", win.adsRewardTotal},
                             {"booster", win.booster},                    {"gold_remain", win.goldRemain}};
  ReportBoth("level_win", &data);
}

void AnalyticsBridge::Gold_Earn(const std::string& source, int amount, int goldRemain) {
  const AnalyticsMap data = {{"source", source}, {"amount", amount}, {"gold_remain", goldRemain}};
  ReportBoth("gold_earn", &data);
}

void AnalyticsBridge::Gold_Spend(const std::string& item, int amount, int goldRemain) {
  const AnalyticsMap data = {{"item", item}, {"amount", amount}, {"gold_remain", goldRemain}};
  ReportBoth("gold_spend", &data);
}

// The event name itself carries the checkpoint, so no parameters go with it. The three methods
// differ only in the name list they index.
void AnalyticsBridge::Fire_Day0_Checkpoint(int index) {
  if (std::optional<std::string_view> name = CheckpointName(kDay0CheckpointNames, index))
    ReportBoth(std::string(*name), nullptr);
}
void AnalyticsBridge::Fire_Day1_Checkpoint(int index) {
  if (std::optional<std::string_view> name = CheckpointName(kDay1CheckpointNames, index))
    ReportBoth(std::string(*name), nullptr);
}
void AnalyticsBridge::Fire_Day7_Checkpoint(int index) {
  if (std::optional<std::string_view> name = CheckpointName(kDay7CheckpointNames, index))
    ReportBoth(std::string(*name), nullptr);
}

// The strings are separate from the C++ names, so renaming a method or changing its parameters
// means updating its entry here too. Parameter names follow the order of the declaration.
void AnalyticsBridge::Bind(engine::TypeBuilder<AnalyticsBridge>& t) {
  using B = AnalyticsBridge;
  t.Method("First_Open", &B::First_Open);
  t.Method("First_Open_Loading", &B::First_Open_Loading);
  t.Method("Session_Start", &B::Session_Start);
  t.Method("Level_Start", &B::Level_Start, {"levelDisplay", "levelDisplayOrigin", "goldRemain"});
  t.Method("Level_Progress", &B::Level_Progress, {"levelDisplay", "levelDisplayOrigin", "progress"});
  t.Method("Level_Win", &B::Level_Win, {"data"});
  t.Method("Gold_Earn", &B::Gold_Earn, {"source", "amount", "goldRemain"});
  t.Method("Gold_Spend", &B::Gold_Spend, {"item", "amount", "goldRemain"});
  t.Method("Fire_Day0_Checkpoint", &B::Fire_Day0_Checkpoint, {"index"});
  t.Method("Fire_Day1_Checkpoint", &B::Fire_Day1_Checkpoint, {"index"});
  t.Method("Fire_Day7_Checkpoint", &B::Fire_Day7_Checkpoint, {"index"});
}

SKATE_REGISTER_TYPE(AnalyticsBridge)

}  // namespace skate
