#!/usr/bin/env python3
# Writes assets/scenes/MainGame.json: the main scene's objects, the editor-wired events between them,
# their node-event adapters and the event bindings of the scene's own plain callbacks. The racer,
# coin, joystick, nitro, result-layer, audio, haptics and ad-manager templates carry their own node
# events; the audio manager's and the vibration controller's listeners are written here too, from
# the tables of race sounds and haptics, and the daily missions' bus listener.
import json
import os
levels = [f"Level_{i}" for i in range(1, 6)]
def ref(i, comp=None, path=None):
    r = {"ref": i}
    if path: r["path"] = path
    if comp: r["component"] = comp
    return r
def node(i, name, type_, fields):
    return {"id": i, "name": name, "components": [{"id": i + 1, "type": type_, "fields": fields}]}
def events(i, nodes):
    return {"id": i, "name": "NodeEvents", "children": nodes}
def call(target, method, mode=None):
    l = {"target": target, "method": method}
    if mode: l["mode"] = mode
    return l
DC = ref(11)
AUDIO = ref(120, "AudioManager")
LOADING = ref(150, "LoadingScreenController")
SETTINGS = ref(75, "settings_ui_controller")
NITRO = ref(72, "nitro_controller")
BRIDGE = ref(110, "AnalyticsBridge", "AnalyticsBridge")
WHEEL = ref(170, "roulette_controller", "Roulette")
ADS = ref(100, "MaxInstances", "MaxInstances")
VIB = ref(130, "VibrateController")
def bind(src, src_comp, event, dst, dst_comp, method):
    return {"sourceObject": src, "sourceComponent": src_comp, "sourceEvent": event, "targetObject": dst,
            "targetComponent": dst_comp, "targetMethod": method, "bindingType": "EventToMethod"}
GARAGE = lambda p: ref(80, path=p)

# The race's sounds and haptics: the bus events (raised by the player's racer, its coins and its
# finish) that the audio manager's and the vibration controller's node listeners answer. They are
# written into those two templates, whose objects the scene places.
SOUND_LISTENERS = [
    ("PlayWin", ["PlayerStartFinish"]),
    ("PlayCoin", ["CoinTaken"]),
    ("PlaySkateboartland", ["PlayerLanded"]),
    ("PlayBoost", ["PlayerBoostStart"]),
    ("PlayDrrift", ["PlayerDriftStart"]),
    # The drift sound loops: it also ends with the race.
    ("StopDrrift", ["PlayerDriftEnd", "PlayerStartFinish"]),
    ("PlayKick", ["PlayerPush"]),
    ("PlayHit", ["PlayerPush"]),
    ("PlayCrash", ["PlayerKnockedOff"]),
    ("PlaySoundMove", ["PlayerMoveSpeed"]),
]
HAPTIC_LISTENERS = [
    ("Success", ["PlayerStartFinish"]),
    ("Soft", ["PlayerLanded"]),
    ("Peek", ["PlayerDriftStart"]),
    ("Double", ["PlayerBoostStart"]),
    ("Impact", ["PlayerPush"]),
    ("Crash", ["PlayerKnockedOff"]),
]
BINDINGS = [
    bind(ref(30), "RuntimeLevelLoader", "onLevelStarted", ref(60), "cooldown_controller", "Active"),
    bind(ref(170, path="Leaderboard"), "leaderboard_ui_controller", "onNoThank", GARAGE("Lobby/UpgradeButton"),
         "bt_upgrade_controller", "showUpgrade"),
    bind(GARAGE("Garage/TopBar/Coins"), "ui_coin_controller", "onRequestUpdateCoin", ref(10), "RaceDataCenter", "UpdateCoin"),
    bind(ref(10), "RaceDataCenter", "onCoinChanged", GARAGE("Garage/TopBar/Coins"), "ui_coin_controller", "UpdateCoin"),
    bind(GARAGE("Garage/Details"), "ui_details_controller", "onRequestUpdateBoardDetails", ref(10), "RaceDataCenter", "UpdateBoardDetails"),
    bind(ref(10), "RaceDataCenter", "onBoardDetailsChanged", GARAGE("Garage/Details"), "ui_details_controller", "UpdateStats"),
]
for row, track in [("SpeedRow", "Speed"), ("AccRow", "Acc"), ("HandleRow", "Handle")]:
    r = GARAGE("Garage/UpgradeTab/" + row)
    BINDINGS += [
        bind(r, "ui_upgrade_controller", "onRequestUpdateBoardDetails", ref(10), "RaceDataCenter", f"updateBoard{track}UpgradeStats"),
        bind(ref(10), "RaceDataCenter", f"onBoard{track}UpgradeChanged", r, "ui_upgrade_controller", "UpdateStats"),
        bind(r, "ui_upgrade_controller", "onBtnUpgradeClick", ref(10), "RaceDataCenter", f"Upgrade{track}"),
    ]
