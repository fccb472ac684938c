// The race data center's start-up: private copies at creation, the two load roads of the first
// frame, the start-up routine one frame later, and the background and return handler.

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/race/race_data_center.h"

namespace skate {
namespace {

using engine::Log;

// Brings a saved index into a list of `count` elements; a list with none leaves it as it is.
void ClampIndex(int& index, size_t count, const char* field, const char* what) {
  if (count == 0) return;
  constexpr size_t kMaxCount = static_cast<size_t>(std::numeric_limits<int>::max());
  const int last = static_cast<int>(std::min(count, kMaxCount)) - 1;
  const int clamped = std::clamp(index, 0, last);
  if (clamped == index) return;
  Log::Warning(fmt::format("[RaceDataCenter] {} {} lies outside the {} {}; clamped to {}.", field, index, count, what,
                           clamped));
  index = clamped;
}

}  // namespace

void RaceDataCenter::OnCreate() {
  // Everything from here on changes the copies, so that the shared assets stay as authored.
  for (auto& board : boards)
    if (board) board = &world().InstantiateAsset(*board);
  for (auto& charactor : charactors)
    if (charactor) charactor = &world().InstantiateAsset(*charactor);
  StartRoutine(InitAfterStart());
}

void RaceDataCenter::OnStart() {
  firstFrame_ = engine::Time::frameCount();
  DataCenter::OnStart();
}

void RaceDataCenter::OnLoaded() { RunLoadRoad(true); }

void RaceDataCenter::OnLoadFailed() { RunLoadRoad(false); }

void RaceDataCenter::RunLoadRoad(bool loaded) {
  // Without a saved game the days calculation runs here, so that a first open is announced before
  // any push.
  if (loaded)
    CheckDailyUpdate();
  else
    CalculateDaysPlayed();
  StartRoutine(WaitAndUpdateInterCapping());
  SelectCurrentFromIndexes();
  OnBoardChanged();
  OnCharactorChanged();
  OnCoinChanged();
  OnBonusCoinChanged();
  finishGame();
  OnSettingsChanged();
  onOnOffMusicChanged();
  onOnOffSoundChanged();
  onOnOffHapticChanged();
  OnLevelChanged();
  OnNitroDataChanged();
  if (loaded) CheckAndNotifyUpgradeAvailable();
}

void RaceDataCenter::SelectCurrentFromIndexes() {
  // The indexes come from the saved game, which may have been edited or written by a build with
  // longer lists.
  ClampIndex(board_index, boards.size(), "board_index", "boards");
  ClampIndex(last_board_unlock_index, boards.size(), "last_board_unlock_index", "boards");
  ClampIndex(charactor_index, charactors.size(), "charactor_index", "characters");
  if (boards.empty()) {
    Log::Error("[RaceDataCenter] The board list is empty: there is no current board.");
    current_board = nullptr;
  } else {
    current_board = boards[static_cast<size_t>(board_index)];
  }
  if (charactors.empty()) {
    Log::Error("[RaceDataCenter] The character list is empty: there is no current character.");
    current_charactor = nullptr;
  } else {
    current_charactor = charactors[static_cast<size_t>(charactor_index)];
  }
}

engine::Routine RaceDataCenter::InitAfterStart() {
  co_await engine::NextFrame();
  // The world runs a new behaviour's first frame and the routines waiting since its creation in one
  // step; the start-up belongs to the step after the load.
  if (firstFrame_ == engine::Time::frameCount()) co_await engine::NextFrame();
  CalculateDaysPlayed();
  StartRoutine(WaitAndUpdateInterCapping());
  CheckAndFireSessionStart();
  UpdateBoardsContactList();
  UpdateCharactorsContactList();
  InitLevelDropdown();
  CheckAndNotifyUpgradeAvailable();
}

void RaceDataCenter::OnApplicationPause(bool paused) {
  DataCenter::OnApplicationPause(paused);
  if (paused) return;
  CheckDailyUpdate();
  CheckAndFireSessionStart();
}

}  // namespace skate
