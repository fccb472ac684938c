#pragma once
// Draws a mesh deformed by a list of bone transforms.

#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
  SKATE_TYPE(SkinnedMeshRenderer, Renderer)

 public:
  Ref<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  int boneCount() const { return static_cast<int>(bones.size()); }
  Bounds localBounds() const override;

  static void Bind(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace engine
