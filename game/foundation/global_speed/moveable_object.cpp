/*
 * Moves an object each frame by one of two steps, then animates and turns it from the velocity
 * that step left behind. FollowStep runs while the target reference resolves and keeps its state
 * in speed, followVelocity and the two follow flags. DriftStep runs otherwise and clears that
 * state except speed, so the next target begins a new follow.
 */
#include "game/foundation/global_speed/moveable_object.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {
namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kMinFollowDistance = 0.00001f;  // m: closer than this there is no direction
constexpr float kVelocitySnapSqr = 0.01f;       // (m/s)^2: a drift slower than 0.1 m/s stops
constexpr float kMinLookSqr = 0.0001f;          // below this the facing is kept

float PlanarLength(const Vec3& v) { return glm::length(engine::Vec2(v.x, v.z)); }

}  // namespace

void MoveableObject::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

// The input maps to the ground plane: (1, 2) becomes the velocity (1, 0, 2). Dropping the target
// is what makes the next OnUpdate drift.
void MoveableObject::Move(engine::Vec2 dirention) {
  if (!sceneObject().activeInHierarchy()) return;
  moveData.targetObject.reset();
  moveData.velocity = Vec3(dirention.x, 0.0f, dirention.y);
}

void MoveableObject::OnUpdate() {
  // With both locks set neither step runs, so damping, follow state and the animator parameter
  // stay frozen. With lockPosition alone the step is still computed, and facing and follow events
  // go on.
  if (lockPosition && lockRotation) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform& tf = transform();

  Vec3 move(0.0f);
  if (engine::Transform* target = moveData.targetObject.get()) {
    Vec3 delta = target->position() - tf.position();
    // This makes the distance horizontal too: a target 5 m above and 0.1 m aside counts as 0.1 m
    // away.
    if (lockY) delta.y = 0;
    move = FollowStep(delta, glm::length(delta), dt);
  } else {
    move = DriftStep(dt);
  }

  if (!lockPosition) tf.setPosition(tf.position() + move);

  // Read again because a callback raised inside FollowStep may have called Move, which drops the
  // target.
  engine::Transform* target = moveData.targetObject.get();
  if (animator) animator->SetFloat("speed", Speed * PlanarLength(target ? followVelocity : moveData.velocity) * k_speed);

  if (!lockRotation) {
    Vec3 look = alwayLookTarget && target ? target->position() - tf.position()
                                          : (target ? followVelocity : moveData.velocity);
    if (lockY) look.y = 0;
    // A look vector shorter than 0.01 gives no usable direction. At Speed 1, rotationSpeed 10 and
    // a 0.02 s frame, the turn covers a share of 0.2 of the remaining angle.
    if (math::SqrMagnitude(look) > kMinLookSqr)
      tf.setRotation(math::Slerp(tf.rotation(), math::LookRotation(look, math::kUp), rotationSpeed * dt * Speed));
  }
}

Vec3 MoveableObject::FollowStep(const Vec3& delta, float distance, float dt) {
  // The speed is taken only while followVelocity is zero, so it stays fixed during the motion: a
  // velocity of (3, 0, 4) gives 5 m/s.
  if (math::IsZero(followVelocity) && distance > followRadius) {
    speed = PlanarLength(moveData.velocity);
    // A global speed of 0 zeroes followVelocity in mid-follow and leads back here; the flag keeps
    // the start from being raised twice.
    if (!isFollowing) {
      isFollowing = true;
      hasReachedTarget = false;
      OnStartFollow();
    }
  } else if (distance <= stopDistance) {
    speed = 0;
    Arrive();
  }

  if (followMode == FollowMode::DistancePct) {
    if (distance <= stopDistance) {
      followVelocity = Vec3(0.0f);
      // Matters when followRadius is smaller than stopDistance: the start branch above may have
      // taken this frame instead of the arrival branch. Otherwise the repeated call does nothing.
      Arrive();
      return Vec3(0.0f);
    }
    // Paused (no frame time): no step, and no velocity to derive from one.
    if (dt <= 0) return Vec3(0.0f);
    Vec3 step = delta * followPercent;
    // A 2 m gap at followPercent 0.1 moves 0.2 m; over 0.02 s that is 10 m/s, used for the
    // animator, the facing and the start test.
    followVelocity = step / dt;
    return step;
  }

  Vec3 direction = distance > kMinFollowDistance ? delta / distance : Vec3(0.0f);
  // Arrival has set speed to 0, so this becomes zero and a new follow can start once the target
  // moves away.
  followVelocity = direction * speed * Speed;
  return followVelocity * dt;
}

