// The adapter table: one row per node-event adapter, each made into a registered class of its shape
// (TriggerAdapter or ListenerAdapter) named <component>_<member>_Trigger or _Listener. Scenes add the
// adapters by these class names; which Trigger feeds which Listener is scene data.
//
// Trigger rows: component, event, the event's parameter types, hook. Listener rows: component,
// method, its parameter types (which pick the overload), gate. Types and members are named as
// reflection registers them. Departures from the two shapes are the options of their rows.

#include <array>

#include "game/adapters/adapter_class.h"
#include "game/adapters/adapter_row.h"

namespace skate::adapters {
namespace {

// The finish-level interstitial is always asked for with no level of its own, no placement and no skip.
engine::ValueList ShowInterstitialFinishLevelArguments() {
  // The values stand in the order of the row's parameter list, "Int32, String, Boolean".
  // ListenerAdapter::Call hands this list straight to the method without ConvertArgument, so each
  // value must already have its parameter's type; a change to the row's parameters has to be made
  // here as well. The row stores a pointer to this function rather than the list itself, which
  // lets the table stay constexpr; the list is built afresh on each call.
  return {engine::Value(-1), engine::Value(""), engine::Value(false)};
}

// Component, member and parameter names are plain text to the compiler, so a misspelt one still
// builds. It surfaces at run time, when Resolve fails and the adapter logs the error: a Trigger
// does so when it is created, a Listener on the first event that passes its gate and finds its
// target object. Parameter lists are split on ", ", and a Listener's list must stay within
// ListenerAdapter::kMaxParameters, which is 6; the longest here, that of the spawn methods, has
// five.
constexpr auto kAdapterTable = std::to_array<AdapterRow>({
    // Triggers of the foundation.
    Trigger("GlobalSpeedManager", "trigger_on_global_speed_changed", "Single", Hook::Code, {.olderForm = true}),
    Trigger("UpdateGlobalSpeed", "trigger_apply_global_speed", "SceneObject", Hook::Code, {.olderForm = true}),
    Trigger("PrefabPlaceholder", "onReplaced", "", Hook::Wired),
    // Triggers of the behaviour kit.
    Trigger("ZIVOMoveWithAccelerationRB", "onAngleDeltaChangedInBoundRadius", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onBoostSpeedProcess", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onBoostSpeedStart", "", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onLandFromHeight", "", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onMoveNormalSpeed", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onMoveScaleSpeed", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onMoveSpeed", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onMoveVelocityY", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onSpeedRatioChanged", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onSpeedRatioWithMaxChanged", "Single", Hook::Code),
    Trigger("ZIVOMoveWithAccelerationRB", "onStartMove", "Boolean", Hook::Code),
    Trigger("ZIVODamageDealer", "OnDeadSelf", "SceneObject", Hook::Code),
    Trigger("ZIVOFollow", "onReachTarget", "Vector3", Hook::Code),
    Trigger("ZIVORopeBridgePoolable", "OnRequestNewRope", "SceneObject, Vector3, Quaternion, Vector3, Object[]", Hook::Code),
    Trigger("ZIVOSpawner", "OnSpawn", "SceneObject, Vector3, Quaternion, Vector3, Object[]", Hook::Code),
    Trigger("ZIVOTriggerZone", "OnCollisionStaySelf", "SceneObject", Hook::Code),
    Trigger("SlopeTrajectorySpawner", "onLock", "SceneObject", Hook::Code),
    Trigger("SlopeTrajectorySpawner", "onUnlock", "SceneObject", Hook::Code),
    Trigger("VectorAngleLimiter", "OnConvertedVec2", "Vector2", Hook::Code),
    // Triggers of the spline track.
    Trigger("SplineTripProcessor", "onDeltaAngleRaw", "Single", Hook::Code),
    Trigger("SplineTripProcessor", "onDeltaAngle", "Single", Hook::Code),
    Trigger("SplineTripProcessor", "onDriftEnd", "", Hook::Code),
    Trigger("SplineTripProcessor", "onDriftStart", "Single", Hook::Code),
    Trigger("SplineTripProcessor", "OnSplineDirection", "Vector3", Hook::Code),
    Trigger("SplineTripProcessor", "OnSplineNearestT", "Single", Hook::Code),
    Trigger("SplineTripProcessor", "OnSplineUpAngle", "Single", Hook::Wired),
    // Triggers of the presentation and screens.
    Trigger("player_data_controller", "OnRequestUpdateData", "Component, String", Hook::Code),
    Trigger("you_earned_controller", "OnRequestUpdateData", "Component, String", Hook::Code),
    Trigger("CameraOrbitAnimator", "onCameraOrbitEnd", "", Hook::Code),
    Trigger("LoadingScreenController", "OnPrimaryLoadCompleted", "", Hook::Code),
    Trigger("cooldown_controller", "onProcess", "Single", Hook::Wired),
    Trigger("cooldown_controller", "onStart", "", Hook::Wired),
    Trigger("FXController", "OnDepawn", "SceneObject", Hook::Code),
    // Triggers of the race data center.
    Trigger("RaceDataCenter", "onBoardAccUpgradeChanged", "BoardUpgradeStats, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBoardDetailsChanged", "BoardDetails, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBoardHandleUpgradeChanged", "BoardUpgradeStats, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBoardPrefabChanged", "Template, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBoardsListChanged", "BoardsData, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBoardSpeedUpgradeChanged", "BoardUpgradeStats, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onBonusCoinChanged", "Int32", Hook::Code),
    Trigger("RaceDataCenter", "onCoinChanged", "Int32", Hook::Code),
    Trigger("RaceDataCenter", "onPlayerDataChanged", "DataController::Data, Boolean", Hook::Code),
    Trigger("RaceDataCenter", "onStartLoad", "", Hook::Code),
    Trigger("RaceDataCenter", "onLoaded", "", Hook::Code),
    // Triggers of the race and levels.
    Trigger("RuntimeLevelLoader", "onLevelStart", "", Hook::Code),
    Trigger("RuntimeLevelLoader", "onLevelOnStart", "", Hook::Code),
    Trigger("RuntimeLevelLoader", "onLevelOnStartObj", "SceneObject", Hook::Code),
    Trigger("RuntimeLevelLoader", "onLevelStarted", "", Hook::Code),
    Trigger("RuntimeLevelLoader", "onLevelStartedObj", "SceneObject", Hook::Code),
    Trigger("RankingBoardController", "OnRequestUpdateData", "Component, String", Hook::Code),
    Trigger("Racer", "onRacerRegistered", "Racer", Hook::Code),
    Trigger("Racer", "onRacerUnregistered", "Racer", Hook::Code),
    Trigger("Finish", "onPlayerStartFinish", "", Hook::Wired),
    Trigger("Finish", "onPlayerStartFinishHighRank", "Int32", Hook::Code),
    Trigger("Finish", "onPlayerStartFinishLowRank", "Int32", Hook::Code),
    Trigger("Finish", "onPlayerFinish", "Int32", Hook::Code),
    Trigger("LevelFinishTrigger", "onLevelFinish", "", Hook::Code),
    Trigger("ZIVOMovespeedBinder1", "OnGet_speed", "Single", Hook::Code),
    Trigger("NPC_Init", "requestUpdateStats", "IUpdateStats", Hook::Code, {.olderForm = true, .lookupLogName = "StatsCenter_UpdateNPC", .logFound = true, .paramLogName = "StatsCenter_UpdateNPC_Trigger"}),
    Trigger("CoinConsumer", "onCoinConsumeSuccess", "", Hook::Code),
    // Triggers of the on-screen joystick.
    Trigger("Joystick", "OnPointDown", "", Hook::Code),
    Trigger("Joystick", "OnPressed", "Vector2", Hook::Code),
    Trigger("Joystick", "OnReleased", "", Hook::Code),
    // Listeners of the foundation.
    Listener("GlobalSpeedManager", "applyGlobalSpeed", "SceneObject", Gate::N),
    Listener("GlobalSpeedManager", "updateGlobalSpeed", "Single", Gate::N),
    Listener("UpdateGlobalSpeed", "onGlobalSpeedChanged", "Single", Gate::N, {.olderForm = true}, "Player_onGlobalSpeedChanged_Listener"),
    Listener("JumpableObject", "Jump", "", Gate::N),
    Listener("MoveableObject", "Move", "Vector2", Gate::N),
    Listener("PoolManager", "Despawn", "SceneObject", Gate::V),
    Listener("PoolManager", "Spawn_GroundFromHigh", "SceneObject, Vector3, Quaternion, Vector3, Object[]", Gate::V),
    Listener("PoolManager", "Spawn_Hit", "SceneObject, Vector3, Quaternion, Vector3, Object[]", Gate::V),
    // Listeners of the behaviour kit.
    Listener("ZIVOMoveWithAccelerationRB", "BoostSpeed", "", Gate::V),
    Listener("ZIVOMoveWithAccelerationRB", "Move", "Vector2", Gate::A),
    Listener("ZIVOMoveWithAccelerationRB", "StartMove", "", Gate::A),
    Listener("ZIVOMoveWithAccelerationRB", "StopMove", "", Gate::A),
    Listener("ZIVOCounterMove", "setAngleChanged", "Single", Gate::V),
    Listener("ZIVOCounterMove", "setXChanged", "Single", Gate::A),
    Listener("ZIVOCounterMove", "setYChanged", "Single", Gate::A),
    Listener("ZIVOJumpRB", "Jump", "", Gate::A),
    Listener("ZIVOLook", "changePercentByMultiplier", "Single", Gate::V),
    Listener("ZIVOLook", "lookDirection", "Vector3", Gate::A, {.successLog = false}),
    Listener("ZIVOMoveRB", "Move", "Vector2", Gate::A),
    Listener("SlopeTrajectorySpawner", "Respawn", "", Gate::V),
    // Listeners of the presentation and screens.
    Listener("player_data_controller", "UpdateStats", "DataController::Data, Boolean", Gate::V),
    Listener("AudioManager", "PlayBoost", "", Gate::V),
    Listener("AudioManager", "PlayCoin", "", Gate::V),
    Listener("AudioManager", "PlayCrash", "", Gate::V),
    Listener("AudioManager", "PlayDrrift", "", Gate::V),
    Listener("AudioManager", "PlayHit", "", Gate::V),
    Listener("AudioManager", "PlayKick", "", Gate::V),
    Listener("AudioManager", "PlayRandomScreamMale", "", Gate::V),
    Listener("AudioManager", "PlaySkateboartland", "", Gate::V),
    Listener("AudioManager", "PlaySkateboartstart", "", Gate::V),
    Listener("AudioManager", "PlaySoundMove", "Single", Gate::V),
    Listener("AudioManager", "PlayWin", "", Gate::V),
    Listener("AudioManager", "StopDrrift", "", Gate::V),
    Listener("CameraFOVBySpeed", "changeShakeByMultiplier", "Single", Gate::V),
    Listener("CameraFOVBySpeed", "SetSpeed", "Single", Gate::V),
    Listener("CameraFOVBySpeed", "TriggerFOVBoost", "", Gate::V),
    Listener("ZivoCameraAutoBackwalk", "StartBackwalk", "", Gate::R),
    Listener("ZivoCameraAutoBackwalk", "StopBackwalk", "", Gate::R),
    Listener("CameraOrbitAnimator", "StartOrbit", "", Gate::V),
    Listener("GameplayEventBus", "FirePlayerHit", "", Gate::V),
    Listener("LoadingScreenController", "Lock", "SceneObject", Gate::V),
    Listener("LoadingScreenController", "Unlock", "SceneObject", Gate::V),
    Listener("LoadingScreenController", "LockSecondary", "SceneObject", Gate::V),
    Listener("LoadingScreenController", "UnlockSecondary", "SceneObject", Gate::V),
    Listener("ObjectVisibilityHandler", "Show", "", Gate::V),
    Listener("ObjectVisibilityHandler", "Hide", "", Gate::V),
    Listener("ImageFillHandler", "SetFill", "Single", Gate::V),
    Listener("LettraTextHandler", "SetText", "String", Gate::V, {.successLog = false, .truncatingText = true}),
    Listener("ZIVOBuzzEffect", "Buzz", "", Gate::A),
    Listener("ZIVOBuzzEffect", "MiniBuzz", "", Gate::V),
    Listener("ZIVOBuzzEffect", "SuperMiniBuzz", "", Gate::V),
    Listener("RandomSkybox", "ChangeSkyboxRandom", "", Gate::V),
    // Listeners of the services.
    Listener("MaxInstances", "ShowInterstitialFinishLevel", "Int32, String, Boolean", Gate::V, {.fixedArguments = ShowInterstitialFinishLevelArguments}),
    Listener("MaxInstances", "ShowRewardedUnlockCharactorOnShop", "Int32", Gate::V),
    // Listeners of the race data center.
    Listener("RaceDataCenter", "finishGame", "", Gate::V),
    Listener("RaceDataCenter", "UpdateBoardDetails", "Component, String", Gate::A),
    Listener("RaceDataCenter", "updateBoardAccUpgradeStats", "Component, String", Gate::A),
    Listener("RaceDataCenter", "updateBoardSpeedUpgradeStats", "Component, String", Gate::A),
    Listener("RaceDataCenter", "updateBoardHandleUpgradeStats", "Component, String", Gate::N),
    Listener("RaceDataCenter", "updateBoardPrefab", "Component, String", Gate::N),
    Listener("RaceDataCenter", "updateBoardsList", "Component, String", Gate::N),
    Listener("RaceDataCenter", "UpdateCoin", "Component, String", Gate::N),
    Listener("RaceDataCenter", "updateBonusCoin", "Component, String", Gate::V),
    Listener("RaceDataCenter", "updateLeaderBoard", "Component, String", Gate::V),
    Listener("RaceDataCenter", "updatePlayerData", "Component, String", Gate::V),
    // Listeners of the race and levels.
    Listener("RuntimeLevelLoader", "LoadLevel", "", Gate::A),
    Listener("RaceRankManager", "RegisterRacer", "Racer", Gate::V),
    Listener("RaceRankManager", "UnregisterRacer", "Racer", Gate::V),
    Listener("Finish", "StartFinish", "", Gate::A),
    Listener("LettrixtextBinder1", "SetAll", "String", Gate::N),
    Listener("ZIVOMovespeedBinder1", "GetAll", "", Gate::N),
    Listener("StatsCenter", "UpdateNPC", "IUpdateStats", Gate::N),
});

// The comma expression calls RegisterAdapterClasses for its effect and then yields true, which
// makes the registration part of this file's static initialisation. The table is constexpr, so it
// is complete before that code runs, and it lives as long as the program, so its rows can be
// referred to later. Static initialisers of different source files run in no fixed order, so
// wrapped components may not be registered yet at this point; that is why rows carry names to be
// looked up on first use instead of type pointers. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = (RegisterAdapterClasses(kAdapterTable), true);

}  // namespace
}  // namespace skate::adapters
