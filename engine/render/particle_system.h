#pragma once
// A particle system. While playing it emits `emission.rateOverTime` particles per second of game time
// (after `main.startDelay`, for `main.duration` seconds, over and over when looping); each particle
// starts at the system's position moving along its +z at `main.startSpeed` and dies after
// `main.startLifetime` seconds. It advances after each frame's late updates.
//
// Births are placed within the frame where they fall, so the number of live particles at a given
// time does not depend on the frame rate: with rate r and lifetime L the count settles at r x L.
//
// States: stopped (nothing alive, nothing emitted), playing (emitting), stopping (no longer emitting
// while particles are alive; it counts as playing until the last one dies) and paused (frozen).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/world.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
SKATE_DECLARE_ENUM(ParticleSystemStopBehavior)

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  double born = 0;      // on the system's own clock (seconds it has simulated)
  float age = 0;        // seconds since birth
  float lifetime = 0;   // seconds it lives
  float size = 1;
  Color color = Color::White();
  float remainingLifetime() const { return lifetime - age; }
};

class ParticleSystem : public Behaviour {
  SKATE_TYPE(ParticleSystem, Behaviour)

 public:
  struct MainModule : Record {
    SKATE_TYPE(MainModule, Record)
    float duration = 5.0f;        // seconds of one emission cycle
    bool loop = true;
    float startDelay = 0.0f;      // seconds before the first emission of a play
    float startLifetime = 5.0f;   // seconds
    float startSpeed = 5.0f;      // metres per second
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f; // share of the world's gravity (9.81 m/s² down)
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;      // plays whenever the system is enabled
    static void Bind(TypeBuilder<MainModule>& t);
  };
  struct EmissionModule : Record {
    SKATE_TYPE(EmissionModule, Record)
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    static void Bind(TypeBuilder<EmissionModule>& t);
  };

  MainModule main;
  EmissionModule emission;

  // The systems below act on this one and the systems on its descendants.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Adds count particles now, playing or not; a stopped system then lets them live out.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing || state_ == State::Stopping; }
  bool isEmitting() const;
  bool isStopped() const { return state_ == State::Stopped; }
  bool isPaused() const { return state_ == State::Paused; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `seconds` of game time now (the frame loop does this once a frame).
  void Simulate(float seconds);

  static void Bind(TypeBuilder<ParticleSystem>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Stopping, Paused };
  std::vector<ParticleSystem*> Targets(bool withChildren);
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Spawn(float age);
  void EmitOver(double from, double to);

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  State beforePause_ = State::Stopped;
  double cycleTime_ = 0;     // seconds into the current cycle
  double delayLeft_ = 0;     // start delay still to run
  double emitCarry_ = 0;     // fraction of the next particle already earned
  double stepLength_ = 0;    // seconds of the step being simulated
  double clock_ = 0;         // seconds simulated in all
  FrameStepId step_ = 0;
};

}  // namespace engine
