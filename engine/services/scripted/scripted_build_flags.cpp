/*
 * Answers both build questions from the script held since construction; each call passes through
 * Enter first, so an armed failure is thrown before any flag is read.
 */
#include "engine/services/scripted/scripted_build_flags.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedBuildFlags::ScriptedBuildFlags(ScriptedContext& context, BuildScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Build, {"IsDevelopmentBuild", "IsEditor"});
}

bool ScriptedBuildFlags::IsDevelopmentBuild() {
  ctx_.Enter(ServiceKind::Build, "IsDevelopmentBuild");
  return script_.developmentBuild;
}

bool ScriptedBuildFlags::IsEditor() {
  ctx_.Enter(ServiceKind::Build, "IsEditor");
  return script_.editor;
}

}  // namespace engine