Vec3 MoveableObject::DriftStep(float dt) {
  Vec3 move = moveData.velocity * dt * Speed;
  if (lockY) move.y = 0;
  // Damping 2 over a 0.02 s frame takes 4% of the velocity; the clamp means a frame of 0.5 s or
  // longer takes all of it.
  float share = math::Clamp(moveData.damping * dt, 0.0f, 1.0f);
  moveData.velocity = math::Lerp(moveData.velocity, Vec3(0.0f), share);
  // Applies without damping too: a drift of 0.05 m/s moves for one frame and then stops.
  if (math::SqrMagnitude(moveData.velocity) < kVelocitySnapSqr) moveData.velocity = Vec3(0.0f);
  isFollowing = false;
  hasReachedTarget = false;
  followVelocity = Vec3(0.0f);
  return move;
}

void MoveableObject::Arrive() {
  if (!isFollowing || hasReachedTarget) return;
  isFollowing = false;
  hasReachedTarget = true;
  OnReachedFollow();
}

void MoveableObject::OnStartFollow() {
  engine::Log::Info(name() + " bắt đầu follow target!", this);
  trigger_start_follow.Raise();
}

void MoveableObject::OnReachedFollow() {
  engine::Log::Info(name() + " đã tới target và stop!", this);
  trigger_reached_follow.Raise();
}

void MoveData::Bind(engine::TypeBuilder<MoveData>& t) {
  t.ValueType();
  t.Field("velocity", &MoveData::velocity);
  t.Field("damping", &MoveData::damping);
  t.Field("targetObject", &MoveData::targetObject);
}

void MoveableObject::Bind(engine::TypeBuilder<MoveableObject>& t) {
  t.Implements<IGlobalSpeed>();
  t.Field("Speed", &MoveableObject::Speed);
  t.Field("moveData", &MoveableObject::moveData);
  t.Field("animator", &MoveableObject::animator);
  t.Field("rotationSpeed", &MoveableObject::rotationSpeed);
  t.Field("k_speed", &MoveableObject::k_speed);
  t.Field("k_h", &MoveableObject::k_h);
  t.Field("stopDistance", &MoveableObject::stopDistance);
  t.Field("followRadius", &MoveableObject::followRadius);
  t.Field("speed", &MoveableObject::speed).Private();
  t.Field("lockY", &MoveableObject::lockY);
  t.Field("alwayLookTarget", &MoveableObject::alwayLookTarget);
  t.Field("lockPosition", &MoveableObject::lockPosition);
  t.Field("lockRotation", &MoveableObject::lockRotation);
  t.Field("followMode", &MoveableObject::followMode);
  t.Field("followPercent", &MoveableObject::followPercent).Range(0.01f, 1.0f);
  t.Field("followVelocity", &MoveableObject::followVelocity).Private();
  t.Field("isFollowing", &MoveableObject::isFollowing).Private();
  t.Field("hasReachedTarget", &MoveableObject::hasReachedTarget).Private();
  t.Event("trigger_start_follow", &MoveableObject::trigger_start_follow);
  t.Event("trigger_reached_follow", &MoveableObject::trigger_reached_follow);
  t.Method("Move", &MoveableObject::Move, {"dirention"});
}

SKATE_DEFINE_ENUM(FollowMode, Velocity, DistancePct)
SKATE_REGISTER_TYPE(MoveData)
SKATE_REGISTER_TYPE(MoveableObject)

}  // namespace skate
