// The re-run control of the trajectory coin spawner. A respawn reads the base speed and acceleration
// that the racer template's mover ends up with after its own start-up (from a hidden check copy),
// and re-runs the placement only when they or the trajectory length have changed since the last
// respawn. Requests are throttled by minUpdateDelay; a request during a running respawn is kept and
// replayed after it.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/behaviours/slope_trajectory_spawner.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

using engine::Log;
namespace math = engine::math;

namespace {

constexpr float kReplayDelay = 0.1f;  // seconds of scaled time before a kept request is replayed

// Equal within a relative 1e-6, or within a few of the smallest floats near zero.
bool SameValue(float a, float b) {
  return std::fabs(a - b) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

std::string F(float v) { return math::FormatFloat(v); }

}  // namespace

void SlopeTrajectorySpawner::Respawn() {
  if (!IsPlaying()) {
    Log::Warning("[SlopeSpawner] Respawn chỉ hoạt động trong Play mode!", this);
    return;
  }
  if (isRespawning) {
    pendingUpdate = true;
    Log::Info("[SlopeSpawner] Respawn đang chạy, đánh dấu pending update", this);
    return;
  }
  const float now = engine::Time::time();
  const float elapsed = now - lastUpdateTime;
  if (elapsed < minUpdateDelay) {
    Log::Info(fmt::format("[SlopeSpawner] Update quá nhanh ({:.2f}s < {}s), bỏ qua", elapsed, F(minUpdateDelay)),
              this);
    return;
  }
  lastUpdateTime = now;
  if (currentRespawnCoroutine) StopRoutine(currentRespawnCoroutine);
  currentRespawnCoroutine = StartRoutine(RespawnSmoothly());
}

void SlopeTrajectorySpawner::ForceRespawn() {
  if (!IsPlaying()) {
    Log::Warning("[SlopeSpawner] Cần chạy trong Play mode!", this);
    return;
  }
  hasSimulatedOnce = false;
  Respawn();
}

engine::Routine SlopeTrajectorySpawner::RespawnSmoothly() {
  isRespawning = true;
  pendingUpdate = false;
  RaiseLock();
  Log::Info("[SlopeSpawner] === Kiểm tra Changes ===", this);
  // A run already placing (the one of the first frame, say) finishes first: one simulation copy at a
  // time, and no object placed by two runs.
  while (isPlacing) co_await engine::NextFrame();

  // Without either template the check cannot run, and a placement would place nothing; the placed
  // objects stay as they are.
  if (!simulationPrefab) {
    Log::Error("[SlopeSpawner] Simulation Prefab không được assign!", this);
    EndRespawn();
    co_return;
  }
  if (!spawnPrefab) {
    Log::Error("[SlopeSpawner] Spawn Prefab không được assign!", this);
    EndRespawn();
    co_return;
  }

  engine::SceneObject& copy = world().Instantiate(*simulationPrefab, engine::Vec3(0.0f), math::kIdentity);
  copy.SetParent(&sceneObject(), true);
  copy.setName("[Temp Check Instance]");
  DisableVisualComponents(copy);
  checkInstance = &copy;
  // The template's own start-up (the racer data it applies) has run by then.
  co_await engine::NextFixedStep();
  co_await engine::NextFixedStep();
  co_await engine::NextFrame();

  ZIVOMoveWithAccelerationRB* mover = checkInstance ? checkInstance->GetComponent<ZIVOMoveWithAccelerationRB>() : nullptr;
  if (!mover) {
    Log::Error("[SlopeSpawner] Không tìm thấy ZIVOMoveWithAccelerationRB component!", this);
    DestroyCheckInstance();
    EndRespawn();
    co_return;
  }
  const float speed = baseSpeedOverride > 0 ? baseSpeedOverride : mover->baseSpeed;
  const float accel = mover->acceleration;
  const float length = trajectoryLength;
  Log::Info(fmt::format("[SlopeSpawner] Current: length={}, baseSpeed={}, accel={}", F(length), F(speed), F(accel)),
            this);
  DestroyCheckInstance();

  if (hasSimulatedOnce) {
    const bool sameLength = SameValue(length, cachedTrajectoryLength);
    const bool sameSpeed = SameValue(speed, cachedBaseSpeed);
    const bool sameAccel = SameValue(accel, cachedAcceleration);
    if (sameLength && sameSpeed && sameAccel) {
      Log::Info("[SlopeSpawner] ⏭️ Parameters KHÔNG thay đổi, bỏ qua respawn", this);
      Log::Info("[SlopeSpawner] Không có thay đổi, unlock và thoát", this);
      EndRespawn();
      // A request that came during the check may bring a change the check could not see yet: it is
      // kept and run once the throttle lets it through.
      if (pendingUpdate) {
        Log::Info("[SlopeSpawner] Có pending update, trigger respawn lại", this);
        co_await engine::Seconds(kReplayDelay);
        while (engine::Time::time() - lastUpdateTime < minUpdateDelay) co_await engine::NextFrame();
        Respawn();
      }
      co_return;
    }
    Log::Info("[SlopeSpawner] ✓ Parameters CHANGED:", this);
    if (!sameLength) Log::Info(fmt::format("  - length: {} -> {}", F(cachedTrajectoryLength), F(length)), this);
    if (!sameSpeed) Log::Info(fmt::format("  - baseSpeed: {} -> {}", F(cachedBaseSpeed), F(speed)), this);
    if (!sameAccel) Log::Info(fmt::format("  - accel: {} -> {}", F(cachedAcceleration), F(accel)), this);
  } else {
    Log::Info("[SlopeSpawner] Lần đầu tiên simulate", this);
    hasSimulatedOnce = true;
  }
  cachedTrajectoryLength = length;
  cachedBaseSpeed = speed;
  cachedAcceleration = accel;

  Log::Info("[SlopeSpawner] === Bắt đầu Update Transform ===", this);
  objectsNeededThisSpawn = 0;
  currentObjectIndex = 0;
  co_await engine::NextFrame();  // the placement run's own first wait
  co_await PlaceAllStartPoints();
  DestroyExcessObjects();
  Log::Info("[SlopeSpawner] === Hoàn thành Update Transform ===", this);
  EndRespawn();
  if (pendingUpdate) {
    Log::Info("[SlopeSpawner] Có pending update, trigger respawn lại", this);
    co_await engine::Seconds(kReplayDelay);
    Respawn();  // still throttled from the last accepted request
  }
}

void SlopeTrajectorySpawner::EndRespawn() {
  RaiseUnlock();
  isRespawning = false;
}

void SlopeTrajectorySpawner::ResetChangeCache() {
  cachedTrajectoryLength = -1;
  cachedBaseSpeed = -1;
  cachedAcceleration = -1;
  hasSimulatedOnce = false;
}