def set_active(target, on):
    return {"target": target, "method": "SetActive", "mode": "Bool", "argument": {"type": "Boolean", "value": on}}

# The garage's characters and the rewarded placements other than the wheel's: the requests, the ads'
# answers and the screens they feed. Every finished ad is one watched ad of the race.
CHAR_LIST = ref(80, "CharactorRecyclableScroller", "Garage/CharactorTab/CharactorList")
CHAR_STAGE = ref(80, "GarageCharactorController", "Garage/Stage/CharactorSlot")
GARAGE_CTRL = ref(80, "garage_controller", "Garage")
RANKING = ref(170, "RankingBoardController", "Leaderboard/Panel/Board")
DIALOG_SHOW = ref(170, "ObjectVisibilityHandler", "UnlockDialog")
GIFT = ref(170, "get_coin_controller", "GetCoin")
MISSION_SCREEN = ref(160, "DailyMissionUI")
AD_WATCHED = call(DC, "IncRewardCountInLevel", "Void")
DC_CHARACTERS = {
    # The purchase is answered inside its raise: the coins are taken and the character unlocked in one call.
    "onBuyToUnlockCharactorTrigger": [call(DC, "OnBuyToUnlockCharactorDone")],
    # A character unlocked by coins or ads is the one raced with from then on.
    "onNotify_CharactorUnlocked": [call(DC, "setCharactor")],
    "onCharactorsListChanged": [call(CHAR_LIST, "UpdateStats")],
    "onCharactorPrefabChanged": [call(CHAR_STAGE, "UpdateStats"), call(GARAGE_CTRL, "onDataChanged", "Void")],
    # The last-clear offer's ad, and the clear it buys shown on the result board's unlock meter.
    "onAdsToAddClear": [call(ADS, "ShowRewardedAdGetLastPercentOfLockedCharactor", "Void")],
    "_onAdsToAddClearDone": [call(RANKING, "updateUnlockCharactor")],
    # Two nitro charges for an ad.
    "onWatchAdsToGetNitroDone": [call(ADS, "ShowRewardedAdd2Booster", "Void")],
    # Short of coins: the offer of coins for an ad.
    "_event_not_enough_money": [set_active(ref(170, path="GetCoin"), True)],
}
AD_ANSWERS = {
    "onFinishOfWatchRewardedAdGetLastPercentOfLockedCharactor": [call(DC, "onAdsToAddClearDone"), AD_WATCHED],
    "onFinishOfWatchRewardUnlockDialogCharactor": [call(DC, "OnAdsToUnlockCharactorDone"), AD_WATCHED,
                                                   call(DIALOG_SHOW, "Hide")],
    "onFinishOfWatchRewardUnlockCharactorOnShop": [call(DC, "OnAdsToUnlockCharactorDone", "Void"), AD_WATCHED],
    "onFinishOfWatchRewardBonusCoin": [call(GIFT, "getCoin"), AD_WATCHED],
    "onFinishOfWatchRewardAdd2Booster": [call(DC, "AddNitro"), AD_WATCHED],
    "onFinishOfWatchRewardedAdGetMissionAgain": [call(MISSION_SCREEN, "OnWatchAdsSuccess"), AD_WATCHED],
}
GARAGE_CHARACTERS = [
    {"path": "Garage/CharactorTab/CharactorList", "component": "CharactorRecyclableScroller", "fields": {
        "onRequestUpdateCharactorsList": [call(DC, "updateCharactorList")]}},
    {"path": "Garage/Stage/CharactorSlot", "component": "GarageCharactorController", "fields": {
        "onRequestUpdateCharactorPrefab": [call(DC, "updateCharactorPrefab")]}},
]
RESULT_PLACEMENTS = [
    {"path": "Leaderboard/Panel/UnlockMeter/LastClear", "component": "Button", "fields": {"onClick": [
        call(DC, "watchAdsToAddClear", "Void")]}},
    {"path": "UnlockDialog", "component": "UnlockDialogController", "fields": {"_watchAdToUnlockCharactor": [
        call(DC, "watchAdsToUnlockCharactor"), call(ADS, "ShowRewardedUnlockDialogCharactor", "Void")]}},
    {"path": "GetCoin", "component": "get_coin_controller", "fields": {"onWatchAdsToGet200CoinDone": [
        call(ADS, "ShowRewardedBonusCoin", "Void")]}},
]
# The finish interstitial: the first one may come half a minute after the start (the remote values then
# space them and hold them back until the second level), and the result board waits for its close.
INTERSTITIAL_CAPPING = [{"path": "PluginManager", "component": "PluginManager", "fields": {"timeStartShowInter": 30}}]
INTERSTITIAL_ANSWER = {"onActionOfShowInterstitialFinishLevel": [call(ref(180, "ObjectVisibilityHandler"), "Show")]}
NITRO_AD = [{"path": "Button/WatchAds", "component": "Button", "fields": {"onClick": [
    call(DC, "watchAdsToGetNitro", "Void")]}}]
