/*
 * Moves one set of sub-missions through a cycle held in `_state`: progress completes a
 * sub-mission, claiming it opens the next, claiming the main reward sets waitingForAds, and an
 * advertisement or a new day swaps in a fresh record for the following set. Each step changes the
 * record first and raises its events afterwards, so a listener that calls back in meets the new
 * flags. Listeners may also replace `_state`, so reports and claims hold their own shared_ptr
 * meanwhile. OnCreate has to run before LoadState, which reads the lock flag to decide on a
 * replay.
 */
#include "game/presentation/missions/daily_mission_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/local_storage.h"
#include "game/presentation/visibility/coroutine_runner.h"

namespace skate {
namespace {

using engine::Log;

// Ids, names and texts in log lines come from authored data or the stored state: quoted in part.
constexpr size_t kMaxQuoted = 64;
std::string Quoted(std::string_view text) { return engine::TextExcerpt(text, kMaxQuoted); }

std::string JoinedIds(const MissionSetRuntime& state) {
  std::string out;
  for (const SubMissionRuntime& s : state.subs) {
    if (!out.empty()) out += ", ";
    out += Quoted(s.missionId);
  }
  return out;
}

// The count after a report, within the range of an int whatever the amount.
int AddedProgress(int current, int amount, int target) {
  // The sum is taken in 64 bits because an int sum could overflow, which is undefined. With
  // current 4, amount 3 and target 5 the sum 7 is cut to 5; a negative amount lowers the count.
  int64_t next = std::min<int64_t>(static_cast<int64_t>(current) + amount, target);
  // Only the lower end needs a bound here, since the min above already keeps the value at or below
  // an int.
  return static_cast<int>(std::max<int64_t>(next, std::numeric_limits<int>::min()));
}

}  // namespace

// This template can be defined outside the header because it is private and its calls are all in
// this source file.
template <class Event, class... Args>
void DailyMissionController::Announce(const Event& event, const Args&... args) {
  event.RaiseEach(
      [this](const std::exception& e) {
        Log::Error(fmt::format("[DailyMission] A listener failed: {}", Quoted(e.what())), this);
      },
      args...);
}

// --- lifecycle ---

void DailyMissionController::OnCreate() {
  // A duplicate stops here, before it reads the flag or reports missing data.
  if (!ClaimInstance(*this)) return;
  if (!HasSets()) {
    Log::Error("[DailyMission] DailyMissionData chưa assign hoặc rỗng!", this);
    return;
  }
  int stored = 0;
  try {
    // If the read throws, `stored` keeps its 0, so a failed read counts as "not unlocked yet".
    stored = engine::LocalStorage::GetInt(SAVE_KEY_UNLOCKED, 0);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DailyMission] The unlock flag could not be read: {}", e.what()), this);
  }
  // With startLocked off the feature is open whatever is stored. With it on, a stored 1 opens it
  // and any other value leaves it locked.
  _isLocked = startLocked && stored != 1;
}

void DailyMissionController::OnDestroy() { ReleaseInstance(*this); }

bool DailyMissionController::HasSets() const { return data && !data->missionSets.empty(); }
int DailyMissionController::SetCount() const { return HasSets() ? static_cast<int>(data->missionSets.size()) : 0; }

// --- announcements ---

void DailyMissionController::NotifyChanged() {
  if (_isLocked) return;
  // Code listeners, the mission storage and the screen among them, are called before the scene's
  // wired reactions.
  Announce(OnStateChanged, _state);
  onStateChanged.Invoke();
}

void DailyMissionController::FireStateEvents() {
  if (!_state) return;
  // At most one event is raised, and the order of the tests matters: after ClaimMain the
  // sub-missions are all still claimed, so testing AllSubsClaimed first would offer a main reward
  // that has already been taken.
  if (_state->waitingForAds) {
    onWaitingForAds.Invoke();
  } else if (_state->AllSubsClaimed()) {
    onMainReadyToClaim.Invoke();
  } else if (std::any_of(_state->subs.begin(), _state->subs.end(),
                         [](const SubMissionRuntime& s) { return s.isCompleted && !s.isClaimed; })) {
    onSubReadyToClaim.Invoke();
  }
}

