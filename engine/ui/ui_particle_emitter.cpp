#include "engine/ui/ui_particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Emission counts are taken as whole particles up to this much below: rate × time lands a hair under
// the whole number after summing frame times.
constexpr double kCountSlack = 1e-4;
// A cycle counts as over this close to its end, for the same reason.
constexpr double kTimeSlack = 1e-5;
}  // namespace

void UIParticleEmitter::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  emittedInCycle_ = 0;
}

void UIParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void UIParticleEmitter::OnEnable() {
  if (playOnEnable_) Play();
}

void UIParticleEmitter::OnDisable() {
  emitting_ = false;
  particles_.clear();
}

void UIParticleEmitter::Emit(float age) {
  Particle p;
  p.start = transform().position();
  if (spread_ > 0) {
    Vec2 offset = random_.insideUnitCircle() * spread_;
    p.start += Vec3(offset, 0.0f);
  }
  p.position = p.start;
  p.age = age;
  particles_.push_back(p);
  ++emittedInCycle_;
  ++emittedTotal_;
}

void UIParticleEmitter::AdvanceEmission(double dt) {
  cycleTime_ += dt;
  for (;;) {
    double span = std::min(cycleTime_, static_cast<double>(duration_));
    int due = rate_ > 0 ? static_cast<int>(std::floor(rate_ * span + kCountSlack)) : 0;
    // Each particle is as old as the time since its own moment of emission.
    while (emittedInCycle_ < due) {
      double bornAt = (emittedInCycle_ + 1) / static_cast<double>(rate_);
      Emit(static_cast<float>(std::max(0.0, cycleTime_ - bornAt)));
    }
    if (cycleTime_ + kTimeSlack < duration_) return;
    if (!looping_ || duration_ <= 0) {
      emitting_ = false;
      return;
    }
    cycleTime_ -= duration_;
    emittedInCycle_ = 0;
  }
}

void UIParticleEmitter::OnUpdate() {
  float dt = unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  for (Particle& p : particles_) p.age += dt;
  if (emitting_) AdvanceEmission(dt);

  Vec3 goal = target_ ? target_->position() : Vec3(0.0f);
  int arrived = 0;
  std::erase_if(particles_, [&](Particle& p) {
    if (p.age >= flightTime_) {
      ++arrived;
      return true;
    }
    // Without a target a particle stays where it started until it lands.
    Vec3 end = target_ ? goal : p.start;
    p.position = math::LerpUnclamped(p.start, end, EvaluateEase(flightEase_, p.age / flightTime_));
    return false;
  });
  for (int i = 0; i < arrived; ++i) {
    ++arrivedTotal_;
    onParticleArrived.Invoke();
  }
}

void UIParticleEmitter::Bind(TypeBuilder<UIParticleEmitter>& t) {
  t.Field("target", &UIParticleEmitter::target_);
  t.Field("rate", &UIParticleEmitter::rate_);
  t.Field("duration", &UIParticleEmitter::duration_);
  t.Field("looping", &UIParticleEmitter::looping_);
  t.Field("flightTime", &UIParticleEmitter::flightTime_);
  t.Field("spread", &UIParticleEmitter::spread_);
  t.Field("flightEase", &UIParticleEmitter::flightEase_);
  t.Field("playOnEnable", &UIParticleEmitter::playOnEnable_);
  t.Field("unscaledTime", &UIParticleEmitter::unscaledTime_);
  t.Field("onParticleArrived", &UIParticleEmitter::onParticleArrived);
  t.Method("Play", &UIParticleEmitter::Play);
  t.Method("setRate", &UIParticleEmitter::setRate, {"perSecond"});
}

SKATE_REGISTER_TYPE(UIParticleEmitter)

}  // namespace engine
