#pragma once
// The race data center: the one component that holds the player's saved game and the race economy
// (coins, the race's bonus coins, private copies of the board and character assets with their
// upgrades and unlocks, the level index, nitro, the settings, the first-open date, days played and
// the session clock) and feeds every screen.
//
// Other components never read its fields: they pull through its providers (a request carrying the
// requester and the name of the field to fill, answered in the same call by a write through
// reflection) and are pushed its change events, most with an isInit flag for the screens'
// UpdateStats(data, isInit). They change its state through its public operations, reached from the
// node adapters and the scene's editor-wired events.
//
// Start-up: when the object is created every board and character asset is replaced by a private
// copy; at the first frame the saved game is read (DataCenter) and the whole state pushed outward;
// one frame later days and the session are worked out and both lists are built and pushed.
//
// The class is written in one source file per concern:
//   race_data_center.cpp              registration of every member
//   race_data_center_loading.cpp      copies, the load roads, the start-up routine, background/return
//   race_data_center_economy.cpp      coins, bonus coins, board pushes and rows, upgrade notices
//   race_data_center_characters.cpp   character pushes and rows, the character in progress
//   race_data_center_progression.cpp  level advance and push, progress milestones, days, daily check,
//                                     capping, session, debug selector
//   race_data_center_providers.cpp    the update providers and the field writer
//   race_data_center_settings.cpp     the settings, nitro charges and race state (start, pause, finish)

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"  // the dropdown's inline members need it
#include "engine/reflect/callback.h"
#include "engine/reflect/shared_list.h"
#include "engine/reflect/value.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "engine/ui/dropdown.h"
#include "game/foundation/data_controller/data_controller.h"
#include "game/foundation/save/data_center.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/board.h"
#include "game/presentation/board_contact_info.h"
#include "game/presentation/board_details.h"
#include "game/presentation/board_upgrade_stats.h"
#include "game/presentation/boards_data.h"
#include "game/presentation/charactor.h"
#include "game/presentation/charactor_cell.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/player_data_controller.h"
#include "game/presentation/vibrate_controller.h"
#include "game/race/race_rank_manager.h"

namespace skate {

class RaceDataCenter : public DataCenter {
  SKATE_TYPE(RaceDataCenter, DataCenter)

 public:
  // A won level as analytics receives it.
  struct LevelWinData : engine::Record {
    SKATE_TYPE(LevelWinData, engine::Record)
   public:
    int levelDisplay = 0;        // level index + 1
    int levelDisplayOrigin = 0;  // the number in the level configuration's name
    int timePlaySeconds = 0;     // game-clock seconds since the race start, rounded half to even
    int adsRewardTotal = 0;      // rewarded ads watched in the race
    int booster = 0;             // nitro charges used in the race
    int goldRemain = 0;          // coins after the race

    static void Bind(engine::TypeBuilder<LevelWinData>& t);
  };

  // The typed editor-wired events.
  using LevelStartEvent = engine::WiredEvent<int, int, int>;     // display number, origin number, coins
  using LevelProgressEvent = engine::WiredEvent<int, int, int>;  // display number, origin number, percentage
  using LevelWinEvent = engine::WiredEvent<LevelWinData>;
  using GoldEarnEvent = engine::WiredEvent<std::string, int, int>;   // source, amount, coins after
  using GoldSpendEvent = engine::WiredEvent<std::string, int, int>;  // item, price, coins after
  using UpgradeAvailableEvent = engine::WiredEvent<std::string>;     // track: "speed", "acc", "handle"
  using NotEnoughMoneyEvent = engine::WiredEvent<std::string>;       // kind of the refused purchase
  using NewBoardUnlockedEvent = engine::WiredEvent<int>;
  using CharactorClearDoneEvent = engine::WiredEvent<int>;
  using CharactorUnlockedEvent = engine::WiredEvent<int>;

  using DataPtr = std::shared_ptr<DataController::Data>;

  // --- state, in declaration order (saved ones marked) ---
  int coin = 0;            // saved
  int bonus_coin = 0;      // bonus coins of the current race
  int add_bonus_coin = 1;  // step of one bonus pick-up
  bool isMusic = true;     // saved
  bool isSound = true;     // saved
  bool isHaptic = true;    // saved
  int current_lvl = 0;     // saved; 0-based, shown as index + 1
  std::string firstOpenDate;    // saved; "yyyy-MM-dd HH:mm:ss" of the very first open
  std::string lastOpenDate;     // saved; same form, the last days calculation
  int daysPlayed = 0;           // saved; calendar days from the first open to today
  std::string lastSessionTime;  // saved; same form, the start of the current session
  // The assets; each element becomes a private copy when the object is created. The copies' saved
  // fields are matched to the saved game by list position.
  std::vector<engine::Ref<Charactor>> charactors;
  std::vector<engine::Ref<Board>> boards;

