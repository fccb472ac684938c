#pragma once
// A rope spanning two optional end points, each of which pins its rope end or is carried by it, drawn
// as a line through a chain of points simulated on the fixed step. A screen-space stroke across it
// cuts it: the part beyond the cut becomes a second rope made from a template, which keeps the far end
// point while this rope keeps the near one, each with a free end at the cut.
//
// The template must already reference its line drawer (the cut fills the new rope's line before the
// new rope runs any set-up of its own); a template without a bridge on its root object cuts nothing.

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/rope_chain.h"

class ZIVORopeBridge : public engine::Behaviour {
  SKATE_TYPE(ZIVORopeBridge, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> StartPoint;
  bool StartStatic = true;        // pin the rope start on StartPoint (else StartPoint is carried)
  bool StartFixRotation = true;   // clear: StartPoint turns to look along the rope
  engine::Ref<engine::Transform> EndPoint;
  bool EndStatic = true;
  bool EndFixRotation = true;
  engine::Ref<engine::LineRenderer> lineRenderer;  // the one on its own object when unset
  float ropeSegLen = 0.25f;                        // m: rest distance between neighbouring points
  int segmentLength = 35;                          // number of points
  float lineWidth = 0.1f;                          // m
  engine::Ref<engine::Template> ropePrefab;        // carries a ZIVORopeBridge; becomes the part beyond a cut
  bool test = false;                               // cut with the mouse, for trying it out

  // Cuts at the first point within ropeSegLen × 50 pixels of the stroke between the two screen points;
  // the new rope, or none (no template, no main camera, no close point, or the close point is an end).
  ZIVORopeBridge* CutRope(const engine::Vec2& screenA, const engine::Vec2& screenB);
  float DistancePointToLine(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) const {
    return rope::DistancePointToLine(p, a, b);
  }
  void ApplyConstraint();

  const rope::Chain& points() const { return ropeSegments; }
  bool createdFromCut() const { return isCreatedFromCut; }

  static void Bind(engine::TypeBuilder<ZIVORopeBridge>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  rope::End StartEnd() const { return {StartPoint.get(), StartStatic, StartFixRotation}; }
  rope::End EndEnd() const { return {EndPoint.get(), EndStatic, EndFixRotation}; }
  void DrawLine();

  rope::Chain ropeSegments;
  bool isCreatedFromCut = false;  // received its points from a cut
};
