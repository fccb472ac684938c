/*
 * Runs the timed side of a computer racer's pacing: one endless loop for decisions, another for
 * boost checks, and a short routine for each push. Decisions refresh the cached standings, clock
 * and elite flag, and the boost checks work from those caches, so they are only as fresh as the
 * last decision that got through. isWaitingForPush links the three: it goes up before a push
 * starts, holds off occasional boosts and new speed choices, and comes down when the push routine
 * ends by itself.
 */
#include "game/race/racer_feeling_controller.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {
constexpr float kDecisionInterval = 0.2f;  // seconds between two decisions
constexpr float kBoostCheckInterval = 0.5f;  // seconds between two boost checks
}  // namespace

void RacerFeelingController::OnCreate() {
  currentScenario = AIScenario::GetRandomScenario();
  // Without a manager, set or found, CheckInitialization keeps failing, so neither decisions nor
  // boosts begin.
  if (!rankManager) rankManager = engine::World::Current().FindObjectOfType<RaceRankManager>();
  cachedCurrentTime = engine::Time::time();
  shouldLetPlayerWin = false;
  hasDecidedFinalStretch = false;
  isInFinalFifth = false;
  engine::Log::Info(fmt::format("[{}] Scenario: {} | Let Player Win Chance: {}%", ShownName(name()),
                                currentScenario.name, letPlayerWinChance),
                    this);
}

void RacerFeelingController::OnEnable() {
  // Stopping a loop that is still held keeps a single copy of each; a second one would double the
  // decision or boost rate.
  if (mainBehaviorCoroutine) StopRoutine(mainBehaviorCoroutine);
  if (boostManagerCoroutine) StopRoutine(boostManagerCoroutine);
  mainBehaviorCoroutine = StartRoutine(MainBehaviorLoop());
  boostManagerCoroutine = StartRoutine(BoostManagerLoop());
}

void RacerFeelingController::OnDisable() {
  StopAllRoutines();
  mainBehaviorCoroutine = boostManagerCoroutine = pushCoroutine = {};
}

engine::Routine RacerFeelingController::MainBehaviorLoop() {
  for (;;) {
    // Both loops wait before acting, so decisions at about 0.2 s and 0.4 s have normally filled
    // the caches before the first boost check at about 0.5 s.
    co_await engine::Seconds(kDecisionInterval);
    DecisionTick();
  }
}

engine::Routine RacerFeelingController::BoostManagerLoop() {
  for (;;) {
    co_await engine::Seconds(kBoostCheckInterval);
    BoostTick();
  }
}

// ---------------------------------------------------------------------------------------------
// Boosts

bool RacerFeelingController::BoostGateOpen() const {
  // Open once the player's progress reaches 1, for an elite racer, or while both are below the
  // threshold. With 0.833, a player at 0.80 and a non-elite racer at 0.85 close it, and it stays
  // closed until the player gets to 1 or the racer turns elite.
  return cachedPlayerProgress >= 1.0f || isEliteBot ||
         (cachedPlayerProgress < noBoostThreshold && cachedAIProgress < noBoostThreshold);
}

// Checks nothing itself: callers must have tested mMover and the gate, and stamp lastBoostTime so
// that the cooldowns count this boost.
void RacerFeelingController::FireBoost() {
  mMover->SetBoostDecayEnabled(true);
  mMover->BoostSpeedWithDecay(fixedBoostPercent, false);
}

// Works from the last decision's values, its time included.
void RacerFeelingController::BoostTick() {
  // Until the first decision raceStartTime is still -1, so the cooldown test below would measure
  // from a start that never happened.
  if (!initialized || !mMover || mMover->isPause || isWaitingForPush) return;
  if (cachedCurrentTime - raceStartTime < startBoostCooldown) return;
  if (!BoostGateOpen()) return;
  const bool ahead = IsAhead();
  // Catch-up boosts stamp lastBoostTime too and so delay this one. After a boost at 10 s, a racer
  // behind the player may boost again from 14 s and one ahead from 20 s.
  if (cachedCurrentTime - lastBoostTime < (ahead ? boostCooldownAheadPlayer : boostCooldownBehindPlayer)) return;
  // At a chance of 0.25 and two checks a second, a boost takes four checks on average, about two
  // seconds, once the cooldown is over.
  if (!(engine::Random::Shared().value() < (ahead ? boostChanceAhead : boostChanceBehind))) return;
  TriggerSingleBoost();
}