engine::Routine DailyMissionController::ReplayAtEndOfFrame(engine::Ref<DailyMissionController> controller) {
  // Waiting lets objects that subscribe later in the same frame hear the replay. The routine is
  // static and holds a Ref, resolved only after the wait, so a controller that is gone by then
  // simply ends it.
  co_await engine::EndOfFrame();
  DailyMissionController* self = controller.get();
  if (!self) co_return;
  self->onUnlocked.Invoke();
  self->NotifyChanged();
  self->FireStateEvents();
}

// --- the lock ---

void DailyMissionController::Unlock() {
  if (!_isLocked) {
    Log::Info("[DailyMission] Đã unlock rồi.", this);
    return;
  }
  // Must be cleared before the events below, because NotifyChanged returns early while locked.
  // That call also gives the mission storage its first chance to write a state that moved on in
  // memory during the lock.
  _isLocked = false;
  try {
    engine::LocalStorage::SetInt(SAVE_KEY_UNLOCKED, 1);
    engine::LocalStorage::Flush();
  } catch (const std::exception& e) {
    // Unlocked for this run all the same; the next start asks again.
    Log::Error(fmt::format("[DailyMission] The unlock flag could not be stored: {}", e.what()), this);
  }
  Log::Info("[DailyMission] ✓ Unlocked!", this);
  onUnlock.Invoke();
  onUnlocked.Invoke();
  NotifyChanged();
  FireStateEvents();
}

// --- building and restoring ---

void DailyMissionController::BuildState(int setIndex) {
  // The index is used unchecked, so callers pass one within 0 to SetCount() - 1. Targets and
  // rewards are copied into the record, and later claims pay from that copy rather than from the
  // authored data.
  const MissionSetDef& def = data->missionSets[static_cast<size_t>(setIndex)];
  auto state = std::make_shared<MissionSetRuntime>();
  state->setIndex = setIndex;
  state->mainRewardType = def.mainReward.rewardType;
  state->mainRewardCoin = def.mainReward.coinAmount;
  state->mainRewardBooster = def.mainReward.boosterAmount;
  state->subs.reserve(def.subMissions.size());
  for (const SubMissionDef& d : def.subMissions) {
    SubMissionRuntime sub;
    sub.missionId = d.missionId;
    sub.description = d.description;
    sub.targetCount = d.targetCount;
    sub.rewardType = d.reward.rewardType;
    sub.rewardCoin = d.reward.coinAmount;
    sub.rewardBooster = d.reward.boosterAmount;
    state->subs.push_back(std::move(sub));
  }
  // Assigned only once complete, so an exception while building leaves the old state in place.
  // Code still holding the old record keeps it alive. Nothing is announced here; that is left to
  // the callers.
  _state = std::move(state);
}

void DailyMissionController::LoadState(std::shared_ptr<MissionSetRuntime> saved) {
  if (!HasSets()) return;
  if (!saved) {
    BuildState(0);
  } else if (saved->setIndex < 0 || saved->setIndex >= SetCount()) {
    Log::Warning("[DailyMission] setIndex vượt quá missionSets → reset 0.", this);
    BuildState(0);
  } else {
    // Only the set index and the number of sub-missions are compared. A saved state that passes
    // keeps its own ids, targets and rewards, even where the authored ones now differ.
    size_t authored = data->missionSets[static_cast<size_t>(saved->setIndex)].subMissions.size();
    if (saved->subs.size() != authored) {
      Log::Warning(fmt::format("[DailyMission] The saved set [{}] has {} sub-missions but the mission data has {} → "
                               "reset.",
                               saved->setIndex, saved->subs.size(), authored),
                   this);
      // Rebuilding the same set loses its progress but keeps the player's place in the rotation.
      BuildState(saved->setIndex);
    } else {
      _state = std::move(saved);
    }
  }
  // While locked the replay is skipped; Unlock raises the same events when it is called.
  if (_isLocked) return;
  if (CoroutineRunner* host = CoroutineRunner::Instance()) host->Run(ReplayAtEndOfFrame(this));
}

void DailyMissionController::ForceRebuildState(int setIndex) {
  if (!HasSets()) return;
  if (setIndex < 0 || setIndex >= SetCount()) {
    Log::Warning("[DailyMission] setIndex vượt quá missionSets → reset 0.", this);
    setIndex = 0;
  }
  BuildState(setIndex);
  // Does nothing while locked, so a set rebuilt then stays in memory without being written.
  NotifyChanged();
}

