/*
 * Refreshes a debug text every frame with a smoothed frame rate and a fresh count of skinned
 * meshes and bones.
 */
#include "game/presentation/race_controls/stats_info.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/time/time.h"

namespace skate {

void StatsInfo::OnUpdate() {
  // Moves a tenth of the way to the newest frame time: steady 0.02 s frames give 0.002, then
  // 0.0038, shown as 500 and 263 FPS. Unscaled time keeps the rate independent of slow motion.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  int meshes = 0;
  int bones = 0;
  for (const engine::SkinnedMeshRenderer* r : world().FindObjectsOfType<engine::SkinnedMeshRenderer>()) {
    ++meshes;
    bones += r->boneCount();
  }
  engine::Text* text = statsText.get();
  // Checked after the smoothing, so the average stays current without a label.
  if (!text) return;
  text->setText(fmt::format("FPS: {:.0f}\n", 1.0f / deltaTime) + fmt::format("DrawCalls: {}\n", 0) +
                fmt::format("Batches: {}\n", 0) + fmt::format("Triangles: {:.1f}K\n", 0.0f) +
                fmt::format("Vertices: {:.1f}K\n", 0.0f) + fmt::format("Skinned Meshes: {}\n", meshes) +
                fmt::format("Bones: {}", bones));
}

void StatsInfo::Bind(engine::TypeBuilder<StatsInfo>& t) {
  t.Field("statsText", &StatsInfo::statsText);
  t.Field("deltaTime", &StatsInfo::deltaTime);
}

SKATE_REGISTER_TYPE(StatsInfo)

}  // namespace skate
