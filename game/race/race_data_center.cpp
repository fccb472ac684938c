// Registration of the race data center's members: the saved fields carry the save marker, so that
// the saved game holds them under "root." and their names (the board and character copies' own saved
// fields under "root.boards[i]." and "root.charactors[i]."); the order of the fields is the order of
// the saved game's keys.

#include "game/race/race_data_center.h"

#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

// A row list reached by name refills the data center's own list: every list record handed out keeps
// seeing the rows.
template <class List>
void RowListField(engine::TypeBuilder<RaceDataCenter>& t, const char* name, List RaceDataCenter::*member) {
  // The description is filled in by hand because writing needs its own function; the member
  // pointer lets one template serve both the board and the character rows.
  engine::FieldInfo f;
  f.name = name;
  f.type = engine::TypeOf<List>();
  f.access = engine::Access::Private;
  // Rows are rebuilt from the boards and characters at run time, so they are kept out of the
  // stored data.
  f.serialized = false;
  // The cast relies on this field being added only to RaceDataCenter's type information, so the
  // object passed in must be one.
  f.get = [member](const engine::Reflected* r) {
    return engine::Box(static_cast<const RaceDataCenter*>(r)->*member);
  };
  // Replacing the member itself would leave records such as _boards_data on the old rows. The
  // value must hold the same list type as the member.
  f.set = [member](engine::Reflected* r, const engine::Value& v) {
    (static_cast<RaceDataCenter*>(r)->*member).AssignFrom(engine::Unbox<List>(v));
  };
  t.info().addField(std::move(f));
}

}  // namespace

// No field carries the save marker: the record only takes a finished race's figures to analytics.
void RaceDataCenter::LevelWinData::Bind(engine::TypeBuilder<LevelWinData>& t) {
  t.Field("levelDisplay", &LevelWinData::levelDisplay);
  t.Field("levelDisplayOrigin", &LevelWinData::levelDisplayOrigin);
  t.Field("timePlaySeconds", &LevelWinData::timePlaySeconds);
  t.Field("adsRewardTotal", &LevelWinData::adsRewardTotal);
  t.Field("booster", &LevelWinData::booster);
  t.Field("goldRemain", &LevelWinData::goldRemain);
}

