#pragma once
// A debug overlay of the frame rate and the skinned meshes in the scene with their bones. The
// rendering counters (draw calls, batches, triangles, vertices) always read 0: there is no renderer
// to ask. The frame time is smoothed from 0, so the first frames show a very high rate.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace skate {

class StatsInfo : public engine::Behaviour {
  SKATE_TYPE(StatsInfo, engine::Behaviour)

 public:
  engine::Ref<engine::Text> statsText;
  float deltaTime = 0;  // the smoothed real frame time

  static void Bind(engine::TypeBuilder<StatsInfo>& t);

 protected:
  void OnUpdate() override;
};

}  // namespace skate
