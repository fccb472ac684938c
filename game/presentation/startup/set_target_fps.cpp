/*
 * Writes the frame pacing and the log switch to the engine's static settings when the component is
 * created.
 */
#include "game/presentation/startup/set_target_fps.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {

void SetTargetFPS::OnCreate() {
  engine::Time::setTargetFrameRate(kTargetFrameRate);
  // With vertical sync off, the display's refresh does not pace the frames.
  engine::Time::setVSyncCount(0);
  engine::Log::SetEnabled(isLogOn);
}

void SetTargetFPS::Bind(engine::TypeBuilder<SetTargetFPS>& t) { t.Field("isLogOn", &SetTargetFPS::isLogOn); }

SKATE_REGISTER_TYPE(SetTargetFPS)

}  // namespace skate
