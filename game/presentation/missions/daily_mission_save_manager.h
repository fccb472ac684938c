#pragma once
// Keeps the daily-mission state in the local key-value store, apart from the saved game. At start it
// drops stored mission data of another data version, restores the stored state into the controller
// and, when the date has changed since the last start, moves the controller to the next set. While
// the game runs it writes the whole state as one compact JSON text on every change the controller
// announces (the controller is silent while the feature is locked), flushing the store at once.
//
// The stored state is outside input: it is read by MissionStateJson and checked by the controller's
// LoadState; text that cannot be read is logged, its keys are deleted and set 0 begins.
//
// One instance, kept across scene loads; a later one destroys its own object. It needs the
// controller when it is created (the scene creates the controller first); without one it logs an
// error and does nothing.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"
#include "game/presentation/missions/daily_mission_controller.h"

namespace skate {

class DailyMissionSaveManager : public engine::Behaviour, public PersistentSingleton<DailyMissionSaveManager> {
  SKATE_TYPE(DailyMissionSaveManager, engine::Behaviour)

 public:
  static constexpr const char* KEY_STATE = "DailyMission_State";
  static constexpr const char* KEY_LAST_DATE = "DailyMission_LastDate";
  static constexpr const char* KEY_VERSION = "DailyMission_Version";
  static constexpr const char* kDateFormat = "yyyy-MM-dd";  // local date

  int saveVersion = 1;  // raised by the authors whenever the mission data changes
  engine::Ref<DailyMissionController> controller;  // the controller's instance when empty

  // Deletes the state, the date and the version (the unlock flag stays).
  void DeleteSaveData();
  // DeleteSaveData, then set 0 built afresh (and written again when the feature is unlocked).
  void FullReset();

  static void Bind(engine::TypeBuilder<DailyMissionSaveManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CheckVersion();
  void Load();
  void CheckNewDay();
  void OnStateChanged(std::shared_ptr<MissionSetRuntime> state);

  bool subscribed_ = false;
};

}  // namespace skate