void RacerFeelingController::TriggerSingleBoost() {
  if (!BoostGateOpen()) return;
  // Stamped with the decision's clock, the same one the cooldown tests read, so the differences
  // never mix two times.
  lastBoostTime = cachedCurrentTime;
  FireBoost();
  engine::Log::Info(fmt::format("[{}] Single Boost fired: {}% | Progress: {:.2f} | Elite: {}", ShownName(name()),
                                fixedBoostPercent, cachedAIProgress, isEliteBot ? "True" : "False"),
                    this);
}

// ---------------------------------------------------------------------------------------------
// Push

void RacerFeelingController::ActivatePushMechanic() {
  // Must be raised before the routine starts: with a hold time of 0 the routine lowers it on its
  // first pass, and raising it afterwards could leave it up for good.
  isWaitingForPush = true;
  // The cooldown runs from the start of the push, so 20 s with a 3 s hold leaves about 17 s before
  // the next attempt. A failed push roll stamps the same field.
  lastPushTime = cachedCurrentTime;  // this decision's time
  if (pushCoroutine) StopRoutine(pushCoroutine);
  pushCoroutine = StartRoutine(PushCoroutine());
  engine::Log::Info(fmt::format("[{}] *** PUSH ACTIVATED *** Dist:{:.1f} Hold:{}s SlowPercent:{}%", ShownName(name()),
                                cachedDistanceToPlayer, pushHoldTime, pushSlowdownPercent),
                    this);
}