 private:
  // The one row list of each kind: every list record built refers to it, and each rebuild empties
  // and refills it in place.
  engine::SharedList<std::shared_ptr<BoardContactInfo>> _boards_contact_list;
  engine::SharedList<charactor_cell::CharactorContactInfo> _charactors_contact_list;
  std::shared_ptr<BoardsData> _boards_data;  // the last board list record built; none before the first
  std::shared_ptr<CharactorRecyclableScroller::Data> _charactors_data;

 public:
  int board_index = 0;              // saved; selected board
  int last_board_unlock_index = 0;  // saved; highest board the unlock chain reached
  int charactor_index = 0;          // saved; selected character
  // The selected copies, set by the load (and later by the selections). Saved a second time under
  // root.current_board / root.current_charactor, never read back from there: they are still empty
  // when the document is read.
  engine::Ref<Board> current_board;
  engine::Ref<Charactor> current_charactor;
  bool isPause = false;   // race paused
  bool isStart = false;   // a race is running
  bool isFinish = true;   // the last race has ended; never true together with isStart
  int nitro_count = 0;    // saved
  bool isUnlockedBooster = false;  // saved
  float current_level_process = 0;  // progress 0..1 of the running race
  int levelDisplayOrigin = 0;       // the number in the current level configuration's name
  int rewardCountInLevel = 0;       // rewarded ads watched in the running race
  float levelStartTime = 0;         // game clock at the race start, seconds
  int nextMilestone = 20;           // next progress percentage to report
  int lastCheckedProgress = 0;      // last whole progress percentage seen
  int nitroUsedInLevel = 0;         // nitro charges used in the running race
  int current_new_index = -1;       // character whose stage clears are counted, -1 for none
  int debugMaxLevel = 50;           // entries of the debug level selector
  int tmp_index = 0;                // character of the last buy or watch-ad request

  // --- references the scene sets; calls into an unset one are skipped ---
  engine::Ref<AudioManager> audioManager;
  engine::Ref<VibrateController> vib;
  engine::Ref<RaceRankManager> rankManager;
  engine::Ref<engine::Dropdown> levelDropdown;  // optional debug level selector

  // --- events: plain callbacks ---
  engine::Callback<int> onCoinChanged;
  engine::Callback<int> onBonusCoinChanged;
  engine::Callback<std::shared_ptr<BoardDetails>, bool> onBoardDetailsChanged;
  engine::Callback<std::shared_ptr<BoardUpgradeStats>, bool> onBoardSpeedUpgradeChanged;
  engine::Callback<std::shared_ptr<BoardUpgradeStats>, bool> onBoardAccUpgradeChanged;
  engine::Callback<std::shared_ptr<BoardUpgradeStats>, bool> onBoardHandleUpgradeChanged;
  engine::Callback<engine::Template*, bool> onBoardPrefabChanged;  // isInit always true
  engine::Callback<std::shared_ptr<BoardsData>, bool> onBoardsListChanged;  // isInit always false
  engine::Callback<DataPtr, bool> onPlayerDataChanged;  // a player_data_controller::Data
  engine::Callback<int> onDaysPlayedChanged;