MISSION_AD = [{"path": "Panel/AdsPanel/WatchAdsButton", "component": "Button", "fields": {"onClick": [
    call(ADS, "ShowRewardedAdGetMissionAgain", "Void")]}}]
# The daily missions count what the player does: the coins a reward screen pays, a board step bought,
# a won level (the data center's calls below) and a push of another racer (the bus's node listener).
MISSIONS = ref(140, "DailyMissionController", "DailyMissionController")
MISSION_BUS = ref(140, "GameplayEventBus", "GameplayEventBus")
COINS_EARNED = call(MISSION_BUS, "FireCoinsEarned")
MISSION_LISTENERS = [("FirePlayerHit", ["PlayerPush"])]
# The mission screen opens from the lobby's button, shown once the missions are unlocked (and at every
# start from then on). Each row and the main reward have a payout of their own on the screen: a coin
# row hands it its amount at every refresh, and its claim button pays it into the data center. A
# booster row hands none, so a new set clears the amounts left from the last one first (the payouts
# hear of the new set before the screen refreshes): a booster claim pays nothing.
MISSIONS_BUTTON = GARAGE("Lobby/MissionsButton")
MISSION_PAYOUTS = [ref(160, "get_coin_controller", f"Panel/Rewards/{p}") for p in ["Row1", "Row2", "Row3", "Main"]]
def set_int(target, method, value):
    return {"target": target, "method": method, "mode": "Int", "argument": {"type": "Int32", "value": value}}
MISSION_CONTROLLER = [{"path": "DailyMissionController", "component": "DailyMissionController", "fields": {
    "onUnlocked": [set_active(MISSIONS_BUTTON, True)],
    # The main reward claimed: the panel offering the next set for an ad.
    "onMainClaimed": [call(MISSION_SCREEN, "ShowAdsPanel")],
    "onSetAdvanced": [set_int(p, "setBonusCoin", 0) for p in MISSION_PAYOUTS]}}]
MISSION_SCREEN_OPENER = [{"path": "Lobby/MissionsButton", "component": "Button", "fields": {"onClick": [
    set_active(ref(160), True)]}}]
MISSION_REWARDS = [{"path": "Panel/Rewards/" + p, "component": "get_coin_controller", "fields": {"_takeReward": [
    call(DC, "AddCoin")]}} for p in ["Row1", "Row2", "Row3", "Main"]]
DC_CHARACTER_NODES = [
    node(211, "setCharactor", "RaceDataCenter_setCharactor_Listener", {"inputEventNames": ["CharactorSelected"]}),
    node(213, "buyToUnlockCharactor", "RaceDataCenter_buyToUnlockCharactor_Listener", {"inputEventNames": ["CharactorBuy"]}),
    node(215, "watchAdsToUnlockCharactor", "RaceDataCenter_watchAdsToUnlockCharactor_Listener",
         {"inputEventNames": ["CharactorWatchAds"]}),
]

