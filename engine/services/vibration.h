#pragma once
// The device's vibration. The haptics facade (VibrateController) initialises it when created, logs the
// operating-system version it reports, and turns each preset into exactly one call: one vibration of
// a length, a pattern played once (repeat -1), the caller's pattern and repeat, the device default,
// or Cancel. On a device without a vibrator the calls do nothing.

#include <cstdint>
#include <span>

namespace engine {

class Vibration {
 public:
  virtual ~Vibration() = default;

  virtual void Initialize() = 0;
  // The operating system's version number (on Android its API level); 0 when unknown.
  virtual int OsVersion() = 0;
  virtual bool HasVibrator() = 0;

  virtual void Vibrate() = 0;                          // the device's default vibration
  virtual void Vibrate(int64_t milliseconds) = 0;      // one vibration of that length
  // Durations in milliseconds alternating wait and vibrate, beginning with a wait; `repeat` is the
  // index to loop back to, -1 to play once. An empty pattern is passed on as it is.
  virtual void Vibrate(std::span<const int64_t> pattern, int repeat) = 0;
  virtual void Cancel() = 0;
};

}  // namespace engine
