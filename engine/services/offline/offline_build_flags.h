#pragma once
// A release build outside any editor.

#include "engine/services/build_flags.h"

namespace engine {

class OfflineBuildFlags : public BuildFlags {
 public:
  bool IsDevelopmentBuild() override { return false; }
  bool IsEditor() override { return false; }
};

}  // namespace engine
