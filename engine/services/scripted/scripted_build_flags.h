#pragma once
// The kind of build the scenario's "build" section names.

#include "engine/services/build_flags.h"
#include "engine/services/scripted/service_scenario.h"

namespace engine {

class ScriptedContext;

class ScriptedBuildFlags : public BuildFlags {
 public:
  ScriptedBuildFlags(ScriptedContext& context, BuildScript script);

  bool IsDevelopmentBuild() override;
  bool IsEditor() override;

  // Tests switch the build between cases.
  void Set(bool developmentBuild, bool editor) { script_.developmentBuild = developmentBuild; script_.editor = editor; }

 private:
  ScriptedContext& ctx_;
  BuildScript script_;
};

}  // namespace engine