# The garage's boards: the list and the stage's model follow the data center; a row's tap selects.
BOARD_LIST, BOARD_STAGE = GARAGE("Garage/BoardTab/BoardList"), GARAGE("Garage/Stage/BoardSlot")
BINDINGS += [
    bind(BOARD_LIST, "BoardRecyclableScroller", "onRequestUpdateBoardsList", ref(10), "RaceDataCenter", "updateBoardsList"),
    bind(ref(10), "RaceDataCenter", "onBoardsListChanged", BOARD_LIST, "BoardRecyclableScroller", "UpdateStats"),
    bind(BOARD_STAGE, "GarageSkateboardController", "onRequestUpdateBoardPrefab", ref(10), "RaceDataCenter", "updateBoardPrefab"),
    bind(ref(10), "RaceDataCenter", "onBoardPrefabChanged", BOARD_STAGE, "GarageSkateboardController", "UpdateStats"),
]
DC_BOARDS = {"onBoardDataChanged": [call(GARAGE_CTRL, "onDataChanged")]}
# The booster's unlock: reaching the third level with the booster still locked shows the notice, whose
# claim is the first single nitro (it unlocks the booster) and closes it.
BOOSTER_PANEL = ref(200, path="Panel")
DC_BOOSTER = {"onShowUnlockedBooster": [set_active(BOOSTER_PANEL, True)]}
BOOSTER_CLAIM = [{"path": "Panel/Claim", "component": "Button", "fields": {"onClick": [
    call(DC, "addOneNitro", "Void"), set_active(BOOSTER_PANEL, False)]}}]
DC_BOARD_NODES = [node(217, "setBoard", "RaceDataCenter_setBoard_Listener", {"inputEventNames": ["BoardSelected"]})]

