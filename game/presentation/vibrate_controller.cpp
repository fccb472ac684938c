/*
 * Turns named haptic presets into calls on the vibration service of the object's world. The
 * presets go through Tap or PlayOnce, which read enableVibration at the moment of the call, as the
 * public overloads do. Switching it off therefore blocks new vibrations but does not end one that
 * is playing; that takes a call to Cancel.
 */
#include "game/presentation/vibrate_controller.h"

#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/services.h"
#include "engine/services/vibration.h"

namespace skate {

void VibrateController::OnCreate() {
  world().KeepAcrossLoads(sceneObject());
  engine::Vibration& device = Device();
  device.Initialize();
  engine::Log::Info("[VibrateController] Initialized. Android version: " + std::to_string(device.OsVersion()), this);
}

// Fetched anew for each call, so the controller holds no pointer that could outlive the service.
engine::Vibration& VibrateController::Device() { return engine::Services::Of(world()).vibration(); }

void VibrateController::Vibrate() {
  if (enableVibration) Device().Vibrate();
}

// Has no check of its own because Tap makes it.
void VibrateController::Vibrate(int64_t milliseconds) { Tap(milliseconds); }

void VibrateController::Vibrate(std::vector<int64_t> pattern, int repeat) {
  if (enableVibration) Device().Vibrate(pattern, repeat);
}

void VibrateController::Cancel() { Device().Cancel(); }

void VibrateController::Tap(int64_t milliseconds) {
  if (enableVibration) Device().Vibrate(milliseconds);
}

void VibrateController::PlayOnce(std::vector<int64_t> pattern) {
  if (enableVibration) Device().Vibrate(pattern, -1);
}

void VibrateController::Pop() { Tap(34); }
void VibrateController::Peek() { Tap(10); }
void VibrateController::Soft() { Tap(40); }
void VibrateController::Medium() { Tap(100); }
void VibrateController::Hard() { Tap(200); }

// The leading 0 is the wait before the first pulse, so the pattern starts at once: 50 ms on, 50
// off, 50 on, 150 ms in all.
void VibrateController::Nope() { PlayOnce({0, 50, 50, 50}); }
void VibrateController::Double() { PlayOnce({0, 60, 50, 60}); }
void VibrateController::Burst() { PlayOnce({0, 50, 40, 50, 40, 50}); }
void VibrateController::Impact() { PlayOnce({0, 80, 30, 40}); }
// The longest preset: pulses of 150, 200 and 250 ms with pauses of 60 and 80 between them, 740 ms
// in all.
void VibrateController::Explosion() { PlayOnce({0, 150, 60, 200, 80, 250}); }
void VibrateController::Crash() { PlayOnce({0, 200, 100, 80}); }
void VibrateController::Success() { PlayOnce({0, 50, 50, 30}); }
void VibrateController::Fail() { PlayOnce({0, 60, 50, 60, 50, 40}); }

void VibrateController::Bind(engine::TypeBuilder<VibrateController>& t) {
  using C = VibrateController;
  t.Field("enableVibration", &C::enableVibration);
  // Three overloads share this name, so each is picked by its parameter types; a bare &C::Vibrate
  // would be ambiguous.
  t.Method("Vibrate", engine::Overload<>(&C::Vibrate));
  t.Method("Vibrate", engine::Overload<int64_t>(&C::Vibrate), {"milliseconds"});
  t.Method("Vibrate", engine::Overload<std::vector<int64_t>, int>(&C::Vibrate), {"pattern", "repeat"});
  t.Method("Cancel", &C::Cancel);
  t.Method("Pop", &C::Pop);
  t.Method("Peek", &C::Peek);
  t.Method("Nope", &C::Nope);
  t.Method("Soft", &C::Soft);
  t.Method("Medium", &C::Medium);
  t.Method("Hard", &C::Hard);
  t.Method("Double", &C::Double);
  t.Method("Burst", &C::Burst);
  t.Method("Impact", &C::Impact);
  t.Method("Explosion", &C::Explosion);
  t.Method("Crash", &C::Crash);
  t.Method("Success", &C::Success);
  t.Method("Fail", &C::Fail);
}

SKATE_REGISTER_TYPE(VibrateController)

}  // namespace skate