// The quoted names, not the C++ identifiers, form the saved keys and the names used for lookup.
// Renaming a saved one means that a value stored under the old key is no longer found, and moving
// one changes the key order.
void RaceDataCenter::Bind(engine::TypeBuilder<RaceDataCenter>& t) {
  using C = RaceDataCenter;
  using engine::Component;

  t.Field("coin", &C::coin).Saved();
  // The bonus belongs to one race, so neither its total nor its step carries the save marker.
  t.Field("bonus_coin", &C::bonus_coin);
  t.Field("add_bonus_coin", &C::add_bonus_coin);
  t.Field("isMusic", &C::isMusic).Saved();
  t.Field("isSound", &C::isSound).Saved();
  t.Field("isHaptic", &C::isHaptic).Saved();
  // Stored 0-based: a saved 4 is shown as level 5. Changing the base would shift the level of
  // existing saves.
  t.Field("current_lvl", &C::current_lvl).Saved();
  // The dates are saved as text, so a new date form would still have to read the old one from
  // existing saves.
  t.Field("firstOpenDate", &C::firstOpenDate).Saved();
  t.Field("lastOpenDate", &C::lastOpenDate).Saved();
  t.Field("daysPlayed", &C::daysPlayed).Saved();
  t.Field("lastSessionTime", &C::lastSessionTime).Saved();
  // The elements' own saved fields are matched by list position. Inserting a board at position 1
  // would give it the upgrades and unlocks stored for the board that was there before, so new
  // assets belong at the end.
  t.Field("charactors", &C::charactors);
  t.Field("boards", &C::boards);
  RowListField(t, "_boards_contact_list", &C::_boards_contact_list);
  RowListField(t, "_charactors_contact_list", &C::_charactors_contact_list);
  t.Field("_boards_data", &C::_boards_data).Private();
  t.Field("_charactors_data", &C::_charactors_data).Private();
  // These indexes are what brings a selection back after a restart; the load brings them into
  // their lists before it uses them.
  t.Field("board_index", &C::board_index).Saved();
  t.Field("last_board_unlock_index", &C::last_board_unlock_index).Saved();
  t.Field("charactor_index", &C::charactor_index).Saved();
  // Derived from the two indexes at load, so a change made here without changing the index does
  // not outlast the session.
  t.Field("current_board", &C::current_board);
  t.Field("current_charactor", &C::current_charactor);
  // The race flags are not saved: a new run of the game starts with no race running and isFinish
  // true.
  t.Field("isPause", &C::isPause);
  t.Field("isStart", &C::isStart);
  t.Field("isFinish", &C::isFinish);
  t.Field("nitro_count", &C::nitro_count).Saved();
  t.Field("isUnlockedBooster", &C::isUnlockedBooster).Saved();
  t.Field("current_level_process", &C::current_level_process);
  t.Field("levelDisplayOrigin", &C::levelDisplayOrigin);
  t.Field("rewardCountInLevel", &C::rewardCountInLevel);
  t.Field("levelStartTime", &C::levelStartTime);
  // Milestones are reported one per call at most, so a jump from 0.1 to 0.5 cannot report both 20
  // and 40 at once.
  t.Field("nextMilestone", &C::nextMilestone);
  t.Field("lastCheckedProgress", &C::lastCheckedProgress);
  t.Field("nitroUsedInLevel", &C::nitroUsedInLevel);
  t.Field("current_new_index", &C::current_new_index);
  t.Field("debugMaxLevel", &C::debugMaxLevel);
  t.Field("tmp_index", &C::tmp_index);

  t.Field("audioManager", &C::audioManager);
  t.Field("vib", &C::vib);
  t.Field("rankManager", &C::rankManager);
  t.Field("levelDropdown", &C::levelDropdown).Header("Debug - Level Selector");

  // Plain callbacks are registered with Event, while the editor-wired ones below go through Field;
  // a new event follows the type of its member.
  t.Event("onCoinChanged", &C::onCoinChanged);
  t.Event("onBonusCoinChanged", &C::onBonusCoinChanged);
  t.Event("onBoardDetailsChanged", &C::onBoardDetailsChanged);
  t.Event("onBoardSpeedUpgradeChanged", &C::onBoardSpeedUpgradeChanged);
  t.Event("onBoardAccUpgradeChanged", &C::onBoardAccUpgradeChanged);
  t.Event("onBoardHandleUpgradeChanged", &C::onBoardHandleUpgradeChanged);
  t.Event("onBoardPrefabChanged", &C::onBoardPrefabChanged);
  t.Event("onBoardsListChanged", &C::onBoardsListChanged);
  t.Event("onPlayerDataChanged", &C::onPlayerDataChanged);
  t.Event("onDaysPlayedChanged", &C::onDaysPlayedChanged);

  t.Field("onBoardDataChanged", &C::onBoardDataChanged);
  t.Field("onBoardDataUpdate", &C::onBoardDataUpdate);
  t.Field("onCurrentBoardUpdateDone", &C::onCurrentBoardUpdateDone);
  t.Field("onCharactorPrefabChanged", &C::onCharactorPrefabChanged);
  t.Field("onCharactorsListChanged", &C::onCharactorsListChanged);
  t.Field("onToggleMusicChanged", &C::onToggleMusicChanged);
  t.Field("onToggleSoundChanged", &C::onToggleSoundChanged);
  t.Field("onToggleHapticChanged", &C::onToggleHapticChanged);
  t.Field("onSettingsChanged", &C::onSettingsChanged);
  // Differs only by case from the method OnLevelChanged registered below, which pushes the level;
  // onNitroDataChanged has such a twin too. A lookup by name must keep the case.
  t.Field("onLevelChanged", &C::onLevelChanged);
  t.Field("onNitroDataChanged", &C::onNitroDataChanged);
  t.Field("onAnalytics_FirstOpen", &C::onAnalytics_FirstOpen);
  t.Field("onAnalytics_FirstOpenLoading", &C::onAnalytics_FirstOpenLoading);
  t.Field("onAnalytics_SessionStart", &C::onAnalytics_SessionStart);
  t.Field("onAnalytics_LevelStart", &C::onAnalytics_LevelStart);
  t.Field("onAnalytics_LevelProgress", &C::onAnalytics_LevelProgress);
  t.Field("onAnalytics_LevelWin", &C::onAnalytics_LevelWin);
  t.Field("onAnalytics_GoldEarn", &C::onAnalytics_GoldEarn);
  t.Field("onAnalytics_GoldSpend", &C::onAnalytics_GoldSpend);
  t.Field("onNotify_CanUpgrade", &C::onNotify_CanUpgrade);
  t.Field("onNotify_NotEnoughMoney", &C::onNotify_NotEnoughMoney);
  t.Field("_event_not_enough_money", &C::_event_not_enough_money);
  t.Field("onNotify_NewBoardUnlocked", &C::onNotify_NewBoardUnlocked);
  t.Field("onNotify_CharactorClearDone", &C::onNotify_CharactorClearDone);
  t.Field("onNotify_CharactorUnlocked", &C::onNotify_CharactorUnlocked);
  t.Field("onBuyToUnlockCharactorTrigger", &C::onBuyToUnlockCharactorTrigger);
  t.Field("onAdsToUnlockCharactorTrigger", &C::onAdsToUnlockCharactorTrigger);
  t.Field("onAdsToAddClear", &C::onAdsToAddClear);
  // The leading underscore separates this event from the method onAdsToAddClearDone, which takes
  // the scene's answer to the ad request.
  t.Field("_onAdsToAddClearDone", &C::_onAdsToAddClearDone);
  t.Field("onShowUnlockedBooster", &C::onShowUnlockedBooster);
  t.Field("onUnlockDailyMission", &C::onUnlockDailyMission);
  t.Field("onGameStart", &C::onGameStart);
  t.Field("onGameFinish", &C::onGameFinish);
  t.Field("onGamePause", &C::onGamePause);
  t.Field("onGameUnPause", &C::onGameUnPause);
  t.Field("onUseNitro", &C::onUseNitro);
  t.Field("onNitroCountZero", &C::onNitroCountZero);
  t.Field("onWatchAdsToGetNitroDone", &C::onWatchAdsToGetNitroDone);
  t.Field("needToHideNitroWatchAds", &C::needToHideNitroWatchAds);

  t.Method("GetDaysPlayed", &C::GetDaysPlayed);

  // Coins, upgrades and boards.
  t.Method("setCoin", &C::setCoin, {"value"});
  // The list names the arguments in order, so it has to follow the method's signature when that
  // changes.
  t.Method("AddCoin", &C::AddCoin, {"value"});
  t.Method("AddCoinWithSource", &C::AddCoinWithSource, {"value", "source"});
  t.Method("AddBonusCoin", &C::AddBonusCoin);
  t.Method("resetBonusCoin", &C::resetBonusCoin);
  t.Method("UpgradeSpeed", &C::UpgradeSpeed);
  t.Method("UpgradeAcc", &C::UpgradeAcc);
  t.Method("UpgradeHandle", &C::UpgradeHandle);
  t.Method("setBoard", &C::setBoard, {"index"});
  t.Method("unlockNextBoard", &C::unlockNextBoard);

  // Characters.
  t.Method("setCharactor", &C::setCharactor, {"index"});
  // Buying takes two steps. The answer, OnBuyToUnlockCharactorDone, carries no index and works on
  // tmp_index, which ad requests set as well, so one request should be answered before the next is
  // made.
  t.Method("buyToUnlockCharactor", &C::buyToUnlockCharactor, {"index"});
  t.Method("OnBuyToUnlockCharactorDone", &C::OnBuyToUnlockCharactorDone);
  t.Method("watchAdsToUnlockCharactor", &C::watchAdsToUnlockCharactor, {"index"});
  t.Method("OnAdsToUnlockCharactorDone", &C::OnAdsToUnlockCharactorDone);
  t.Method("watchAdsToAddClear", &C::watchAdsToAddClear);
  t.Method("onAdsToAddClearDone", &C::onAdsToAddClearDone);
  t.Method("ClearStage", &C::ClearStage);

  // Progression.
  t.Method("NextLevel", &C::NextLevel);
  t.Method("updateLevelDisplayOrigin", &C::updateLevelDisplayOrigin, {"level"});
  t.Method("IncRewardCountInLevel", &C::IncRewardCountInLevel);
  // Takes a fraction from 0 to 1, while FireLevelProgressTracking takes a whole percentage: 0.4
  // here matches 40 there.
  t.Method("updateCurrentLevelProcess", &C::updateCurrentLevelProcess, {"value"});
  t.Method("FireLevelProgressTracking", &C::FireLevelProgressTracking, {"percentage"});
  t.Method("OnLevelChanged", &C::OnLevelChanged);
  t.Method("toggleMusic", &C::toggleMusic);
  t.Method("toggleSound", &C::toggleSound);
  t.Method("toggleHaptic", &C::toggleHaptic);
  t.Method("onOffMusic", &C::onOffMusic, {"value"});
  t.Method("onOffSound", &C::onOffSound, {"value"});
  t.Method("onOffHaptic", &C::onOffHaptic, {"value"});
  t.Method("onOnOffMusicChanged", &C::onOnOffMusicChanged);
  t.Method("onOnOffSoundChanged", &C::onOnOffSoundChanged);
  t.Method("onOnOffHapticChanged", &C::onOnOffHapticChanged);
  t.Method("addOneNitro", &C::addOneNitro);
  // Adds two charges, where addOneNitro adds one and also unlocks the booster.
  t.Method("AddNitro", &C::AddNitro);
  t.Method("useNitro", &C::useNitro);
  t.Method("watchAdsToGetNitro", &C::watchAdsToGetNitro);
  t.Method("checkNeedToHideNitroWatchAds", &C::checkNeedToHideNitroWatchAds);
  t.Method("OnNitroDataChanged", &C::OnNitroDataChanged);
  t.Method("startGame", &C::startGame);
  t.Method("Pause", &C::Pause);
  t.Method("UnPause", &C::UnPause);
  // Order against Pause matters: finishing a running race reports a win only when it is not
  // paused, which the pause panel's replay relies on.
  t.Method("finishGame", &C::finishGame);

  // The providers below share this signature, the same pair that LevelManager's `request` event
  // carries, so a requester's event can be wired straight to one of them.
  const std::vector<std::string> request = {"component", "fieldName"};
  t.Method("UpdateCoin", &C::UpdateCoin, request);
  t.Method("UpdateBoardDetails", &C::UpdateBoardDetails, request);
  t.Method("updateBoardSpeedUpgradeStats", &C::updateBoardSpeedUpgradeStats, request);
  t.Method("updateBoardAccUpgradeStats", &C::updateBoardAccUpgradeStats, request);
  t.Method("updateBoardHandleUpgradeStats", &C::updateBoardHandleUpgradeStats, request);
  t.Method("updateBoardPrefab", &C::updateBoardPrefab, request);
  t.Method("updateCharactorPrefab", &C::updateCharactorPrefab, request);
  t.Method("updateBoardsList", &C::updateBoardsList, request);
  t.Method("updateCharactorList", &C::updateCharactorList, request);
  t.Method("updatePlayerData", &C::updatePlayerData, request);
  // This provider also changes state: the bonus is reset once written, so a second pull does not
  // get the same amount again.
  t.Method("updateBonusCoin", &C::updateBonusCoin, request);
  t.Method("updateSettings", &C::updateSettings, request);
  // LevelManager reads its index from a LevelManager::Data record; an answer of another kind would
  // make it fall back to its default index.
  t.Method("updateLevel", &C::updateLevel, request);
  t.Method("updateNitroData", &C::updateNitroData, request);
  t.Method("updateLeaderBoard", &C::updateLeaderBoard, request);
}

SKATE_REGISTER_TYPE(RaceDataCenter)
SKATE_REGISTER_TYPE_NAMED(RaceDataCenter::LevelWinData, "RaceDataCenter::LevelWinData")

}  // namespace skate
