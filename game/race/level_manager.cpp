/*
 * Turns a requested level index into one chosen level and announces it a frame later. Both
 * UpdateStats overloads lead to HandleLevelSelection, which bounds the index, extends `levels` if
 * needed, copies the choice into pendingLevel and restarts the announcement routine. Selection and
 * routine share pendingLevel, invokeCoroutine, isLock and announcementSerial_, so a change on one
 * side must keep the other in step.
 */
#include "game/race/level_manager.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/number_format.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/text.h"

namespace skate {

using engine::Log;

namespace {

constexpr std::string_view kOriginPrefix = "Level_";

}  // namespace

void LevelManager::OnCreate() {
  DataController::OnCreate();
  ForwardRequestsTo(request);
}

void LevelManager::UpdateStats(std::shared_ptr<DataController::Data> data, bool isInit) {
  // `data` is moved away here, so the selection reads the record back through GetData.
  DataController::UpdateStats(std::move(data), isInit);
  HandleLevelSelection();
}

void LevelManager::UpdateStats() { HandleLevelSelection(); }

// A fallback index passes the same range checks as a stored one: -3 gives 0, 12000 gives 9999, 7
// stays 7.
int LevelManager::RequestedIndex() const {
  int index = 0;
  if (std::shared_ptr<Data> data = GetData<Data>()) {
    index = data->cur_lvl;
  } else {
    index = _default ? _default->cur_lvl : 0;
    Log::Warning(fmt::format("[LevelManager] The level record is missing or of another kind; level index {} "
                             "(the default) is used.",
                             index),
                 this);
  }
  if (index < 0) {
    Log::Warning(fmt::format("[LevelManager] Level index {} is not valid; level index 0 is selected.", index), this);
    return 0;
  }
  if (index > kMaxLevelIndex) {
    Log::Warning(fmt::format("[LevelManager] Level index {} is beyond {}; level index {} is selected.", index,
                             kMaxLevelIndex, kMaxLevelIndex),
                 this);
    return kMaxLevelIndex;
  }
  return index;
}

// With 30 levels and index 32, three entries numbered 31, 32 and 33 are appended, and the last of
// them is selected.
void LevelManager::HandleLevelSelection() {
  int index = RequestedIndex();
  if (index >= static_cast<int>(levels.size())) {
    if (level_configs.empty()) {
      // Nothing to extend the list with: the last authored level stands in for the later ones.
      if (levels.empty()) {
        Log::Error("[LevelManager] No level to select: levels and level_configs are both empty.", this);
        // Returns before any state changes: an announcement already waiting, the lock and the
        // label stay as they were.
        return;
      }
      Log::Error(fmt::format("[LevelManager] Level index {} is past the {} levels and level_configs is empty; the "
                             "last level is selected.",
                             index, levels.size()),
                 this);
      // The label and the events then show the substitute's number: index 8 with 5 levels becomes
      // 4, shown as 5.
      index = static_cast<int>(levels.size()) - 1;
    }
    while (index >= static_cast<int>(levels.size())) {
      // pick is used as a position, so the upper bound must be exclusive; the same configuration
      // may be drawn again.
      const int pick = engine::Random::Shared().Range(0, static_cast<int>(level_configs.size()));
      levels.emplace_back(static_cast<int>(levels.size()) + 1, level_configs[static_cast<size_t>(pick)].get(), true);
    }
  }

  // A copy, because a later selection may grow `levels` and move its entries while this one waits.
  pendingLevel = levels[static_cast<size_t>(index)];

  if (invokeCoroutine) {
    if (!isLock) {
      // Set before the event, so a selection made by an onLock listener does not raise it again.
      isLock = true;
      onLock.Invoke(&sceneObject());
      Log::Info("TryHandleHideCountdown_lock");
    }
    StopRoutine(invokeCoroutine);
  }
  const uint64_t serial = ++announcementSerial_;
  invokeCoroutine = {};
  invokeCoroutine = StartRoutine(InvokeLevelSelectedEndOfFrame(index, serial));

  // The label changes at once, a frame ahead of the events.
  if (engine::Text* label = txt_lvl.get()) label->setText(fmt::format("LEVEL {}", index + 1));
}

engine::Routine LevelManager::InvokeLevelSelectedEndOfFrame(int index, uint64_t serial) {
  co_await engine::NextFrame();
  if (pendingLevel) {
    // Taken before the events: a listener that selects again overwrites pendingLevel, yet these
    // events must all describe one level.
    LevelConfigSO* config = pendingLevel->config.get();
    Log::Info(fmt::format("onLevelSelected_{}", index));
    // Index 4 with a configuration named "Level_12" sends 5, then the configuration, then 12.
    onLevelSelectedIndex.Invoke(index + 1);
    onLevelSelected.Invoke(config);
    onLevelDisplayOriginChanged.Invoke(GetLevelDisplayOrigin(config));
    // A listener that selected again has a newer announcement under way, which owns what follows.
    if (serial != announcementSerial_) co_return;
    pendingLevel.reset();
  }
  // Cleared before onUnlock, so a listener that selects there starts a fresh announcement instead
  // of stopping this routine.
  invokeCoroutine = {};
  Log::Info("TryHandleHideCountdown_unlock");
  // Not tied to isLock: a single pull that never locked also raises it, so listeners must accept
  // an unlock without a lock.
  onUnlock.Invoke(&sceneObject());
  isLock = false;
}

int LevelManager::GetLevelDisplayOrigin(const LevelConfigSO* config) {
  if (!config) return 0;
  const std::string& name = config->name();
  if (!std::string_view(name).starts_with(kOriginPrefix)) return 0;
  std::optional<int32_t> number =
      engine::ParseInt32(std::string_view(name).substr(kOriginPrefix.size()), engine::NumberFormat::Invariant());
  // "Level_12" gives 12 and "Level_7b" gives 0, which callers cannot tell from a real "Level_0".
  return number.value_or(0);
}

// ---------------------------------------------------------------------------------------------
// Authoring commands

void LevelManager::GenerateFirstLevel() {
  if (levels.empty() && !level_configs.empty()) levels.emplace_back(1, level_configs.front().get(), false);
}

void LevelManager::GenerateAllLevelsFromConfigs() {
  if (level_configs.empty()) {
    Log::Warning("Không có level configs nào để generate!", this);
    return;
  }
  // Cleared only after the check above, so an empty pool does not wipe the list.
  levels.clear();
  for (size_t k = 0; k < level_configs.size(); ++k)
    levels.emplace_back(static_cast<int>(k) + 1, level_configs[k].get(), false);
  Log::Info(fmt::format("Đã generate {} levels từ level_configs!", levels.size()), this);
}

// Compares counts, not contents: with 3 levels and 5 configurations it appends the fourth and
// fifth, whatever the first three hold.
void LevelManager::AddMissingLevelsFromConfigs() {
  if (level_configs.empty()) {
    Log::Warning("Không có level configs nào để thêm!", this);
    return;
  }
  size_t added = 0;
  for (size_t k = levels.size(); k < level_configs.size(); ++k, ++added)
    levels.emplace_back(static_cast<int>(k) + 1, level_configs[k].get(), false);
  if (added == 0)
    Log::Info("Không có level nào cần thêm. Levels list đã đủ!", this);
  else
    Log::Info(fmt::format("Đã thêm {} levels mới! Tổng: {} levels", added, levels.size()), this);
}

// ---------------------------------------------------------------------------------------------
// Registration

void LevelManager::Data::Bind(engine::TypeBuilder<Data>& t) { t.Field("cur_lvl", &Data::cur_lvl); }

void LevelManager::Level::Bind(engine::TypeBuilder<Level>& t) {
  t.Field("levelIndex", &Level::levelIndex);
  t.Field("config", &Level::config);
  t.Field("isRandom", &Level::isRandom);
}

void LevelManager::Bind(engine::TypeBuilder<LevelManager>& t) {
  t.Field("_default", &LevelManager::_default);
  t.Field("level_configs", &LevelManager::level_configs).Header("Level Configs");
  t.Field("showGenerateButtons", &LevelManager::showGenerateButtons).Header("Generated Levels");
  t.Field("levels", &LevelManager::levels);
  t.Field("onLevelSelected", &LevelManager::onLevelSelected);
  t.Field("onLevelSelectedIndex", &LevelManager::onLevelSelectedIndex);
  t.Field("onLevelDisplayOriginChanged", &LevelManager::onLevelDisplayOriginChanged);
  t.Field("request", &LevelManager::request);
  t.Field("onLock", &LevelManager::onLock);
  t.Field("onUnlock", &LevelManager::onUnlock);
  t.Field("txt_lvl", &LevelManager::txt_lvl);
  t.Field("isLock", &LevelManager::isLock).Private();
  t.Method("GenerateFirstLevel", &LevelManager::GenerateFirstLevel);
  t.Method("GenerateAllLevelsFromConfigs", &LevelManager::GenerateAllLevelsFromConfigs);
  t.Method("AddMissingLevelsFromConfigs", &LevelManager::AddMissingLevelsFromConfigs);
}

// The nested types below spell out the outer class in their registered names, since a bare "Data"
// would not tell them from other classes' records.
SKATE_REGISTER_TYPE(LevelManager)
SKATE_REGISTER_TYPE_NAMED(LevelManager::Data, "LevelManager::Data")
SKATE_REGISTER_TYPE_NAMED(LevelManager::Level, "LevelManager::Level")

}  // namespace skate
