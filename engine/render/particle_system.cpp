/*
 * Spawns, moves and retires particles once per frame while the component is enabled. Play, Pause
 * and Stop only switch the state, for this system and optionally those below it; the frame step
 * then acts on it. Playing emits, Stopping lets living particles run out, and Stopped and Paused
 * skip the simulation. Births are placed at their exact moment inside a step, so the emission rate
 * does not depend on the frame rate.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

const Vec3 kGravity{0, -9.81f, 0};  // m/s², scaled by each system's gravity modifier
// Frame times are floats: sums of them land a hair off whole numbers of particles and exact
// lifetimes, which this absorbs.
constexpr double kCountEpsilon = 1e-6;

}  // namespace

void ParticleSystem::OnEnable() {
  // The callback captures this, so the handle is kept for OnDisable to remove it.
  step_ = world().AddFrameStep(FramePhase::AfterLateUpdate, this, [this] { Simulate(world().time().deltaTime); });
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  world().RemoveFrameStep(step_);
  step_ = 0;
  StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren || !attached()) return out;
  // This system is already first in the list; the check keeps it from being handled twice.
  for (ParticleSystem* p : sceneObject().GetComponentsInChildren<ParticleSystem>())
    if (p != this) out.push_back(p);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) p->PlaySelf();
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren))
    if (p->isPlaying()) {
      // Remembered so that PlaySelf can resume either emitting or dying out.
      p->beforePause_ = p->state_;
      p->state_ = State::Paused;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* p : Targets(withChildren)) p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Targets(withChildren)) {
    p->particles_.clear();
    // Stopping only waits for particles to die, so with none left it is over. The same holds for
    // the state saved by a pause, which would otherwise come back on resuming.
    if (p->state_ == State::Stopping) p->state_ = State::Stopped;
    if (p->state_ == State::Paused && p->beforePause_ == State::Stopping) p->beforePause_ = State::Stopped;
  }
}

void ParticleSystem::PlaySelf() {
  if (state_ == State::Paused) {
    // Resuming keeps the cycle time, remaining delay and emission carry, unlike a fresh start.
    state_ = beforePause_;
    return;
  }
  // Playing again while already playing does not restart the cycle. From Stopping it does, and the
  // living particles stay.
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  cycleTime_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  emitCarry_ = 0;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  // This also ends a pause, so particles that were frozen start to age again.
  state_ = particles_.empty() ? State::Stopped : State::Stopping;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emission.enabled; }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0.0f);
  // A stopped system is not simulated, so its new particles would hang still; Stopping lets them
  // live out their time without further emission.
  if (state_ == State::Stopped && !particles_.empty()) state_ = State::Stopping;
}

void ParticleSystem::Spawn(float age) {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  float lifetime = std::max(0.0f, main.startLifetime);
  if (age >= lifetime - kCountEpsilon) return;  // born and gone within the same frame
  Particle p;
  p.velocity = transform().forward() * main.startSpeed;
  // Moves the newborn to where it has got since its birth: speed 5 and age 0.1 put it 0.5 ahead.
  p.position = transform().position() + p.velocity * age;
  // Ages are later taken as the clock minus this time, so rounding errors do not add up over the
  // frames.
  p.born = clock_ - age;
  p.age = age;
  p.lifetime = lifetime;
  p.size = main.startSize;
  p.color = main.startColor;
  particles_.push_back(p);
}

// Emits what the rate earns over [from, to) seconds into the step being simulated, each newborn
// aged by the rest of the step after its birth.
void ParticleSystem::EmitOver(double from, double to) {
  double rate = emission.enabled ? std::max(0.0f, emission.rateOverTime) : 0.0;
  if (rate <= 0 || to <= from) return;
  // The carry is the fraction of a particle left from earlier spans. At rate 10, a span of 0.25
  // from no carry earns 2.5: two are born at 0.1 and 0.2, and 0.5 is carried. In the next span the
  // first comes at (1 - 0.5) / 10 = 0.05.
  double total = emitCarry_ + rate * (to - from);
  double whole = std::floor(total + kCountEpsilon);
  // No step can add more than the system holds; the rest of a huge rate is dropped, not stored.
  int n = static_cast<int>(std::min(whole, static_cast<double>(std::max(0, main.maxParticles))));
  for (int k = 1; k <= n; ++k) {
    double birth = from + (k - emitCarry_) / rate;
    Spawn(static_cast<float>(std::max(0.0, stepLength_ - birth)));
  }
  // The epsilon can round up to a whole number just above the total, which would leave a tiny
  // negative carry.
  emitCarry_ = std::max(0.0, total - whole);
}

void ParticleSystem::Simulate(float seconds) {
  if (state_ == State::Stopped || state_ == State::Paused) return;
  double dt = static_cast<double>(seconds) * main.simulationSpeed;
  if (dt <= 0) return;
  float fdt = static_cast<float>(dt);
  // The clock stands still while paused or stopped, so that time does not count towards a
  // particle's age.
  clock_ += dt;
  Vec3 gravity = kGravity * main.gravityModifier;
  // Existing particles move before new ones are spawned, because newborns already include their
  // share of this step.
  for (Particle& p : particles_) {
    p.age = static_cast<float>(clock_ - p.born);
    p.velocity += gravity * fdt;
    p.position += p.velocity * fdt;
  }
  // Expired particles go before emission, which frees their places under maxParticles.
  std::erase_if(particles_, [&](const Particle& p) { return clock_ - p.born >= p.lifetime - kCountEpsilon; });

  stepLength_ = dt;
  double offset = 0;  // seconds of this step already spent
  // The delay may end inside a step: with 0.3 left and a step of 0.5, emission gets the last 0.2.
  if (state_ == State::Playing && delayLeft_ > 0) {
    double wait = std::min(delayLeft_, dt);
    delayLeft_ -= wait;
    offset += wait;
  }
  // The lower limit makes each pass of the loop below advance; a zero duration would keep it from
  // ending.
  double duration = std::max(0.0001f, main.duration);
  // One step can cross several cycles: a looping duration of 1 and a step of 2.5 give spans of 1,
  // 1 and 0.5.
  while (state_ == State::Playing && offset < dt) {
    double span = std::min(dt - offset, duration - cycleTime_);
    EmitOver(offset, offset + span);
    offset += span;
    cycleTime_ += span;
    if (cycleTime_ >= duration - kCountEpsilon) {
      if (main.loop) {
        cycleTime_ = 0;
      } else {
        cycleTime_ = duration;
        // Leaves the loop as well, so the rest of the step emits nothing.
        state_ = State::Stopping;
      }
    }
  }
  // Checked last, when both the removals and the births of this step are known.
  if (state_ == State::Stopping && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::MainModule::Bind(TypeBuilder<MainModule>& t) {
  t.Field("duration", &MainModule::duration);
  t.Field("loop", &MainModule::loop);
  t.Field("startDelay", &MainModule::startDelay);
  t.Field("startLifetime", &MainModule::startLifetime);
  t.Field("startSpeed", &MainModule::startSpeed);
  t.Field("startSize", &MainModule::startSize);
  t.Field("startColor", &MainModule::startColor);
  t.Field("gravityModifier", &MainModule::gravityModifier);
  t.Field("simulationSpeed", &MainModule::simulationSpeed);
  t.Field("maxParticles", &MainModule::maxParticles);
  t.Field("playOnAwake", &MainModule::playOnAwake);
}

void ParticleSystem::EmissionModule::Bind(TypeBuilder<EmissionModule>& t) {
  t.Field("enabled", &EmissionModule::enabled);
  t.Field("rateOverTime", &EmissionModule::rateOverTime);
}

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& t) {
  t.Field("main", &ParticleSystem::main);
  t.Field("emission", &ParticleSystem::emission);
  // These are registered without setters, so scripts change the state through the methods below.
  t.Property("isPlaying", &ParticleSystem::isPlaying);
  t.Property("isEmitting", &ParticleSystem::isEmitting);
  t.Property("isStopped", &ParticleSystem::isStopped);
  t.Property("isPaused", &ParticleSystem::isPaused);
  t.Property("particleCount", &ParticleSystem::particleCount);
  t.Method("Play", &ParticleSystem::Play, {"withChildren"}).Defaults({true});
  t.Method("Pause", &ParticleSystem::Pause, {"withChildren"}).Defaults({true});
  t.Method("Stop", &ParticleSystem::Stop, {"withChildren", "stopBehavior"})
      .Defaults({true, Value::Enum(TypeOf<ParticleSystemStopBehavior>(), 1)});
  t.Method("Clear", &ParticleSystem::Clear, {"withChildren"}).Defaults({true});
  t.Method("Emit", &ParticleSystem::Emit, {"count"});
}

SKATE_DEFINE_ENUM(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting)
SKATE_REGISTER_TYPE_NAMED(ParticleSystem::MainModule, "ParticleSystem::MainModule")
SKATE_REGISTER_TYPE_NAMED(ParticleSystem::EmissionModule, "ParticleSystem::EmissionModule")
SKATE_REGISTER_TYPE(ParticleSystem)

}  // namespace engine
