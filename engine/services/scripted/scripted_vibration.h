#pragma once
// The device's vibration as the scenario's "vibration" section describes it; every call journaled
// (patterns as their durations joined by commas).

#include "engine/services/scripted/service_scenario.h"
#include "engine/services/vibration.h"

namespace engine {

class ScriptedContext;

class ScriptedVibration : public Vibration {
 public:
  ScriptedVibration(ScriptedContext& context, VibrationScript script);

  void Initialize() override;
  int OsVersion() override;
  bool HasVibrator() override;
  void Vibrate() override;
  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int repeat) override;
  void Cancel() override;

 private:
  ScriptedContext& ctx_;
  VibrationScript script_;
};

}  // namespace engine
