#pragma once
// A follower that wobbles sideways while it closes in: every moving step adds a sine offset along a
// side axis picked at each start (perpendicular to the way to the target, turned by a random angle).
// The offset is a displacement per step, so the sideways excursion is the running sum of the offsets
// and swings back each cycle. There is no ramp; the reach test replaces the move.

#include "game/behaviours/zivo_follow.h"

class ZIVOFollowWave : public ZIVOFollow {
  SKATE_TYPE(ZIVOFollowWave, ZIVOFollow)

 public:
  float waveAmplitude = 0.5f;        // m per step at the crest
  float waveFrequency = 2;           // cycles per second
  float waveFrequencyRandom = 0.5f;  // ± cycles per second, drawn at each start
  float maxAngleOffset = 30;         // ± degrees the side axis is turned about the way to the target

  float waveTime() const { return waveTime_; }
  float currentFrequency() const { return currentFrequency_; }
  const engine::Vec3& waveRight() const { return waveRight_; }

  static void Bind(engine::TypeBuilder<ZIVOFollowWave>& t);

 protected:
  void OnFixedStep() override;
  void OnStartInvoke(const engine::Vec3& position) override;

 private:
  float waveTime_ = 0;          // s since the last start
  float currentFrequency_ = 0;  // cycles per second
  engine::Vec3 waveRight_{0.0f};  // unit side axis; zero until a start with a target
};
