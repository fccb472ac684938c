#pragma once
// The pacing of a computer racer: it keeps the race close by setting the racer's cruising speed (its
// mover's base speed) as a multiple of the speed it started with, fires occasional short boosts,
// pulls up a racer that falls far behind the player, holds back for a few seconds one that leads a
// struggling player (the push), and, on a roll made once per race, lets the player win the last
// part. The two leading computer racers by progress (elite bots) race at full strength: no let-win,
// no push, at least 1.0.
//
// It decides five times a second from the live ranks and progress of the race's racers, boosts
// from the values of the last decision twice a second, and writes only to its own mover. Times are
// seconds of the game clock, counted from its first decision (about 0.2 s after it is enabled, paused
// or not). Random draws all come from the shared generator. Switching it off stops every loop and
// leaves the mover as last written. Logs under "[<object name>] ".

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "game/race/ai_scenario.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class Racer;
class RaceRankManager;

class RacerFeelingController : public engine::Behaviour {
  SKATE_TYPE(RacerFeelingController, engine::Behaviour)

 public:
  // --- references ---
  engine::Ref<Racer> player;                      // the player's racer
  engine::Ref<Racer> mRacer;                      // this racer's
  engine::Ref<ZIVOMoveWithAccelerationRB> mMover;  // this racer's mover
  engine::Ref<RaceRankManager> rankManager;       // the first one in the scene at creation unless set

  // --- boosts ---
  float fixedBoostPercent = 35;          // percent of speed added by every boost
  float startBoostCooldown = 3;          // seconds from the first decision to the first occasional boost
  float boostCooldownBehindPlayer = 4;   // seconds between occasional boosts while behind the player
  float boostCooldownAheadPlayer = 10;   // ...and while ahead
  float boostChanceBehind = 0.25f;       // chance per boost check while behind
  float boostChanceAhead = 0.05f;        // ...and while ahead
  float noBoostThreshold = 0.833f;       // progress from which boosts are closed (see BoostGateOpen)

  // --- speed by the player's standing (quarters of the field): AI ahead / AI behind ---
  float speedLeadingTop = 0.88f;
  float speedBehindTop = 1.02f;
  float speedLeadingMid = 0.93f;
  float speedBehindMid = 1.03f;
  float speedLeadingBottom = 0.88f;
  float speedBehindBottom = 1.05f;
  float smoothTransitionSpeed = 1.5f;    // per second of frame time: easing toward the target

  // --- catch-up ---
  float catchUpDistanceThreshold = 30;   // metres to the player from which catch-up starts
  float maxCatchUpDistance = 80;         // metres at which it is strongest
  float maxCatchUpSpeedMultiplier = 1.3f;
  float catchUpBoostChance = 0.4f;       // chance per decision at full catch-up
  float catchUpBoostCooldown = 5;        // seconds between catch-up boosts

  // --- push: a leading non-elite racer holds back for a player ranked 3rd or worse ---
  float pushSlowdownPercent = -40;       // -100..0: speed multiplier held during a push, in percent
  float pushHoldTime = 3;                // seconds a push lasts
  float pushDistanceThreshold = 50;      // greatest distance to the player for a push, metres
  float pushCooldown = 20;               // seconds between two push attempts

  // --- race phases ---
  float earlyRaceSpeedMultiplier = 1.3f;
  float earlyRaceDuration = 20;          // seconds from the first decision
  float finalStretchThreshold = 0.833f;  // progress from which a let-win decision takes effect
  float letPlayerWinChance = 70;         // 0..100: percent chance of letting the player win
  float followDistance = 5;              // metres a letting racer behind the player keeps
  float followSpeedMultiplier = 0.95f;
  float finalFifthThreshold = 0.8f;      // progress that starts the final fifth
  int eliteBotCount = 2;                 // leading computer racers that count as elite

  float originalBaseSpeed = 0;  // the mover's base speed at the first decision; multipliers apply to it

  // Whether this racer's last seen rank is better than the player's.
  bool isOverPlayer() const { return cachedAIRank < cachedPlayerRank; }

  static void Bind(engine::TypeBuilder<RacerFeelingController>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine MainBehaviorLoop();
  engine::Routine BoostManagerLoop();
  engine::Routine PushCoroutine();

  // --- decisions (racer_feeling_controller_decisions.cpp) ---
  void DecisionTick();
  bool CheckInitialization();
  bool ValidateRacers();
  void UpdateCachedData();
  void UpdateFinalFifthStatus();
  void UpdateEliteStatus();
  void HandleBaseSpeed();
  void HandleCatchUp();
  bool ShouldProtectPlayerLead();
  void ApplyFinalStretchProtection();
  bool ShouldActivatePushMechanic();
  void ActivatePushMechanic();
  // --- boosts ---
  void BoostTick();
  bool BoostGateOpen() const;
  void TriggerSingleBoost();
  void FireBoost();

  bool IsAhead() const { return isOverPlayer(); }

  float targetSpeedMultiplier = 1;
  float currentSpeedMultiplier = 1;
  bool initialized = false;
  bool isEliteBot = false;
  float cachedCurrentTime = 0;
  float lastBoostTime = -100;
  float lastCatchUpBoostTime = -100;
  float raceStartTime = -1;
  bool isWaitingForPush = false;
  float lastPushTime = -100;
  bool shouldLetPlayerWin = false;
  bool hasDecidedFinalStretch = false;
  bool isInFinalFifth = false;
  int cachedPlayerRank = 0;
  int cachedAIRank = 0;
  int cachedTotalRacers = 0;
  float cachedPlayerProgress = 0;
  float cachedAIProgress = 0;
  float cachedDistanceToPlayer = 0;
  AIScenario currentScenario;
  engine::RoutineHandle mainBehaviorCoroutine;
  engine::RoutineHandle boostManagerCoroutine;
  engine::RoutineHandle pushCoroutine;
  std::vector<float> progressScratch_;  // the elite ranking's progress list, kept to reuse its memory
};

}  // namespace skate