  // --- events: editor-wired ---
  engine::WiredEvent<> onBoardDataChanged;
  engine::WiredEvent<> onBoardDataUpdate;
  engine::WiredEvent<> onCurrentBoardUpdateDone;
  engine::WiredEvent<engine::Template*, bool> onCharactorPrefabChanged;  // isInit always true
  engine::WiredEvent<std::shared_ptr<CharactorRecyclableScroller::Data>, bool> onCharactorsListChanged;
  engine::WiredEvent<bool> onToggleMusicChanged;
  engine::WiredEvent<bool> onToggleSoundChanged;
  engine::WiredEvent<bool> onToggleHapticChanged;
  engine::WiredEvent<DataPtr, bool> onSettingsChanged;   // a settings_ui_controller::Data
  engine::WiredEvent<DataPtr, bool> onLevelChanged;      // a LevelManager::Data
  engine::WiredEvent<DataPtr, bool> onNitroDataChanged;  // a nitro_controller::Data
  engine::WiredEvent<> onAnalytics_FirstOpen;
  engine::WiredEvent<> onAnalytics_FirstOpenLoading;
  engine::WiredEvent<> onAnalytics_SessionStart;
  LevelStartEvent onAnalytics_LevelStart;
  LevelProgressEvent onAnalytics_LevelProgress;
  LevelWinEvent onAnalytics_LevelWin;
  GoldEarnEvent onAnalytics_GoldEarn;
  GoldSpendEvent onAnalytics_GoldSpend;
  UpgradeAvailableEvent onNotify_CanUpgrade;
  NotEnoughMoneyEvent onNotify_NotEnoughMoney;
  engine::WiredEvent<> _event_not_enough_money;
  NewBoardUnlockedEvent onNotify_NewBoardUnlocked;
  CharactorClearDoneEvent onNotify_CharactorClearDone;
  CharactorUnlockedEvent onNotify_CharactorUnlocked;
  engine::WiredEvent<> onBuyToUnlockCharactorTrigger;
  engine::WiredEvent<> onAdsToUnlockCharactorTrigger;
  engine::WiredEvent<> onAdsToAddClear;
  engine::WiredEvent<DataPtr> _onAdsToAddClearDone;  // a RankingBoardController::Data
  engine::WiredEvent<> onShowUnlockedBooster;
  engine::WiredEvent<> onUnlockDailyMission;
  engine::WiredEvent<> onGameStart;
  engine::WiredEvent<> onGameFinish;
  engine::WiredEvent<> onGamePause;
  engine::WiredEvent<> onGameUnPause;
  engine::WiredEvent<> onUseNitro;
  engine::WiredEvent<> onNitroCountZero;
  engine::WiredEvent<> onWatchAdsToGetNitroDone;
  engine::WiredEvent<> needToHideNitroWatchAds;

  // --- loading ---
  int GetDaysPlayed() const { return daysPlayed; }

  // --- economy ---
  // Coin changes have no bound but stop at the int limits; each is announced and followed by the
  // upgrade notices.
  void setCoin(int value);
  void AddCoin(int value);  // coins won: AddCoinWithSource(value, "level_win")
  void AddCoinWithSource(int value, std::string source);
  void AddBonusCoin();  // one pick-up of add_bonus_coin
  void resetBonusCoin();
  // One step of a track of the selected board; refused (the not-enough-money notices) when the coins
  // fall short of the step's price or the track has every step.
  void UpgradeSpeed();
  void UpgradeAcc();
  void UpgradeHandle();
  // Selects a board and marks it unlocked; the current index is silent, one outside the list is
  // refused with a warning.
  void setBoard(int index);
  // Moves the unlock chain on by one board and selects it; nothing at the last board.
  void unlockNextBoard();

  // --- characters ---
  // Selects a character (its lock is not checked); the current index is silent, one outside the list
  // is refused with a warning.
  void setCharactor(int index);
  // Takes the character's price and asks the scene to finish the purchase
  // (onBuyToUnlockCharactorTrigger), whose answer unlocks the character of the last request.
  void buyToUnlockCharactor(int index);
  void OnBuyToUnlockCharactorDone();
  // Asks the scene for an ad toward the character; each answer counts one, and the last one needed
  // unlocks and selects it.
  void watchAdsToUnlockCharactor(int index);
  void OnAdsToUnlockCharactorDone();
  // Asks the scene for an ad worth one stage clear; its answer clears one stage.
  void watchAdsToAddClear();
  void onAdsToAddClearDone();
  // One stage clear for the character in progress; nothing without one.
  void ClearStage();

  // --- progression ---
  // Moves on to the next level and pushes it; reaching index 2 with the booster locked, and index 3,
  // each raise their notice a frame and 0.2 s later.
  void NextLevel();
  // The number in the name of the level configuration now played, from the level manager.
  void updateLevelDisplayOrigin(int level);
  void IncRewardCountInLevel();  // one rewarded ad watched while a race has started
  // Race progress from 0 to 1; each call reports at most the next milestone (20, 40, 60, 80 %).
  void updateCurrentLevelProcess(float value);
  void FireLevelProgressTracking(int percentage);
  // The level push: the level record (isInit true), then the nitro push.
  void OnLevelChanged();

  // --- settings, nitro, race state ---
  // Invert a setting, or set it, then announce it.
  void toggleMusic();
  void toggleSound();
  void toggleHaptic();
  void onOffMusic(bool value);
  void onOffSound(bool value);
  void onOffHaptic(bool value);
  // Announce the current setting; the sound one also switches the audio manager's sound effects,
  // the haptic one the vibration controller.
  void onOnOffMusicChanged();
  void onOnOffSoundChanged();
  void onOnOffHapticChanged();
  void addOneNitro();  // one charge; unlocks the booster
  void AddNitro();     // two charges
  // Spends a charge (nothing without one), counted for the level while a race runs.
  void useNitro();
  void watchAdsToGetNitro();  // only announces: the scene joins the ad reward to AddNitro
  void checkNeedToHideNitroWatchAds();  // needToHideNitroWatchAds while charges remain
  void OnNitroDataChanged();  // the nitro record, isInit false
  // Starts a race unless one runs: the per-race counters reset, the player data pushed with the
  // current pause flag, onGameStart and the level-start report.
  void startGame();
  void Pause();
  // Releases the racers only while a race runs; outside a race they stay stopped.
  void UnPause();
  // Ends the race: a running, unpaused race is reported as won; then the race is marked finished,
  // the paused player data is pushed and onGameFinish raised.
  void finishGame();