// --- progress and claims ---

void DailyMissionController::ReportProgress(const std::string& missionId, int amount) {
  if (_isLocked) {
    Log::Info("[DailyMission] '" + Quoted(missionId) + "': bị LOCK, bỏ qua.", this);
    return;
  }
  if (!_state) {
    Log::Warning("[DailyMission] _state NULL", this);
    return;
  }
  std::shared_ptr<MissionSetRuntime> state = _state;  // kept alive through the listeners below
  if (state->waitingForAds) {
    Log::Warning("[DailyMission] waitingForAds=true", this);
    return;
  }
  // The first match wins, so ids must be unique within a set: a second sub-mission with the same
  // id would receive no progress.
  auto found = std::find_if(state->subs.begin(), state->subs.end(),
                            [&](const SubMissionRuntime& s) { return s.missionId == missionId; });
  if (found == state->subs.end()) {
    Log::Warning("[DailyMission] missionId '" + Quoted(missionId) + "' không tìm thấy. IDs: [" + JoinedIds(*state) + "]",
                 this);
    return;
  }
  int i = static_cast<int>(found - state->subs.begin());
  SubMissionRuntime& sub = *found;
  if (sub.isCompleted) {
    Log::Warning(fmt::format("[DailyMission] Sub[{0}] đã completed", i), this);
    return;
  }
  // ClaimSub claims only completed sub-missions, so this catches a restored record that is marked
  // claimed but not completed.
  if (sub.isClaimed) {
    Log::Warning(fmt::format("[DailyMission] Sub[{0}] đã claimed", i), this);
    return;
  }
  if (!IsSubUnlocked(i)) {
    Log::Warning(fmt::format("[DailyMission] Sub[{0}] LOCKED", i), this);
    return;
  }
  // The count is capped at the target, so a surplus is dropped and not carried over to the next
  // sub-mission.
  sub.currentCount = AddedProgress(sub.currentCount, amount, sub.targetCount);
  Log::Info(fmt::format("[DailyMission] Sub[{0}] '{1}': {2}/{3}", i, Quoted(sub.missionId), sub.currentCount,
                        sub.targetCount),
            this);
  if (sub.currentCount >= sub.targetCount) {
    // Set before the event, so a handler that calls ClaimSub straight away succeeds.
    sub.isCompleted = true;
    Log::Info("[DailyMission] COMPLETED!", this);
    onSubReadyToClaim.Invoke();
  }
  // Runs even when the amount left the count unchanged, so each accepted report causes a write.
  NotifyChanged();
}

bool DailyMissionController::ClaimSub(int subIndex) {
  if (_isLocked || !_state || subIndex < 0 || subIndex >= static_cast<int>(_state->subs.size())) return false;
  // Keeps `sub` valid below: a listener may advance or rebuild the set, which drops the
  // controller's own pointer to this record.
  std::shared_ptr<MissionSetRuntime> state = _state;
  SubMissionRuntime& sub = state->subs[static_cast<size_t>(subIndex)];
  if (!sub.isCompleted) {
    Log::Warning(fmt::format("[DailyMission] Sub[{0}] chưa completed.", subIndex), this);
    return false;
  }
  if (sub.isClaimed) {
    Log::Warning(fmt::format("[DailyMission] Sub[{0}] đã claimed.", subIndex), this);
    return false;
  }
  // Marked before any event is raised, so a listener that claims the same index again is refused
  // and the reward is announced once.
  sub.isClaimed = true;
  GrantReward(sub.rewardType, sub.rewardCoin, sub.rewardBooster);
  Announce(OnSubClaimed, subIndex, sub);
  onSubClaimed.Invoke();
  // Tests the held record, not `_state`, so the answer concerns the set this claim belongs to.
  if (state->AllSubsClaimed()) onMainReadyToClaim.Invoke();
  NotifyChanged();
  return true;
}

