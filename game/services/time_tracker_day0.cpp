/*
 * Keeps its object across scene loads and, once per frame, drops the running flag in a build that
 * is neither a development build nor the editor.
 */
#include "game/services/time_tracker_day0.h"

#include "engine/reflect/type_builder.h"
#include "engine/services/services.h"
#include "game/services/kept_service_object.h"

namespace skate::DruvikGroupBase {

void TimeTrackerDay0::OnCreate() { KeepServiceObjectAcrossLoads(*this); }

void TimeTrackerDay0::OnUpdate() {
  // With the flag down a frame costs one test, and the build flags are not looked up.
  if (!_running) return;
  engine::BuildFlags& build = engine::Services::Of(world()).build();
  if (!build.IsDevelopmentBuild() && !build.IsEditor()) _running = false;
}

void TimeTrackerDay0::Bind(engine::TypeBuilder<TimeTrackerDay0>& t) {
  // Private in C++ but marked as serialized, so a scene can set it; the two state fields below
  // carry no such mark.
  t.Field("tickInterval", &TimeTrackerDay0::tickInterval)
      .Private()
      .Serialized()
      .Tooltip("Bao lâu tick 1 lần để cộng playtime (giây).");
  t.Field("_running", &TimeTrackerDay0::_running).Private();
  t.Field("_accumRealtime", &TimeTrackerDay0::_accumRealtime).Private();
  t.Method("StartSession", &TimeTrackerDay0::StartSession);
  t.Method("EndSession", &TimeTrackerDay0::EndSession);
  t.Method("AddPlaySeconds", &TimeTrackerDay0::AddPlaySeconds, {"sec"});
  t.Method("FireCheckpointsIfNeeded", &TimeTrackerDay0::FireCheckpointsIfNeeded);
  t.Method("Save", &TimeTrackerDay0::Save);
  t.Method("IsDay0Active", &TimeTrackerDay0::IsDay0Active);
}

SKATE_REGISTER_TYPE(TimeTrackerDay0)

}  // namespace skate::DruvikGroupBase
