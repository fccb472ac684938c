#pragma once
// The daily missions: the authored sets and the live state of the current one. Sub-missions are done
// strictly in order, each open only once the one before it is claimed; when all are claimed the set's
// main reward can be claimed, after which the set waits for a rewarded advertisement and then the next
// set begins. A new calendar day also begins the next set, whatever the progress.
//
// The feature starts locked (unless `startLocked` is off) and is unlocked once, for good, by Unlock;
// the flag is kept in the local key-value store. While locked, reports are dropped, claims refused and
// nothing is announced (so nothing is saved), but a new day or a watched advertisement still moves
// the set on in memory.
//
// Every change is announced through OnStateChanged and onStateChanged; the mission storage writes the
// state on each one. Rewards are only logged here: the scene pays them from the claim events.
//
// One instance, kept across scene loads; a later one destroys its own object. The scene creates it
// before the mission storage, which restores its state.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "game/foundation/core/persistent_singleton.h"
#include "game/presentation/missions/daily_mission_data.h"
#include "game/presentation/missions/mission_set_runtime.h"

namespace skate {

class DailyMissionController : public engine::Behaviour, public PersistentSingleton<DailyMissionController> {
  SKATE_TYPE(DailyMissionController, engine::Behaviour)

 public:
  static constexpr const char* SAVE_KEY_UNLOCKED = "DailyMission_Unlocked";

  engine::Ref<DailyMissionData> data;  // the authored sets
  bool startLocked = true;             // nothing works until Unlock has been called once

  // Code events: the state is the controller's own record.
  engine::Callback<std::shared_ptr<MissionSetRuntime>> OnStateChanged;  // every announcement
  engine::Callback<int, const SubMissionRuntime&> OnSubClaimed;         // index, the claimed sub-mission
  engine::Callback<std::shared_ptr<MissionSetRuntime>> OnMainClaimed;
  engine::Callback<int> OnSetAdvanced;                                  // the new set's index
  // Editor-wired events.
  engine::WiredEvent<> onUnlock;            // Unlock, the first time only
  engine::WiredEvent<> onUnlocked;          // after onUnlock, and at the end of the frame an unlocked state was loaded in
  engine::WiredEvent<> onStateChanged;      // every announcement, after OnStateChanged
  engine::WiredEvent<> onSubReadyToClaim;   // a sub-mission completed; also the state replay
  engine::WiredEvent<> onSubClaimed;
  engine::WiredEvent<> onMainReadyToClaim;  // the last sub-mission claimed; also the state replay
  engine::WiredEvent<> onMainClaimed;
  engine::WiredEvent<> onSetAdvanced;
  engine::WiredEvent<> onWaitingForAds;     // the main reward claimed; also the state replay

  const std::shared_ptr<MissionSetRuntime>& State() const { return _state; }
  bool IsLocked() const { return _isLocked; }

  void Unlock();
  void ReportProgress(const std::string& missionId, int amount);
  bool ClaimSub(int subIndex);
  bool ClaimMain();
  void OnAdsWatched();
  void OnNewDay();
  // Adopts a restored state when it fits the mission data, else builds a fresh one; none builds set 0.
  void LoadState(std::shared_ptr<MissionSetRuntime> saved);
  void ForceRebuildState(int setIndex);

  bool IsSubUnlocked(int i) const;
  bool AllSubsClaimed() const;
  bool IsWaitingForAds() const;

  // Debug operations for editor-wired buttons.
  void Test_CompleteNextSub();
  void Test_CompleteAllSubs();
  void Test_ClaimAllSubsAndMain();
  void Test_AdvanceSet();
  void Test_FullReset();
  void Test_Unlock() { Unlock(); }

  static void Bind(engine::TypeBuilder<DailyMissionController>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool HasSets() const;
  int SetCount() const;
  void BuildState(int setIndex);
  void NotifyChanged();
  void FireStateEvents();
  void GrantReward(RewardType type, int coin, int booster);
  void AdvanceSet();
  // Raises a code event to every listener; one listener's failure is logged and does not stop the others.
  template <class Event, class... Args>
  void Announce(const Event& event, const Args&... args);
  static engine::Routine ReplayAtEndOfFrame(engine::Ref<DailyMissionController> controller);

  std::shared_ptr<MissionSetRuntime> _state;
  bool _isLocked = false;
};

}  // namespace skate
