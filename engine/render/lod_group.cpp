/*
 * Chooses a level of detail from how much of the camera's screen height the group fills. The
 * height is computed afresh from the transforms on each query, and a forced level skips that
 * computation.
 */
#include "engine/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace engine {

float LODGroup::RelativeHeight(const Camera& camera) const {
  Vec3 scale = glm::abs(transform().lossyScale());
  // A size of 2 with scales 1, 3, 1 gives an extent of 6. At distance 10 with a 90 degree view the
  // screen spans 20, so the result is 0.3.
  float extent = size * std::max({scale.x, scale.y, scale.z});
  Vec3 reference = transform().TransformPoint(localReferencePoint);
  float distance = math::Distance(camera.transform().position(), reference);
  float halfFov = std::clamp(camera.fieldOfView, 0.00001f, 179.0f) * 0.5f * math::kDeg2Rad;
  float screen = 2.0f * distance * std::tan(halfFov);
  // A camera on the reference point spans no height there; the huge value avoids a division by
  // zero.
  return screen <= 0 ? 1e30f : extent / screen;
}

int LODGroup::ActiveLOD(const Camera& camera) const {
  if (lods.empty()) return -1;
  if (forced_ >= 0) return std::min(forced_, lodCount() - 1);
  float h = RelativeHeight(camera);
  // Order matters, as the first match wins: with transition heights 0.5 and 0.2, a height of 0.3
  // gives level 1 and 0.1 gives -1.
  for (int i = 0; i < lodCount(); ++i)
    if (h >= lods[static_cast<size_t>(i)].screenRelativeTransitionHeight) return i;
  return -1;
}

void LOD::Bind(TypeBuilder<LOD>& t) {
  t.Field("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight);
  t.Field("renderers", &LOD::renderers);
}

void LODGroup::Bind(TypeBuilder<LODGroup>& t) {
  t.Field("lods", &LODGroup::lods);
  t.Field("size", &LODGroup::size);
  t.Field("localReferencePoint", &LODGroup::localReferencePoint);
  t.Property("lodCount", &LODGroup::lodCount);
  t.Method("ForceLOD", &LODGroup::ForceLOD, {"index"});
}

SKATE_REGISTER_TYPE(LOD)
SKATE_REGISTER_TYPE(LODGroup)

}  // namespace engine
