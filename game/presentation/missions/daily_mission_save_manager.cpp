/*
 * Carries the mission state between the controller and the key-value store. Startup runs in a
 * fixed order: subscribe, check the version, load, then compare dates, each step relying on what
 * the earlier ones left. After that OnStateChanged is the only regular writer of the state.
 * Storage errors are caught in OnCreate, OnStateChanged and FullReset, while the helpers let them
 * through.
 */
#include "game/presentation/missions/daily_mission_save_manager.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/clock.h"
#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/local_storage.h"
#include "engine/storage/storage_error.h"
#include "game/presentation/missions/mission_state_json.h"

namespace skate {
namespace {

using engine::Log;
using engine::LocalStorage;

// A stored date is outside input: at most this much of it reaches the log.
constexpr size_t kMaxQuotedDate = 32;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void DailyMissionSaveManager::OnCreate() {
  if (!ClaimInstance(*this)) return;
  if (!controller) controller = DailyMissionController::Instance();
  if (!controller) {
    Log::Error("[MissionSave] No DailyMissionController exists: the daily missions are neither restored nor saved.",
               this);
    return;
  }
  // Subscribed before loading so that a set advanced by CheckNewDay below is written as well.
  controller->OnStateChanged.Subscribe(this, &DailyMissionSaveManager::OnStateChanged);
  subscribed_ = true;
  try {
    // The version goes first so that Load does not read text of another version. The date goes
    // last because advancing counts from the loaded set index. A storage error skips the steps
    // that remain.
    CheckVersion();
    Load();
    CheckNewDay();
  } catch (const engine::StorageError& e) {
    Log::Error(fmt::format("[MissionSave] The mission storage failed: {}", e.what()), this);
  }
}

void DailyMissionSaveManager::OnDestroy() {
  // `subscribed_` keeps a duplicate, or an instance that found no controller, from removing a
  // subscription it never made.
  if (subscribed_ && controller) controller->OnStateChanged.Unsubscribe(this, &DailyMissionSaveManager::OnStateChanged);
  subscribed_ = false;
  ReleaseInstance(*this);
}

void DailyMissionSaveManager::CheckVersion() {
  std::optional<int> stored = LocalStorage::Store().FindInt(KEY_VERSION);
  // A missing version counts as the current one, so a state stored without it is kept and the key
  // is added. Stored 1 against saveVersion 2 deletes the data.
  int v = stored.value_or(saveVersion);
  if (v == saveVersion) {
    if (!stored) {
      LocalStorage::SetInt(KEY_VERSION, saveVersion);
      LocalStorage::Flush();
    }
    Log::Info(fmt::format("[MissionSave] Version hợp lệ ({0}).", saveVersion), this);
    return;
  }
  Log::Info(fmt::format("[MissionSave] Version thay đổi ({0}→{1}) → xóa save cũ.", v, saveVersion), this);
  // The date goes too, so CheckNewDay then takes its first-run path and does not advance past the
  // fresh set 0. The version is written afterwards because this call removes its key.
  DeleteSaveData();
  LocalStorage::SetInt(KEY_VERSION, saveVersion);
  LocalStorage::Flush();
}

void DailyMissionSaveManager::Load() {
  std::string text = LocalStorage::GetString(KEY_STATE);
  if (text.empty()) {
    Log::Info("[MissionSave] Không có save → dùng state mặc định set[0].", this);
    controller->LoadState(nullptr);
    return;
  }
  try {
    auto saved = std::make_shared<MissionSetRuntime>(MissionStateJson::Read(text));
    // Copied out first because the move below empties `saved`. The log therefore shows the stored
    // values, even if LoadState rebuilt the set.
    int setIndex = saved->setIndex;
    bool waiting = saved->waitingForAds;
    controller->LoadState(std::move(saved));
    Log::Info(fmt::format("[MissionSave] Loaded. Set={0} waitingAds={1}", setIndex, TrueFalse(waiting)), this);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[MissionSave] Load lỗi: {} → reset.", e.what()), this);
    DeleteSaveData();
    controller->LoadState(nullptr);
  }
}

void DailyMissionSaveManager::CheckNewDay() {
  std::string today = engine::Clock::Now().Format(kDateFormat);
  std::string last = LocalStorage::GetString(KEY_LAST_DATE);
  if (last.empty()) {
    LocalStorage::SetString(KEY_LAST_DATE, today);
    LocalStorage::Flush();
    Log::Info("[MissionSave] First run. Date=" + today, this);
    return;
  }
  // Any difference counts: a week away or a clock set back both advance by exactly one set. The
  // check runs only at start.
  if (last != today) {
    Log::Info("[MissionSave] Sang ngày mới! " + engine::TextExcerpt(last, kMaxQuotedDate) + " → " + today, this);
    // The date is stored before the set advances, so a failed write throws past OnNewDay instead
    // of advancing.
    LocalStorage::SetString(KEY_LAST_DATE, today);
    LocalStorage::Flush();
    controller->OnNewDay();
    return;
  }
  Log::Info("[MissionSave] Cùng ngày (" + today + "). Giữ nguyên tiến độ.", this);
}

void DailyMissionSaveManager::OnStateChanged(std::shared_ptr<MissionSetRuntime> state) {
  if (!state) return;
  try {
    LocalStorage::SetString(KEY_STATE, MissionStateJson::Write(*state));
    LocalStorage::Flush();
  } catch (const engine::StorageError& e) {
    // The state stays in memory, and since each write holds the whole state, the next successful
    // one makes up for this failure.
    Log::Error(fmt::format("[MissionSave] The mission state could not be saved: {}", e.what()), this);
    return;
  }
  Log::Info(fmt::format("[MissionSave] Saved. Set={0} waitingAds={1}", state->setIndex, TrueFalse(state->waitingForAds)),
            this);
}

void DailyMissionSaveManager::DeleteSaveData() {
  LocalStorage::Delete(KEY_STATE);
  LocalStorage::Delete(KEY_LAST_DATE);
  LocalStorage::Delete(KEY_VERSION);
  LocalStorage::Flush();
  Log::Info("[MissionSave] Đã xóa save data.", this);
}

void DailyMissionSaveManager::FullReset() {
  try {
    DeleteSaveData();
  } catch (const engine::StorageError& e) {
    Log::Error(fmt::format("[MissionSave] The mission storage failed: {}", e.what()), this);
  }
  // Comes after the deletion, because the rebuild announces the new state and OnStateChanged
  // writes it; deleting later would remove it again. It runs even if the storage failed.
  if (controller) controller->ForceRebuildState(0);
  Log::Info("[MissionSave] Full reset xong.", this);
}

void DailyMissionSaveManager::Bind(engine::TypeBuilder<DailyMissionSaveManager>& t) {
  t.Field("saveVersion", &DailyMissionSaveManager::saveVersion);
  t.Field("controller", &DailyMissionSaveManager::controller);
  t.Method("DeleteSaveData", &DailyMissionSaveManager::DeleteSaveData);
  t.Method("FullReset", &DailyMissionSaveManager::FullReset);
}

SKATE_REGISTER_TYPE(DailyMissionSaveManager)

}  // namespace skate