bool DailyMissionController::ClaimMain() {
  if (_isLocked || !_state || _state->mainClaimed) return false;
  std::shared_ptr<MissionSetRuntime> state = _state;
  if (!state->AllSubsClaimed()) {
    Log::Warning("[DailyMission] Chưa đủ sub claimed.", this);
    return false;
  }
  // Both flags are set before the events: mainClaimed refuses a repeated claim, and waitingForAds
  // makes ReportProgress turn reports away until the next set.
  state->mainClaimed = true;
  state->waitingForAds = true;
  GrantReward(state->mainRewardType, state->mainRewardCoin, state->mainRewardBooster);
  // Has to come before NotifyChanged: the mission screen sets its pending flag in this event and
  // relies on it to skip the redraw that NotifyChanged would trigger.
  Announce(OnMainClaimed, state);
  onMainClaimed.Invoke();
  onWaitingForAds.Invoke();
  NotifyChanged();
  return true;
}

void DailyMissionController::GrantReward(RewardType type, int coin, int booster) {
  if (type == RewardType::Booster)
    Log::Info(fmt::format("[DailyMission] GRANT +{0} boosters", booster), this);
  else
    Log::Info(fmt::format("[DailyMission] GRANT +{0} coins", coin), this);
}

// --- moving on ---

void DailyMissionController::OnAdsWatched() {
  if (!HasSets()) return;
  // The lock is not consulted here. Outside the waiting phase the call changes nothing, so the set
  // cannot be skipped this way.
  if (_state && _state->waitingForAds)
    AdvanceSet();
  else
    Log::Warning("[DailyMission] Không ở trạng thái chờ ads.", this);
}

void DailyMissionController::OnNewDay() {
  if (!HasSets()) return;
  Log::Info("[DailyMission] New day → Advance set.", this);
  // Needs no claim or advertisement first; rewards still unclaimed in the old set are dropped with
  // its record.
  AdvanceSet();
}

void DailyMissionController::AdvanceSet() {
  int n = SetCount();
  // Without a state yet (none was loaded) the next set is the first.
  int current = _state ? _state->setIndex : -1;
  // The callers check HasSets first, since n == 0 would divide by zero. With three sets, current 0
  // gives 1, current 2 wraps to 0, and -1 (no state) gives 0.
  int next = n == 1 ? 0 : (current + 1) % n;
  BuildState(next);
  // Raised before NotifyChanged so that the mission screen clears its pending flag in time for the
  // redraw. This event and the wired one below do not depend on the lock.
  Announce(OnSetAdvanced, next);
  onSetAdvanced.Invoke();
  NotifyChanged();
  Log::Info(fmt::format("[DailyMission] → Set [{0}] '{1}'", next,
                        Quoted(data->missionSets[static_cast<size_t>(next)].setName)),
            this);
}

// --- queries ---

bool DailyMissionController::IsSubUnlocked(int i) const {
  // The first sub-mission is open as soon as a state exists. A later one needs its predecessor
  // claimed, not merely completed: index 2 opens when index 1 is claimed.
  if (!_state || i < 0) return false;
  if (i == 0) return true;
  size_t before = static_cast<size_t>(i) - 1;
  return before < _state->subs.size() && _state->subs[before].isClaimed;
}

bool DailyMissionController::AllSubsClaimed() const { return _state && _state->AllSubsClaimed(); }
bool DailyMissionController::IsWaitingForAds() const { return _state && _state->waitingForAds; }

// --- debug ---

void DailyMissionController::Test_CompleteNextSub() {
  if (_isLocked || !_state) return;
  for (SubMissionRuntime& sub : _state->subs) {
    // Picks the first sub-mission not yet done, without asking IsSubUnlocked, so it may run ahead
    // of the claims.
    if (sub.isCompleted || sub.isClaimed) continue;
    sub.currentCount = sub.targetCount;
    sub.isCompleted = true;
    onSubReadyToClaim.Invoke();
    NotifyChanged();
    // Must leave the loop here: a listener may have replaced `_state`, and with it the list being
    // walked.
    return;
  }
}

void DailyMissionController::Test_CompleteAllSubs() {
  if (_isLocked || !_state) return;
  for (SubMissionRuntime& sub : _state->subs) {
    sub.currentCount = sub.targetCount;
    sub.isCompleted = true;
  }
  // Raised once for the whole batch, not once for each sub-mission.
  onSubReadyToClaim.Invoke();
  NotifyChanged();
}

