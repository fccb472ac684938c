#pragma once
// A user-interface particle emitter whose particles fly to a target (coins flying into the coin
// counter). While emitting it gives off `rate` particles per second for `duration` seconds (then
// again while looping); each particle starts at the emitter, within `spread` pixels of it, and flies
// to the target's current position in `flightTime` seconds; its arrival raises onParticleArrived once.
// Enabling the emitter (showing its object) starts it when playOnEnable is set; disabling it clears
// every particle in flight.

#include <vector>

#include "engine/anim/tween_ease.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/reflect/wired_event.h"

namespace engine {

class UIParticleEmitter final : public Behaviour {
  SKATE_TYPE(UIParticleEmitter, Behaviour)

 public:
  struct Particle {
    Vec3 start{0.0f};
    Vec3 position{0.0f};
    float age = 0;  // seconds since it was emitted
  };

  WiredEvent<> onParticleArrived;

  float rate() const { return rate_; }
  void setRate(float perSecond) { rate_ = perSecond < 0 ? 0 : perSecond; }
  float duration() const { return duration_; }
  void setDuration(float s) { duration_ = s < 0 ? 0 : s; }
  bool looping() const { return looping_; }
  void setLooping(bool on) { looping_ = on; }
  float flightTime() const { return flightTime_; }
  void setFlightTime(float s) { flightTime_ = s < 0 ? 0 : s; }
  float spread() const { return spread_; }
  void setSpread(float pixels) { spread_ = pixels < 0 ? 0 : pixels; }
  Ease flightEase() const { return flightEase_; }
  void setFlightEase(Ease e) { flightEase_ = e; }
  bool playOnEnable() const { return playOnEnable_; }
  void setPlayOnEnable(bool on) { playOnEnable_ = on; }
  bool unscaledTime() const { return unscaledTime_; }
  void setUnscaledTime(bool on) { unscaledTime_ = on; }
  Transform* target() const { return target_.get(); }
  void setTarget(Transform* t) { target_ = t; }

  // Starts emitting from the beginning (particles already in flight keep flying).
  void Play();
  // Stops emitting; with clear, the particles in flight vanish without arriving.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still in flight.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Counted over every play since the emitter was made.
  int emittedCount() const { return emittedTotal_; }
  int arrivedCount() const { return arrivedTotal_; }

  static void Bind(TypeBuilder<UIParticleEmitter>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Emit(float age);
  void AdvanceEmission(double dt);

  Ref<Transform> target_;
  float rate_ = 10;       // particles per second
  float duration_ = 1;    // seconds of one emission cycle
  bool looping_ = false;
  float flightTime_ = 1;  // seconds from emission to arrival
  float spread_ = 0;      // pixels around the emitter where particles start
  Ease flightEase_ = Ease::InQuad;
  bool playOnEnable_ = true;
  bool unscaledTime_ = false;

  Random random_;  // its own: where coins start must not disturb the game's shared sequence
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double cycleTime_ = 0;   // seconds into the current cycle
  int emittedInCycle_ = 0;
  int emittedTotal_ = 0;
  int arrivedTotal_ = 0;
};

}  // namespace engine
