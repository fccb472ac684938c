#pragma once
// Meant to add up the first day's play time and fire its play-time checkpoints; in this game it
// measures and sends nothing: its session, play-time, checkpoint and save steps are empty and it is
// never started. Every instance is kept across scene loads (no singleton).

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/services/play_time_checkpoints.h"

namespace skate::DruvikGroupBase {

class TimeTrackerDay0 : public engine::Behaviour {
  SKATE_TYPE(TimeTrackerDay0, engine::Behaviour)

 public:
  static constexpr const std::array<int, 14>& DAY0_MINUTES = kDay0CheckpointMinutes;  // read by nothing

  void StartSession() {}
  void EndSession() {}
  void AddPlaySeconds(int64_t /*sec*/) {}
  void FireCheckpointsIfNeeded() {}
  void Save() {}
  bool IsDay0Active() const { return false; }

  static void Bind(engine::TypeBuilder<TimeTrackerDay0>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float tickInterval = 5;    // s between play-time additions; read by nothing
  bool _running = false;     // only ever cleared
  float _accumRealtime = 0;  // read and written by nothing
};

}  // namespace skate::DruvikGroupBase
