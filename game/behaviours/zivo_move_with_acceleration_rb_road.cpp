// The mover's road contact (one ray along the track's down axis: on the road, a hop, high in the air
// or out of reach), the projection of the velocity onto the road, the jump and landing callbacks, the
// extra gravity of an airborne racer and the timed switch-off of the ray.

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"

using engine::Vec3;
namespace math = engine::math;

void ZIVOMoveWithAccelerationRB::CheckGroundContact() {
  const bool wasGrounded = isGrounded;
  auto noRoad = [this] {
    isGrounded = false;
    isHighStarted = false;
    isUseAddGravity = true;
    roadNormal = splineUp;
  };
  auto high = [this] {
    isGrounded = false;
    wasAboveRaycastRange = true;
    isUseAddGravity = true;
    roadNormal = splineUp;
  };

  if (!enable_raycast_ground) {
    noRoad();
  } else {
    const Vec3 origin = transform().position() + splineUp * raycastOriginHeight;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, -splineUp, hit, raycastDistance, roadLayer)) {
      high();  // out of reach; a high jump already announced stays announced
    } else if (glm::dot(hit.normal, splineUp) <= belowRoadNormalThreshold) {
      noRoad();  // under the road, or on a wall
    } else {
      roadNormal = hit.normal;
      const float h = hit.distance;
      if (h <= raycastGroundThreadhold) {
        isGrounded = true;
        isUseAddGravity = false;
        isHighStarted = false;
        smoothRoadGravity = smoothAddGravity = 0;
      } else if (h <= raycastJumpDistanceThreadHold / 3) {
        isGrounded = true;  // close enough to count as on the road, still pulled down
        isUseAddGravity = true;
        isHighStarted = false;
      } else if (h <= raycastJumpDistanceThreadHold) {
        noRoad();  // a hop
      } else {
        high();
        if (!isHighStarted && h > raycastJumpDistanceThreadHold + 30) {
          isHighStarted = true;
          onJumpHigh.Raise();
        }
      }
    }
  }

  isNotUseAddGravity.Raise(!isUseAddGravity);
  onNormalRoad.Raise(roadNormal);
  if (isGrounded) SmoothRoadNormal += (roadNormal - SmoothRoadNormal) * 0.1f;
  if (enableTerrainFollowing) {
    // Also in the air, where the normal keeps its last grounded value.
    const Vec3& n = SmoothRoadNormal;
    const float n2 = glm::dot(n, n);
    if (n2 >= std::numeric_limits<float>::denorm_min()) velocity -= n * (glm::dot(velocity, n) / n2);
  }

  if (isGrounded == wasGrounded) return;
  onGroundedChanged.Raise(isGrounded);
  onJumping.Raise(!isGrounded);
  if (isGrounded) {
    if (isJump) {
      onJumpEnd.Raise();
      isJump = false;
    }
    if (wasAboveRaycastRange) {
      onLandFromHeight.Raise();
      wasAboveRaycastRange = false;
    }
  } else if (!isJump) {
    onJumpStart.Raise();
    isJump = true;
    wasAboveRaycastRange = false;  // the lift-off step itself never makes a landing from height
  }
}

void ZIVOMoveWithAccelerationRB::ApplyGravity(float dt) {
  // The velocity is composed afresh every step, so the term does not pile up in it: each step adds
  // one that grows with the time spent airborne, on top of the engine's own gravity.
  if (useRoadGravity && isUseAddGravity) {
    gravityTime += dt;
    smoothRoadGravity += (roadGravityMultiplier - smoothRoadGravity) * 0.05f;
    velocity += -roadNormal * math::Magnitude(engine::Physics::gravity()) * smoothRoadGravity * gravityTime * dt;
  } else if (useAdditionalGravity && isUseAddGravity) {
    gravityTime += dt;
    smoothAddGravity += (additionalGravityMultiplier - smoothAddGravity) * 0.05f;
    velocity += engine::Physics::gravity() * smoothAddGravity * gravityTime * dt;
  } else {
    gravityTime = 0;
  }
}

void ZIVOMoveWithAccelerationRB::DisableRaycastGroundFor(float duration) {
  if (raycastSwitchOff) return;  // the running switch-off is not extended
  raycastSwitchOff = StartRoutine(DisableRaycastGroundRoutine(duration));
}

engine::Routine ZIVOMoveWithAccelerationRB::DisableRaycastGroundRoutine(float duration) {
  enable_raycast_ground = false;
  co_await engine::Seconds(duration);
  enable_raycast_ground = true;
  raycastSwitchOff = {};
}

void ZIVOMoveWithAccelerationRB::EndRaycastSwitchOff() {
  if (raycastSwitchOff) StopRoutine(raycastSwitchOff);
  raycastSwitchOff = {};
  enable_raycast_ground = true;
}
