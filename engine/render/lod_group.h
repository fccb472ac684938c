#pragma once
// A level-of-detail group: levels 0 (most detailed) to n-1, each with the renderers drawn at that
// level and the screen height (a fraction of the screen) below which the next level takes over.

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Camera;

struct LOD : Record {
  SKATE_TYPE(LOD, Record)
  float screenRelativeTransitionHeight = 0;  // 0..1, falling from one level to the next
  std::vector<Ref<Renderer>> renderers;

  static void Bind(TypeBuilder<LOD>& t);
};

class LODGroup : public Behaviour {
  SKATE_TYPE(LODGroup, Behaviour)

 public:
  std::vector<LOD> lods;
  float size = 1.0f;  // metres: the group's extent, scaled by its object's largest scale
  Vec3 localReferencePoint{0.0f};

  int lodCount() const { return static_cast<int>(lods.size()); }
  const std::vector<LOD>& GetLODs() const { return lods; }
  void SetLODs(std::vector<LOD> levels) { lods = std::move(levels); }
  // Draws this level whatever the distance; a negative index returns to distance-based choice.
  void ForceLOD(int index) { forced_ = index < 0 ? -1 : index; }
  int forcedLOD() const { return forced_; }

  // The group's share of the camera's screen height.
  float RelativeHeight(const Camera& camera) const;
  // The level the camera would draw: the forced one (within range), else the first level whose
  // transition height the group still reaches on screen; -1 when it is smaller than the last level's
  // (culled) or has no levels.
  int ActiveLOD(const Camera& camera) const;

  static void Bind(TypeBuilder<LODGroup>& t);

 private:
  int forced_ = -1;
};

}  // namespace engine
