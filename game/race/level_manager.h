#pragma once
// The level selection. It keeps the ordered list of levels and receives the current level index
// from the race data center: pulled through `request` (when enabled and at its first frame) and
// pushed after the data center loads, after NextLevel and from the debug selector. Past the
// authored levels it appends levels picked at random from `level_configs` (they live as long as
// the component; nothing saves them). One frame after the latest pull or push it announces the
// selected level: its display number, its configuration (the scene hands it to the level loader)
// and the number in the configuration's name. While a later index replaces a pending announcement
// it holds the loading screen through onLock, which the announcement answers with onUnlock.
//
// A push runs the selection twice (once through the base's refresh, once more itself), so every
// push raises onLock before it is announced; several pulls and pushes in one frame end in one
// announcement of the last index.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "game/foundation/data_controller/data_controller.h"
#include "game/race/level_config_so.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace skate {

class LevelManager : public DataController {
  SKATE_TYPE(LevelManager, DataController)

 public:
  // The level index record the race data center pulls and pushes.
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    explicit Data(int cur_lvl) : cur_lvl(cur_lvl) {}

    int cur_lvl = 0;  // the 0-based level index

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  struct Level : engine::Record {
    SKATE_TYPE(Level, engine::Record)
    int levelIndex = 0;                  // 1-based position in `levels`
    engine::Ref<LevelConfigSO> config;
    bool isRandom = false;               // appended at run time

    Level() = default;
    Level(int levelIndex, LevelConfigSO* config, bool isRandom)
        : levelIndex(levelIndex), config(config), isRandom(isRandom) {}
    static void Bind(engine::TypeBuilder<Level>& t);
  };

  // The highest index a selection takes: the saved index is outside input, and every index past
  // the authored levels appends a level, so an edited save must not ask for millions of them.
  static constexpr int kMaxLevelIndex = 9999;

  std::shared_ptr<Data> _default = std::make_shared<Data>(0);
  std::vector<engine::Ref<LevelConfigSO>> level_configs;  // the pool of random levels
  bool showGenerateButtons = true;  // the authoring commands are offered; nothing reads it at run time
  std::vector<Level> levels;        // authored, then extended at run time
  engine::WiredEvent<LevelConfigSO*> onLevelSelected;
  engine::WiredEvent<int> onLevelSelectedIndex;          // the display number (index + 1)
  engine::WiredEvent<int> onLevelDisplayOriginChanged;   // the number in the configuration's name
  engine::WiredEvent<engine::Component*, std::string> request;  // the base's request, for the scene
  engine::WiredEvent<engine::SceneObject*> onLock;    // a pending announcement was replaced
  engine::WiredEvent<engine::SceneObject*> onUnlock;  // after every announcement
  engine::Ref<engine::Text> txt_lvl;  // shows "LEVEL " and the display number

  using DataController::UpdateStats;
  // The push: stores the record, refreshes, and selects once more.
  void UpdateStats(std::shared_ptr<DataController::Data> data, bool isInit) override;

  // 0 without a configuration; the number after "Level_" in its name as a standard integer reads
  // it (white space around it and one sign allowed); 0 when the rest does not read as one or the
  // name does not begin with "Level_".
  static int GetLevelDisplayOrigin(const LevelConfigSO* config);

  // Authoring commands ("Generate First Level", "Generate All Levels From Configs", "Add Missing
  // Levels From Configs").
  void GenerateFirstLevel();
  void GenerateAllLevelsFromConfigs();
  void AddMissingLevelsFromConfigs();

  bool isLocked() const { return isLock; }
  bool isAnnouncementPending() const { return static_cast<bool>(invokeCoroutine); }
  const std::optional<Level>& PendingLevel() const { return pendingLevel; }

  static void Bind(engine::TypeBuilder<LevelManager>& t);

 protected:
  // Installs the default record as the base does, and hands the base's request to `request`.
  void OnCreate() override;
  void Init() override {}
  void UpdateStats() override;  // the refresh after a pull: the selection
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }

 private:
  void HandleLevelSelection();
  // The index the record asks for, within [0, kMaxLevelIndex].
  int RequestedIndex() const;
  engine::Routine InvokeLevelSelectedEndOfFrame(int index, uint64_t serial);

  std::optional<Level> pendingLevel;    // waiting to be announced
  engine::RoutineHandle invokeCoroutine;  // set while an announcement is pending
  bool isLock = false;                  // onLock raised and not yet answered by onUnlock
  uint64_t announcementSerial_ = 0;     // numbers the announcement routines, newest last
};

}  // namespace skate
