#pragma once
// A device without a vibrator (this machine): the calls do nothing and no version is known.

#include "engine/services/vibration.h"

namespace engine {

class OfflineVibration : public Vibration {
 public:
  void Initialize() override {}
  int OsVersion() override { return 0; }
  bool HasVibrator() override { return false; }
  void Vibrate() override {}
  void Vibrate(int64_t) override {}
  void Vibrate(std::span<const int64_t>, int) override {}
  void Cancel() override {}
};

}  // namespace engine
