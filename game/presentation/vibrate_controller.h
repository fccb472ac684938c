#pragma once
// The game's haptics facade: named presets (soft, medium and hard taps and short patterns) turned into
// calls on the device's vibration service. One switch, enableVibration, silences every preset; the
// race data center writes it from the saved haptic setting. Cancel is never silenced, so a pattern
// already playing can always be stopped.
//
// The object survives scene loads. There is no singleton check: the scene that holds it is loaded
// once per run.
//
// Patterns are durations in milliseconds alternating wait and vibrate, beginning with a wait; a repeat
// index of -1 plays a pattern once.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Vibration;
}

namespace skate {

class VibrateController : public engine::Behaviour {
  SKATE_TYPE(VibrateController, engine::Behaviour)

 public:
  bool enableVibration = true;  // gate of every preset; not saved here

  void Vibrate();                                              // the device's default vibration
  void Vibrate(int64_t milliseconds);                          // one vibration of that length
  void Vibrate(std::vector<int64_t> pattern, int repeat);      // the caller's pattern, passed on as it is
  void Cancel();                                               // whatever is playing; not gated

  // Single taps.
  void Pop();     // 34 ms
  void Peek();    // 10 ms
  void Soft();    // 40 ms
  void Medium();  // 100 ms
  void Hard();    // 200 ms
  // Short patterns, each played once.
  void Nope();
  void Double();
  void Burst();
  void Impact();
  void Explosion();
  void Crash();
  void Success();
  void Fail();

  static void Bind(engine::TypeBuilder<VibrateController>& t);

 protected:
  void OnCreate() override;

 private:
  engine::Vibration& Device();
  void Tap(int64_t milliseconds);
  void PlayOnce(std::vector<int64_t> pattern);
};

}  // namespace skate