// Holds the slowdown every frame, from the frame it starts in, for pushHoldTime seconds of frame
// time; a boost running meanwhile is not slowed.
engine::Routine RacerFeelingController::PushCoroutine() {
  // Held locally so that the mover that was slowed is also the one restored, even if mMover is
  // reassigned during the push.
  const engine::Ref<ZIVOMoveWithAccelerationRB> mover = mMover;
  if (mover) {
    mover->SetBoostDecayEnabled(true);
    mover->SetTargetBoostMultiplier(0);
  }
  engine::Log::Info(fmt::format("[{}] PushCoroutine START | SlowPercent:{}% | holding {}s", ShownName(name()),
                                pushSlowdownPercent, pushHoldTime),
                    this);
  float elapsed = 0;
  for (;;) {
    // Tested on every pass because the mover can be destroyed during the wait. Each exit lowers
    // the flag; otherwise boosts and later speed choices would stay blocked.
    if (!mover) {  // the mover is gone: nothing to hold back
      isWaitingForPush = false;
      co_return;
    }
    if (elapsed >= pushHoldTime) {
      // The value is a percentage offset: -40 slows the racer and 0 takes the slowdown away.
      mover->SetSpeedMultiplier(0);
      isWaitingForPush = false;
      engine::Log::Info("[" + ShownName(name()) + "] PushCoroutine END | speed restored", this);
      co_return;
    }
    // Frames spent boosting still count towards the hold, so a 1 s boost within a 3 s push leaves
    // about 2 s of slowdown.
    if (!mover->IsBoosting()) mover->SetSpeedMultiplier(pushSlowdownPercent);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

// ---------------------------------------------------------------------------------------------

void RacerFeelingController::Bind(engine::TypeBuilder<RacerFeelingController>& t) {
  using C = RacerFeelingController;
  t.Field("player", &C::player).Header("References");
  t.Field("mRacer", &C::mRacer);
  t.Field("mMover", &C::mMover);
  t.Field("rankManager", &C::rankManager);
  t.Field("fixedBoostPercent", &C::fixedBoostPercent).Header("Boost");
  t.Field("startBoostCooldown", &C::startBoostCooldown);
  t.Field("boostCooldownBehindPlayer", &C::boostCooldownBehindPlayer);
  t.Field("boostCooldownAheadPlayer", &C::boostCooldownAheadPlayer);
  t.Field("boostChanceBehind", &C::boostChanceBehind);
  t.Field("boostChanceAhead", &C::boostChanceAhead);
  t.Field("noBoostThreshold", &C::noBoostThreshold);
  t.Field("speedLeadingTop", &C::speedLeadingTop).Header("Speed");
  t.Field("speedBehindTop", &C::speedBehindTop);
  t.Field("speedLeadingMid", &C::speedLeadingMid);
  t.Field("speedBehindMid", &C::speedBehindMid);
  t.Field("speedLeadingBottom", &C::speedLeadingBottom);
  t.Field("speedBehindBottom", &C::speedBehindBottom);
  t.Field("smoothTransitionSpeed", &C::smoothTransitionSpeed);
  t.Field("catchUpDistanceThreshold", &C::catchUpDistanceThreshold).Header("Catch-up");
  // Has to be greater than catchUpDistanceThreshold, as their difference is a divisor. With 30 and
  // 80, a racer 55 m behind is at half strength: a multiplier of 1.15 and a boost chance of 0.2
  // per decision.
  t.Field("maxCatchUpDistance", &C::maxCatchUpDistance);
  t.Field("maxCatchUpSpeedMultiplier", &C::maxCatchUpSpeedMultiplier);
  t.Field("catchUpBoostChance", &C::catchUpBoostChance);
  t.Field("catchUpBoostCooldown", &C::catchUpBoostCooldown);
  // A positive value would make the push speed the racer up, hence the upper bound of 0.
  t.Field("pushSlowdownPercent", &C::pushSlowdownPercent).Header("Push").Range(-100.0f, 0.0f);
  t.Field("pushHoldTime", &C::pushHoldTime);
  t.Field("pushDistanceThreshold", &C::pushDistanceThreshold);
  t.Field("pushCooldown", &C::pushCooldown);
  t.Field("earlyRaceSpeedMultiplier", &C::earlyRaceSpeedMultiplier).Header("Race phases");
  t.Field("earlyRaceDuration", &C::earlyRaceDuration);
  // The let-win roll is made at progress 0.75, so a threshold below that brings the protection no
  // earlier.
  t.Field("finalStretchThreshold", &C::finalStretchThreshold);
  // Compared with a roll between 0 and 100, unlike the boost chances, which are fractions of 1.
  t.Field("letPlayerWinChance", &C::letPlayerWinChance).Range(0.0f, 100.0f);
  t.Field("followDistance", &C::followDistance);
  t.Field("followSpeedMultiplier", &C::followSpeedMultiplier);
  t.Field("finalFifthThreshold", &C::finalFifthThreshold);
  // Zero or less means no elites. Ties can exceed the count: with 2 places and progress 0.6, 0.5
  // and 0.5, all three racers are elite.
  t.Field("eliteBotCount", &C::eliteBotCount);
  // A value set beforehand is lost, because the first decision overwrites it with the mover's base
  // speed.
  t.Field("originalBaseSpeed", &C::originalBaseSpeed);
  t.Field("targetSpeedMultiplier", &C::targetSpeedMultiplier).Private();
  t.Field("currentSpeedMultiplier", &C::currentSpeedMultiplier).Private();
  t.Field("initialized", &C::initialized).Private();
  t.Field("isEliteBot", &C::isEliteBot).Private();
  t.Field("cachedCurrentTime", &C::cachedCurrentTime).Private();
  t.Field("lastBoostTime", &C::lastBoostTime).Private();
  t.Field("lastCatchUpBoostTime", &C::lastCatchUpBoostTime).Private();
  t.Field("raceStartTime", &C::raceStartTime).Private();
  t.Field("isWaitingForPush", &C::isWaitingForPush).Private();
  t.Field("lastPushTime", &C::lastPushTime).Private();
  t.Field("shouldLetPlayerWin", &C::shouldLetPlayerWin).Private();
  t.Field("hasDecidedFinalStretch", &C::hasDecidedFinalStretch).Private();
  t.Field("isInFinalFifth", &C::isInFinalFifth).Private();
  t.Field("cachedPlayerRank", &C::cachedPlayerRank).Private();
  t.Field("cachedAIRank", &C::cachedAIRank).Private();
  t.Field("cachedTotalRacers", &C::cachedTotalRacers).Private();
  t.Field("cachedPlayerProgress", &C::cachedPlayerProgress).Private();
  t.Field("cachedAIProgress", &C::cachedAIProgress).Private();
  t.Field("cachedDistanceToPlayer", &C::cachedDistanceToPlayer).Private();
  t.Field("currentScenario", &C::currentScenario).Private();
  t.Method("isOverPlayer", &C::isOverPlayer);
}

SKATE_REGISTER_TYPE(RacerFeelingController)

}  // namespace skate
