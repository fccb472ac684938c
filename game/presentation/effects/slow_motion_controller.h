#pragma once
// A highlight moment: eases the game's time scale down to a share of normal speed, holds it for a
// while of real time and eases it back, scaling the physics step with it (adjustAudioPitch) so that
// physics stays as smooth in slow motion as at normal speed. All its durations are real time. The
// time scale and physics step are process-wide: every game-time wait and motion slows with them.
//
// The time scale has other writers (a pause, the finish orbit). A sequence writes it only while it
// still holds the value the sequence wrote last: once someone else has set another, the sequence
// ends without touching it again, so that their value stays.
//
// Test keys: Space starts a highlight, R starts one by chance and logs whether it did.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace skate {

class SlowMotionController : public engine::Behaviour {
  SKATE_TYPE(SlowMotionController, engine::Behaviour)

 public:
  float slowMotionPercent = 30;    // 1..100: slow speed in per cent of the time scale captured at creation
  float slowMotionDuration = 2;    // real seconds held at the slow speed
  float fadeInDuration = 0.2f;     // real seconds
  float fadeOutDuration = 0.3f;    // real seconds
  bool adjustAudioPitch = true;    // scale the physics step with the time scale
  float activationChance = 100;    // 0..100 per cent, for SlowMotionHighlightWithChance

  // Restarts the sequence from a fade-in that starts at the current time scale.
  void SlowMotionHighlight();
  // Starts the sequence when a draw in [0, 100] is at most activationChance; whether it did.
  bool SlowMotionHighlightWithChance();
  void StopSlowMotionImmediately();
  // Only the fade-out, from the current time scale.
  void StopSlowMotionSmooth();
  bool IsSlowMotion() const { return isSlowMotion; }

  float OriginalTimeScale() const { return originalTimeScale; }
  float OriginalFixedDeltaTime() const { return originalFixedDeltaTime; }

  static void Bind(engine::TypeBuilder<SlowMotionController>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void Restart(bool fadeOutOnly);
  engine::Routine SlowMotionSequence(bool fadeOutOnly);
  // Sets the time scale (and the physics step in proportion); false when another writer has set
  // the time scale since this sequence last did.
  bool Write(float scale);
  float StepFor(float scale) const;
  void RestoreCaptured();

  float originalTimeScale = 1;
  float originalFixedDeltaTime = 0.02f;  // seconds
  bool isSlowMotion = false;
  engine::RoutineHandle slowMotionCoroutine;
  bool holdsTimeScale = false;  // the running sequence has written the time scale
  float writtenTimeScale = 1;   // what it wrote last
};

}  // namespace skate