scene = {"objects": [
  {"id": 100, "template": "services/AdServices.json", "name": "Services", "overrides": [
      # The multiplier wheel's rewarded ad answers the wheel; a watched one counts for the race.
      {"path": "MaxInstances", "component": "MaxInstances", "fields": {
          "onFinishOfWatchRewardXXX": [call(WHEEL, "onXXXReward"), call(DC, "IncRewardCountInLevel")],
          "onFailOfWatchRewardXXX": [call(WHEEL, "onXXXFailed")], **AD_ANSWERS, **INTERSTITIAL_ANSWER}},
      *INTERSTITIAL_CAPPING]},
  {"id": 110, "template": "services/PurchaseServices.json", "name": "PurchaseServices"},
  {"id": 120, "template": "audio/AudioManager.json", "name": "AudioManager"},
  {"id": 130, "template": "haptics/VibrateController.json", "name": "VibrateController"},
  {"id": 140, "template": "missions/DailyMissions.json", "name": "DailyMissions", "overrides": MISSION_CONTROLLER},
  {"id": 10, "name": "RaceDataCenter", "components": [{"id": 11, "type": "RaceDataCenter", "fields": {
      "boards": [{"asset": f"boards/{b}.json"} for b in ["Board01_StreetClassic", "Board02_NeonCruiser", "Board03_ThunderPro"]],
      "charactors": [{"asset": f"characters/{c}.json"} for c in ["Charactor00_Kai", "Charactor01_Mia", "Charactor02_Leo", "Charactor03_Zoe"]],
      "audioManager": AUDIO,
      "vib": VIB,
      "rankManager": ref(41),
      "onLevelChanged": [call(ref(21), "UpdateStats")],
      "onToggleMusicChanged": [call(AUDIO, "SetMusicEnabled")],
      "onSettingsChanged": [call(SETTINGS, "UpdateStats")],
      "onNitroDataChanged": [call(NITRO, "UpdateStats")],
      "onGameStart": [call(AUDIO, "PlaySkateboartstart"), call(VIB, "Medium")],
      # A step bought in the garage.
      "onBoardDataUpdate": [call(AUDIO, "PlayUpgrade"), call(VIB, "Pop"), call(MISSION_BUS, "FireBoardUpgraded")],
      # A nitro charge spent starts the button's countdown, whose start boosts the player's racer.
      "onUseNitro": [call(NITRO, "Active")],
      "onAnalytics_FirstOpen": [call(BRIDGE, "First_Open")],
      "onAnalytics_FirstOpenLoading": [call(BRIDGE, "First_Open_Loading")],
      "onAnalytics_SessionStart": [call(BRIDGE, "Session_Start")],
      "onAnalytics_LevelStart": [call(BRIDGE, "Level_Start")],
      "onAnalytics_LevelProgress": [call(BRIDGE, "Level_Progress")],
      # A won level (every finish of a running race moves the game on) is one stage clear for the
      # character in progress.
      "onAnalytics_LevelWin": [call(BRIDGE, "Level_Win"), call(DC, "ClearStage", "Void"),
                               call(MISSION_BUS, "FireLevelCleared", "Void")],
      # The daily missions open once the player has reached the fourth level.
      "onUnlockDailyMission": [call(MISSIONS, "Unlock")],
      # A fully upgraded last-reached board hands the chain on to the next board.
      "onCurrentBoardUpdateDone": [call(DC, "unlockNextBoard")],
      "onAnalytics_GoldEarn": [call(BRIDGE, "Gold_Earn")],
      "onAnalytics_GoldSpend": [call(BRIDGE, "Gold_Spend")],
      **DC_CHARACTERS,
      **DC_BOARDS,
      **DC_BOOSTER,
  }}],
   "children": [events(12, [
      node(13, "onPlayerDataChanged", "RaceDataCenter_onPlayerDataChanged_Trigger", {"eventName": "PlayerDataChanged"}),
      node(15, "updatePlayerData", "RaceDataCenter_updatePlayerData_Listener", {"inputEventNames": ["RequestPlayerData"]}),
      node(17, "finishGame", "RaceDataCenter_finishGame_Listener", {"inputEventNames": ["PlayerStartFinish"]}),
      node(191, "updateLeaderBoard", "RaceDataCenter_updateLeaderBoard_Listener", {"inputEventNames": ["RequestLeaderBoard"]}),
      node(193, "updateBonusCoin", "RaceDataCenter_updateBonusCoin_Listener", {"inputEventNames": ["RequestBonusCoin"]}),
      node(195, "updateCurrentLevelProcess", "RaceDataCenter_updateCurrentLevelProcess_Listener",
           {"inputEventNames": ["PlayerNearestT"]}),
      node(197, "AddBonusCoin", "RaceDataCenter_AddBonusCoin_Listener", {"inputEventNames": ["CoinTaken"]}),
      *DC_CHARACTER_NODES,
      *DC_BOARD_NODES,
   ])]},
  {"id": 20, "name": "LevelManager", "components": [{"id": 21, "type": "LevelManager", "fields": {
      "levels": [{"levelIndex": i + 1, "config": {"asset": f"levels/{n}.json"}} for i, n in enumerate(levels)],
      "level_configs": [{"asset": f"levels/{n}.json"} for n in levels],
      "showGenerateButtons": False,
      "request": [call(DC, "updateLevel")],
      "onLevelSelected": [call(ref(31), "LoadLevelSO")],
      "onLevelDisplayOriginChanged": [call(DC, "updateLevelDisplayOrigin")],
      "onLevelSelectedIndex": [call(ADS, "setCurrentLevel")],
      "onLock": [call(LOADING, "Lock")],
      "onUnlock": [call(LOADING, "Unlock")],
  }}]},
  {"id": 30, "name": "Level", "components": [{"id": 31, "type": "RuntimeLevelLoader", "fields": {
      "loadOnStart": False, "batchSize": 5}}]},
  {"id": 40, "name": "RaceRankManager", "components": [{"id": 41, "type": "RaceRankManager"}],
   "children": [events(42, [
      node(43, "RegisterRacer", "RaceRankManager_RegisterRacer_Listener", {"inputEventNames": ["RacerRegistered"]}),
      node(45, "UnregisterRacer", "RaceRankManager_UnregisterRacer_Listener", {"inputEventNames": ["RacerUnregistered"]}),
   ])]},
  {"id": 60, "name": "Countdown", "components": [
      {"id": 61, "type": "cooldown_controller", "fields": {"cooldown_time": 3, "onDone": [call(DC, "startGame")]}}]},
  {"id": 50, "template": "templates/camera/RaceCameraRig.json", "name": "Race Camera Rig", "overrides": [
      {"path": "Camera Orbit/Camera Holder/Main Camera", "component": "MotionBlurController",
       "fields": {"autoUseParent": True}}]},
  {"id": 70, "name": "RaceScreen", "components": [
      {"id": 701, "type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"id": 702, "type": "Canvas", "fields": {"sortingOrder": 10}}],
   "children": [
      {"id": 71, "template": "ui/race/Joystick.json", "name": "Joystick"},
      {"id": 72, "template": "ui/race/NitroButton.json", "name": "NitroButton", "overrides": [
          {"component": "nitro_controller", "fields": {"requestUpdate": [call(DC, "updateNitroData")]}}, *NITRO_AD,
          # The button spends a charge (its advertisement offers two when it has none).
          {"path": "Button", "component": "Button", "fields": {"onClick": [call(DC, "useNitro", "Void")]}}]},
      {"id": 73, "template": "ui/race/RoadProgressBar.json", "name": "RoadProgressBar"},
      {"id": 74, "template": "ui/race/PausePanel.json", "name": "PauseUI", "overrides": [
          {"component": "pause_ui_controller", "fields": {"dataCenter": DC, "runtimeLevelLoader": ref(31)}}]},
      {"id": 75, "template": "ui/race/SettingsPanel.json", "name": "SettingsPanel", "active": False, "overrides": [
          {"component": "settings_ui_controller", "fields": {"_OnRequestUpdateData": [call(DC, "updateSettings")]}}]},
   ]},
  {"id": 80, "template": "ui/Garage.json", "name": "GarageLayer", "overrides": [
      {"path": "Garage", "component": "garage_controller", "fields": {"raceDataCenter": DC, "loadingScreenController": LOADING}},
      *GARAGE_CHARACTERS, *MISSION_SCREEN_OPENER]},
  {"id": 170, "template": "ui/ResultLayer.json", "name": "ResultLayer", "overrides": [
      {"path": "Leaderboard/Panel/YouEarned", "component": "you_earned_controller", "fields": {"_takeReward": [
          call(DC, "AddCoin"), COINS_EARNED]}},
      {"path": "GetCoin", "component": "get_coin_controller", "fields": {"_takeReward": [call(DC, "AddCoin"), COINS_EARNED]}},
      # Stopping the wheel asks for the rewarded ad that pays the multiplied total.
      {"path": "Roulette/Stop", "component": "Button", "fields": {"onClick": [
          call(WHEEL, "OnXXXClick", "Void"), call(ADS, "ShowRewardedXXX", "Void")]}},
      *RESULT_PLACEMENTS]},
  # Shows the result board a moment after the finish interstitial has had its turn (at once when none shows).
  {"id": 180, "name": "ResultShow", "components": [
      {"id": 181, "type": "ObjectVisibilityHandler", "fields": {"targetObject": ref(170, path="Leaderboard/Panel"), "showDelay": 1.5}}]},
  # The plain callbacks of the scene's own objects, joined by name.
  {"id": 190, "name": "SceneBindings", "components": [{"id": 199, "type": "ObjectBinder", "fields": {"bindings": BINDINGS}}]},
  {"id": 200, "template": "ui/BoosterUnlocked.json", "name": "BoosterUnlocked", "overrides": BOOSTER_CLAIM},
  {"id": 150, "template": "ui/LoadingScreen.json", "name": "LoadingScreen"},
  {"id": 160, "template": "ui/DailyMissionScreen.json", "name": "DailyMissionScreen", "active": False,
   "overrides": [*MISSION_AD, *MISSION_REWARDS]},
]}

# Compact layout: one line per component, as the other authored scenes.
def dump(o, ind=0):
    sp = "  " * ind
    if isinstance(o, dict) and ("type" in o and "id" in o and len(json.dumps(o, ensure_ascii=False)) < 110):
        return json.dumps(o, ensure_ascii=False)
    if isinstance(o, dict):
        if len(json.dumps(o, ensure_ascii=False)) < 100: return json.dumps(o, ensure_ascii=False)
        items = [f'{sp}  {json.dumps(k)}: {dump(v, ind + 1)}' for k, v in o.items()]
        return "{\n" + ",\n".join(items) + f"\n{sp}}}"
    if isinstance(o, list):
        if len(json.dumps(o, ensure_ascii=False)) < 100: return json.dumps(o, ensure_ascii=False)
        return "[\n" + ",\n".join(f"{sp}  {dump(v, ind + 1)}" for v in o) + f"\n{sp}]"
    return json.dumps(o, ensure_ascii=False)
assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
with open(os.path.join(assets, "scenes", "MainGame.json"), "w", encoding="utf-8") as f:
    f.write(dump(scene) + "\n")

# The node listeners of a template placed by the scene: its "NodeEvents" child, one node per row.
def write_listeners(path, component, rows, owner=None):
    path = os.path.join(assets, path)
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    root = doc["root"]
    if owner: root = next(c for c in root["children"] if c["name"] == owner)
    holder = next(c for c in root["children"] if c["name"] == "NodeEvents")
    holder["children"] = [node(holder["id"] + 1 + 2 * i, method, f"{component}_{method}_Listener",
                               {"inputEventNames": names}) for i, (method, names) in enumerate(rows)]
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc) + "\n")
write_listeners("audio/AudioManager.json", "AudioManager", SOUND_LISTENERS)
write_listeners("haptics/VibrateController.json", "VibrateController", HAPTIC_LISTENERS)
write_listeners("missions/DailyMissions.json", "GameplayEventBus", MISSION_LISTENERS, owner="GameplayEventBus")