  // --- providers: each writes one value into the requester's field of that name ---
  void UpdateCoin(engine::Component* requester, std::string fieldName);
  void UpdateBoardDetails(engine::Component* requester, std::string fieldName);
  void updateBoardSpeedUpgradeStats(engine::Component* requester, std::string fieldName);
  void updateBoardAccUpgradeStats(engine::Component* requester, std::string fieldName);
  void updateBoardHandleUpgradeStats(engine::Component* requester, std::string fieldName);
  void updateBoardPrefab(engine::Component* requester, std::string fieldName);
  void updateCharactorPrefab(engine::Component* requester, std::string fieldName);
  void updateBoardsList(engine::Component* requester, std::string fieldName);
  void updateCharactorList(engine::Component* requester, std::string fieldName);
  void updatePlayerData(engine::Component* requester, std::string fieldName);
  void updateBonusCoin(engine::Component* requester, std::string fieldName);  // then resets the bonus
  void updateSettings(engine::Component* requester, std::string fieldName);
  void updateLevel(engine::Component* requester, std::string fieldName);
  void updateNitroData(engine::Component* requester, std::string fieldName);
  void updateLeaderBoard(engine::Component* requester, std::string fieldName);

  static void Bind(engine::TypeBuilder<RaceDataCenter>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLoadFailed() override;
  void OnLoaded() override;
  void OnApplicationPause(bool paused) override;

 private:
  // --- loading ---
  engine::Routine InitAfterStart();
  // The steps both load roads share; `loaded` picks the daily check over the days calculation and
  // adds the upgrade notices.
  void RunLoadRoad(bool loaded);
  // current_board and current_charactor from the saved indexes, brought into their lists first.
  void SelectCurrentFromIndexes();

  // --- economy ---
  void OnCoinChanged();
  void OnBonusCoinChanged();
  void OnBoardChanged();  // the board pushes of a selection, isInit true
  void UpdateBoardsContactList();
  void CheckAndNotifyUpgradeAvailable();
  void BuyUpgradeStep(size_t track);  // index into the economy's track table
  void OnBoardUpadated();             // the board pushes after an upgrade, isInit false
  void PushBoardRecords(const Board& board, bool isInit);  // the details and the three track records
  void RecalculateLevelFromUpgrades();
  void checkUnlockNextBoardIfCan();
  // The refusal of a purchase or a step: the notice with its kind, the log line, the plain event.
  void NotifyNotEnoughMoney(const std::string& kind, const std::string& logLine);
  // The board copy at `index`, none when the list has no board there.
  Board* BoardAt(int index) const;
  // The warning of an operation refused because its index names no element of its list.
  static void WarnNoElementAt(const char* operation, const char* what, int index, size_t count);

  // --- characters ---
  void OnCharactorChanged();  // the character pushes of a selection, isInit true
  void UpdateCharactorsContactList();
  // The character copy at `index`, none when the list has no character there.
  Charactor* CharactorAt(int index) const;

  // --- progression ---
  engine::Routine InvokeNextFrame(engine::WiredEvent<>& notice);
  void CalculateDaysPlayed();
  void CheckDailyUpdate();
  void UpdateInterCappingByDay();
  engine::Routine WaitAndUpdateInterCapping();
  void CheckAndFireSessionStart();
  void InitLevelDropdown();
  void OnLevelDropdownChanged(int index);

  // --- settings ---
  void OnSettingsChanged();  // the settings record, isInit false
  // The level number the player reads, current_lvl + 1 (the saved index may be any int).
  int LevelDisplayNumber() const {
    return current_lvl < std::numeric_limits<int>::max() ? current_lvl + 1 : current_lvl;
  }
  bool IsRaceRunning() const { return isStart && !isFinish; }
  // A player record of the current board and character with the given pause flag; none without a
  // current board.
  std::shared_ptr<player_data_controller::Data> NewPlayerData(bool pause) const;
  void PushPlayerData(bool pause, bool isInit);

  // --- providers ---
  void UpdateValue(engine::Component* component, const std::string& fieldName, const engine::Value& value);

  int firstFrame_ = -1;  // the frame of the load, which the start-up routine waits past

};

}  // namespace skate
