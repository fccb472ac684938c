#pragma once
// Configuration of a pooled rope bridge: authored ones set a rope up; a cut makes fresh ones at run
// time that carry the tail's points to the rope the pool spawns for it. A run-time one is released by
// the rope that builds from it (or by the cut when nobody asked for the tail).

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "game/behaviours/rope_segment.h"

namespace engine {
class World;
}

class RopeDataSO : public engine::DataAsset {
  SKATE_TYPE(RopeDataSO, engine::DataAsset)

 public:
  float ropeSegLen = 0.25f;  // m: rest distance between points
  float lineWidth = 0.1f;    // m
  int segmentLength = 35;    // number of points when the rope is built straight
  engine::Ref<engine::Transform> startPoint;
  bool startStatic = true;
  bool startFixRotation = true;
  engine::Ref<engine::Transform> endPoint;
  bool endStatic = true;
  bool endFixRotation = true;
  bool isFromCut = false;             // carries the tail of a cut
  std::vector<RopeSegment> segments;  // points taken over as they are

  void Clear();

  // A run-time asset kept by the world's store until the rope built from it releases it.
  static RopeDataSO& MakeForCut(engine::World& world);
  bool releasedAfterUse() const { return releaseAfterUse_; }

  static void Bind(engine::TypeBuilder<RopeDataSO>& t);

 private:
  bool releaseAfterUse_ = false;
};
