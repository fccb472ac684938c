#pragma once
// Reports each game-progress event to both analytics services at once: to the primary service as
// the event with typed parameters, to the second service as the same event name with its
// parameters as one JSON object, and logs "[AnalyticsBridge] <event>: <JSON>". The race data
// center's onAnalytics_ events match its methods one for one; the scene connects them (no code
// calls the bridge). In a development build or the editor it sends and logs nothing.
//
// It holds no state and catches nothing: the services do not throw into it.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/services/primary_analytics.h"
#include "game/race/race_data_center.h"
#include "game/services/analytics_payload.h"

namespace engine {
class Services;
}

namespace skate {

class AnalyticsBridge : public engine::Behaviour {
  SKATE_TYPE(AnalyticsBridge, engine::Behaviour)

 public:
  void First_Open();
  void First_Open_Loading();
  void Session_Start();
  void Level_Start(int levelDisplay, int levelDisplayOrigin, int goldRemain);
  void Level_Progress(int levelDisplay, int levelDisplayOrigin, int progress);
  void Level_Win(const RaceDataCenter::LevelWinData& data);
  void Gold_Earn(const std::string& source, int amount, int goldRemain);
  void Gold_Spend(const std::string& item, int amount, int goldRemain);
  // The play-time checkpoint of that index; an index outside the day's list sends nothing.
  void Fire_Day0_Checkpoint(int index);
  void Fire_Day1_Checkpoint(int index);
  void Fire_Day7_Checkpoint(int index);

  // The primary service's parameters of a map, in its order: an absent value as empty text,
  // integers as 64-bit integers, float and double as double, bool as "true" or "false", texts as
  // they are.
  static std::vector<engine::AnalyticsParameter> ToNimbralParams(const AnalyticsMap& data);

  static void Bind(engine::TypeBuilder<AnalyticsBridge>& t);

 private:
  bool CanSend();
  void ReportBoth(const std::string& eventName, const AnalyticsMap* data);
  engine::Services& services();
};

}  // namespace skate
