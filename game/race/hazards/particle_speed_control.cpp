/*
 * Holds one particle effect from creation on and rewrites its emission rate and start speed at
 * each SetSpeed call. Both are worked out afresh from the speed given, so repeated calls do not
 * build up.
 */
#include "game/race/hazards/particle_speed_control.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/particle_system.h"

namespace skate {

void ParticleSpeedControl::OnCreate() {
  if (!particleSystemRef) {
    engine::ParticleSystem* own = sceneObject().GetComponent<engine::ParticleSystem>();
    particleSystemRef = own ? own : sceneObject().AddComponent<engine::ParticleSystem>();
  }
  // SetSpeed works through this reference, so changing particleSystemRef later does not switch
  // effects.
  effect_ = particleSystemRef;
}

void ParticleSpeedControl::SetSpeed(float speed) {
  engine::ParticleSystem* effect = effect_.get();
  if (!effect) return;  // destroyed with its object, or not created yet
  // Negative speeds end up at 0 too, which keeps the cube from giving a negative rate. With the
  // defaults, a speed of 2 gives a rate of 80 and a start speed of 3.
  if (speed < kMinSpeed) speed = 0;
  effect->emission.rateOverTime = rateMultiplier * baseRate * speed * speed * speed;
  effect->main.startSpeed = baseStartSpeed + speed * speedMultiplier;
}

void ParticleSpeedControl::Bind(engine::TypeBuilder<ParticleSpeedControl>& t) {
  t.Field("particleSystemRef", &ParticleSpeedControl::particleSystemRef);
  t.Field("baseRate", &ParticleSpeedControl::baseRate);
  t.Field("rateMultiplier", &ParticleSpeedControl::rateMultiplier);
  t.Field("baseStartSpeed", &ParticleSpeedControl::baseStartSpeed);
  t.Field("speedMultiplier", &ParticleSpeedControl::speedMultiplier);
  t.Method("SetSpeed", &ParticleSpeedControl::SetSpeed, {"speed"});
}

SKATE_REGISTER_TYPE(ParticleSpeedControl)

}  // namespace skate
