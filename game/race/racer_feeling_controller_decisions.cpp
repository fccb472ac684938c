// The pacing's decision, five times a second: initialise once, cache the standings, then the early
// race, or one of elite control, let-win protection, the push or the base speed by standing.

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/race_progress.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/racer_feeling_controller.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {

// Progress at which the let-win roll is made, once per race (a fixed point of the race, not a setting).
constexpr float kLetWinDecisionProgress = 0.75f;
// Seconds from the first decision before any push.
constexpr float kPushEarliest = 20;
// A push needs the player ranked this or worse.
constexpr int kPushPlayerRankFrom = 3;
constexpr float kPushRollPass = 0.5f;  // a push starts on a roll at or above this
// Standing tiers: the player's rank over the field.
constexpr float kTopTierUpTo = 0.25f, kMidTierUpTo = 0.75f;
constexpr float kEliteFloor = 1.0f;            // an elite racer never runs slower than its start speed
constexpr float kAheadFinalFifthFloor = 0.98f;  // nor does a leader in the final fifth
// Let-win: a leader's speed before and in the final fifth; a follower's band around its distance.
constexpr float kLetWinLeaderEarly = 0.7f, kLetWinLeaderFinalFifth = 1.0f;
constexpr float kFollowBand = 2;  // metres
constexpr float kFollowCatchUp = 0.05f, kFollowFallBack = 0.1f;

// As the engine's clamp to [0, 1], letting NaN through (it then fails every comparison).
float Clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

void RacerFeelingController::DecisionTick() {
  if (!initialized && !CheckInitialization()) return;
  if (!ValidateRacers()) return;
  if (!mMover || !player || !mRacer) return;  // gone since the first decision
  if (mMover->isPause) return;
  UpdateCachedData();
  UpdateFinalFifthStatus();
  UpdateEliteStatus();

  const float now = cachedCurrentTime;
  if (raceStartTime > 0 && now - raceStartTime < earlyRaceDuration) {
    mMover->baseSpeed = earlyRaceSpeedMultiplier * originalBaseSpeed;
    targetSpeedMultiplier = currentSpeedMultiplier = earlyRaceSpeedMultiplier;
    return;
  }
  if (isWaitingForPush) return;
  if (isEliteBot)
    HandleBaseSpeed();
  else if (ShouldProtectPlayerLead())
    ApplyFinalStretchProtection();
  else if (ShouldActivatePushMechanic())
    ActivatePushMechanic();
  else
    HandleBaseSpeed();
}

bool RacerFeelingController::CheckInitialization() {
  if (!mMover || !player || !mRacer || !rankManager) return false;
  originalBaseSpeed = mMover->baseSpeed;
  raceStartTime = engine::Time::time();
  initialized = true;
  return true;
}

bool RacerFeelingController::ValidateRacers() {
  const RaceRankManager* manager = rankManager.get();
  if (!manager) return false;
  return std::any_of(manager->racers.begin(), manager->racers.end(), [](const auto& r) { return r != nullptr; });
}

void RacerFeelingController::UpdateCachedData() {
  cachedPlayerRank = player->GetRank();
  cachedAIRank = mRacer->GetRank();
  cachedTotalRacers = static_cast<int>(std::count_if(rankManager->racers.begin(), rankManager->racers.end(),
                                                     [](const auto& r) { return r != nullptr; }));
  cachedPlayerProgress = player->GetProgress();
  cachedAIProgress = mRacer->GetProgress();
  cachedDistanceToPlayer = engine::math::Distance(transform().position(), player->transform().position());
  cachedCurrentTime = engine::Time::time();
}

void RacerFeelingController::UpdateFinalFifthStatus() {
  if (isInFinalFifth) return;
  if (cachedPlayerProgress < finalFifthThreshold && cachedAIProgress < finalFifthThreshold) return;
  isInFinalFifth = true;
  engine::Log::Info("[" + ShownName(name()) + "] Entered FINAL FIFTH", this);
}

// Elite: among the two (eliteBotCount) furthest of the racers other than the player.
void RacerFeelingController::UpdateEliteStatus() {
  progressScratch_.clear();
  const Racer* playerRacer = player.get();
  for (const engine::Ref<Racer>& ref : rankManager->racers) {
    const Racer* r = ref.get();
    if (r && r != playerRacer) progressScratch_.push_back(r->GetProgress());
  }
  std::sort(progressScratch_.begin(), progressScratch_.end(), ProgressAhead);
  const size_t places = eliteBotCount > 0 ? static_cast<size_t>(eliteBotCount) : 0;
  const float threshold =
      places > 0 && progressScratch_.size() >= places ? progressScratch_[places - 1] : std::numeric_limits<float>::lowest();
  const float own = cachedAIProgress;
  const auto firstEqual = std::find(progressScratch_.begin(), progressScratch_.end(), own);
  const bool elite = own >= threshold && firstEqual != progressScratch_.end() &&
                     static_cast<size_t>(firstEqual - progressScratch_.begin()) < places;
  if (elite == isEliteBot) return;
  isEliteBot = elite;
  engine::Log::Info(fmt::format("[{}] Elite status → {} | AIProgress: {:.2f} | Threshold: {:.2f}", ShownName(name()),
                                BoolText(elite), own, threshold),
                    this);
}

void RacerFeelingController::HandleBaseSpeed() {
  const float standing = static_cast<float>(cachedPlayerRank) / static_cast<float>(cachedTotalRacers);
  const bool ahead = IsAhead();
  if (standing <= kTopTierUpTo)
    targetSpeedMultiplier = ahead ? speedLeadingTop : speedBehindTop;
  else if (standing <= kMidTierUpTo)
    targetSpeedMultiplier = ahead ? speedLeadingMid : speedBehindMid;
  else
    targetSpeedMultiplier = ahead ? speedLeadingBottom : speedBehindBottom;
  if (isEliteBot)
    targetSpeedMultiplier = std::max(targetSpeedMultiplier, kEliteFloor);
  else if (ahead && isInFinalFifth)
    targetSpeedMultiplier = std::max(targetSpeedMultiplier, kAheadFinalFifthFloor);
  HandleCatchUp();
  // Eased by the length of this frame, not by the time between decisions.
  currentSpeedMultiplier +=
      (targetSpeedMultiplier - currentSpeedMultiplier) * Clamp01(engine::Time::deltaTime() * smoothTransitionSpeed);
  mMover->baseSpeed = currentSpeedMultiplier * originalBaseSpeed;
}

void RacerFeelingController::HandleCatchUp() {
  if (isWaitingForPush || IsAhead()) return;
  const float distance = cachedDistanceToPlayer;
  if (distance < catchUpDistanceThreshold) return;
  const float u = Clamp01((distance - catchUpDistanceThreshold) / (maxCatchUpDistance - catchUpDistanceThreshold));
  const float r = 1 + (maxCatchUpSpeedMultiplier - 1) * u;
  if (r > targetSpeedMultiplier) {
    targetSpeedMultiplier = r;
    engine::Log::Info(fmt::format("[{}] CATCH-UP Speed: {:.2f} | Distance: {:.1f}", ShownName(name()), r, distance),
                      this);
  }
  const float now = cachedCurrentTime;
  if (BoostGateOpen() && now - lastBoostTime >= catchUpBoostCooldown &&
      now - lastCatchUpBoostTime >= catchUpBoostCooldown &&
      engine::Random::Shared().value() < catchUpBoostChance * u) {
    lastBoostTime = lastCatchUpBoostTime = now;
    FireBoost();
    engine::Log::Info(fmt::format("[{}] CATCH-UP Boost! Distance: {:.1f}", ShownName(name()), distance), this);
  }
}

bool RacerFeelingController::ShouldProtectPlayerLead() {
  if (isEliteBot) return false;
  if (!hasDecidedFinalStretch &&
      (cachedPlayerProgress >= kLetWinDecisionProgress || cachedAIProgress >= kLetWinDecisionProgress)) {
    hasDecidedFinalStretch = true;
    const float roll = engine::Random::Shared().Range(0.0f, 100.0f);
    shouldLetPlayerWin = roll < letPlayerWinChance;
    engine::Log::Info(fmt::format("[{}] Final stretch: {} (roll: {:.1f}%)", ShownName(name()),
                                  shouldLetPlayerWin ? "LET WIN" : "COMPETE", roll),
                      this);
  }
  return shouldLetPlayerWin &&
         (cachedPlayerProgress >= finalStretchThreshold || cachedAIProgress >= finalStretchThreshold);
}

// Set at once, without easing.
void RacerFeelingController::ApplyFinalStretchProtection() {
  float m;
  if (IsAhead()) {
    m = isInFinalFifth ? kLetWinLeaderFinalFifth : kLetWinLeaderEarly;
  } else {
    const float gap = cachedDistanceToPlayer - followDistance;
    if (gap > kFollowBand)
      m = followSpeedMultiplier + kFollowCatchUp;
    else if (gap < -kFollowBand)
      m = followSpeedMultiplier - kFollowFallBack;
    else
      m = followSpeedMultiplier;
  }
  targetSpeedMultiplier = currentSpeedMultiplier = m;
  mMover->baseSpeed = m * originalBaseSpeed;
}

bool RacerFeelingController::ShouldActivatePushMechanic() {
  const float now = cachedCurrentTime;
  if (raceStartTime < 0) return false;
  if (now - raceStartTime < kPushEarliest) return false;
  if (isEliteBot) return false;
  if (cachedPlayerRank < kPushPlayerRankFrom) return false;
  if (!IsAhead()) return false;
  if (cachedDistanceToPlayer > pushDistanceThreshold) return false;
  if (now - lastPushTime < pushCooldown) return false;
  if (engine::Random::Shared().value() >= kPushRollPass) return true;
  lastPushTime = now;
  engine::Log::Info(fmt::format("[{}] Push skipped (50% roll failed), next try in {}s", ShownName(name()), pushCooldown),
                    this);
  return false;
}

}  // namespace skate