void DailyMissionController::Test_ClaimAllSubsAndMain() {
  Test_CompleteAllSubs();
  // `_state` is read again on each pass because a listener of ClaimSub may swap it. Going through
  // ClaimSub and ClaimMain raises the same claim events as normal play, and both refuse what is
  // already claimed.
  for (int i = 0; _state && i < static_cast<int>(_state->subs.size()); ++i) ClaimSub(i);
  ClaimMain();
}

void DailyMissionController::Test_AdvanceSet() {
  if (!_state) return;
  // OnAdsWatched refuses to advance unless this flag is set.
  _state->waitingForAds = true;
  OnAdsWatched();
}

void DailyMissionController::Test_FullReset() {
  try {
    engine::LocalStorage::Delete(SAVE_KEY_UNLOCKED);
    engine::LocalStorage::Flush();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DailyMission] The unlock flag could not be deleted: {}", e.what()), this);
  }
  // Matches what OnCreate computes when no flag is stored, and applies even if the deletion above
  // failed.
  _isLocked = startLocked;
  if (HasSets()) BuildState(0);
}

void DailyMissionController::Bind(engine::TypeBuilder<DailyMissionController>& t) {
  // The strings are the reflected names and are separate from the C++ identifiers, so renaming a
  // member leaves its reflected name unchanged until the string is edited too.
  t.Field("data", &DailyMissionController::data);
  t.Field("startLocked", &DailyMissionController::startLocked);
  t.Field("_state", &DailyMissionController::_state).Private();
  t.Field("_isLocked", &DailyMissionController::_isLocked).Private();
  t.Event("OnStateChanged", &DailyMissionController::OnStateChanged);
  t.Event("OnSubClaimed", &DailyMissionController::OnSubClaimed);
  t.Event("OnMainClaimed", &DailyMissionController::OnMainClaimed);
  t.Event("OnSetAdvanced", &DailyMissionController::OnSetAdvanced);
  t.Field("onUnlock", &DailyMissionController::onUnlock);
  t.Field("onUnlocked", &DailyMissionController::onUnlocked);
  t.Field("onStateChanged", &DailyMissionController::onStateChanged);
  t.Field("onSubReadyToClaim", &DailyMissionController::onSubReadyToClaim);
  t.Field("onSubClaimed", &DailyMissionController::onSubClaimed);
  t.Field("onMainReadyToClaim", &DailyMissionController::onMainReadyToClaim);
  t.Field("onMainClaimed", &DailyMissionController::onMainClaimed);
  t.Field("onSetAdvanced", &DailyMissionController::onSetAdvanced);
  t.Field("onWaitingForAds", &DailyMissionController::onWaitingForAds);
  t.Property("State", &DailyMissionController::State);
  t.Property("IsLocked", &DailyMissionController::IsLocked);
  t.Method("Unlock", &DailyMissionController::Unlock);
  t.Method("ReportProgress", &DailyMissionController::ReportProgress, {"missionId", "amount"});
  t.Method("ClaimSub", &DailyMissionController::ClaimSub, {"subIndex"});
  t.Method("ClaimMain", &DailyMissionController::ClaimMain);
  t.Method("OnAdsWatched", &DailyMissionController::OnAdsWatched);
  t.Method("OnNewDay", &DailyMissionController::OnNewDay);
  t.Method("LoadState", &DailyMissionController::LoadState, {"saved"});
  t.Method("ForceRebuildState", &DailyMissionController::ForceRebuildState, {"setIndex"});
  t.Method("IsSubUnlocked", &DailyMissionController::IsSubUnlocked, {"i"});
  t.Method("AllSubsClaimed", &DailyMissionController::AllSubsClaimed);
  t.Method("IsWaitingForAds", &DailyMissionController::IsWaitingForAds);
  t.Method("Test_CompleteNextSub", &DailyMissionController::Test_CompleteNextSub);
  t.Method("Test_CompleteAllSubs", &DailyMissionController::Test_CompleteAllSubs);
  t.Method("Test_ClaimAllSubsAndMain", &DailyMissionController::Test_ClaimAllSubsAndMain);
  t.Method("Test_AdvanceSet", &DailyMissionController::Test_AdvanceSet);
  t.Method("Test_FullReset", &DailyMissionController::Test_FullReset);
  t.Method("Test_Unlock", &DailyMissionController::Test_Unlock);
}

SKATE_REGISTER_TYPE(DailyMissionController)

}  // namespace skate
