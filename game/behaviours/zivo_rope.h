#pragma once
// A rope hanging from one moving anchor, drawn as a line through a chain of points simulated with
// position (Verlet) integration and distance constraints on the fixed step. Point 0 is never
// integrated: it follows the anchor's displacement, keeping its offset, and takes no correction.

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/rope_chain.h"

class ZIVORope : public engine::Behaviour {
  SKATE_TYPE(ZIVORope, engine::Behaviour)

 public:
  engine::Ref<engine::LineRenderer> lineRenderer;  // the one on its own object when unset
  float ropeSegLen = 0.25f;                        // m: rest distance between neighbouring points
  int segmentLength = 35;                          // number of points
  float lineWidth = 0.1f;                          // m
  engine::Ref<engine::Transform> StartPoint;       // the anchor

  const rope::Chain& points() const { return ropeSegments; }

  static void Bind(engine::TypeBuilder<ZIVORope>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  void ApplyConstraint();

  rope::Chain ropeSegments;
  engine::Vec3 prevStartPos{0.0f};  // anchor position seen by the last constraint pass
};
