#pragma once
// The rope bridge made to live in the object pool. It is set up by its own settings (and an optional
// rope data asset) at its first enable, or by a rope data asset handed to it at spawn time. A cut does
// not make the tail itself: it packs the tail into a fresh rope data asset and asks, through
// OnRequestNewRope, for a pooled rope that rebuilds the tail from it. Returned to the pool (disabled)
// it empties itself; enabled again without new data it stays empty.
//
// A cut rope names its parent's scene object in the request; a rope at the scene root names none.

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/rope_chain.h"
#include "game/behaviours/rope_data_so.h"
#include "game/foundation/pool/i_pool_init.h"

class ZIVORopeBridgePoolable : public engine::Behaviour, public IPoolInit {
  SKATE_TYPE(ZIVORopeBridgePoolable, engine::Behaviour)

 public:
  engine::Ref<engine::Transform> StartPoint;
  bool StartStatic = true;
  bool StartFixRotation = true;
  engine::Ref<engine::Transform> EndPoint;
  bool EndStatic = true;
  bool EndFixRotation = true;
  engine::Ref<engine::LineRenderer> lineRenderer;  // the one on its own object when unset
  float ropeSegLen = 0.25f;                        // m
  int segmentLength = 35;                          // number of points
  float lineWidth = 0.1f;                          // m
  bool test = false;                               // cut with the mouse, for trying it out
  engine::Ref<RopeDataSO> ropeData;                // overrides length, width and count when it builds itself
  DisplayLayer layer = DisplayLayer::UI_Back;      // a rope in the world sets MainObject

  // (parent, world position, world rotation, local scale, arguments): the pool's spawn-request shape.
  engine::Callback<engine::SceneObject*, engine::Vec3, engine::Quat, engine::Vec3, engine::ValueArray> OnRequestNewRope;

  DisplayLayer Layer() const override { return layer; }
  void SetLayer(DisplayLayer l) override { layer = l; }
  // Takes a rope data asset first in the list: applied at once while active and enabled, else at the
  // next enable. Anything else is ignored.
  void Init(const engine::ValueArray& args) override;

  // Cuts as the bridge does; the tail arrives through OnRequestNewRope, so nothing is returned.
  void CutRope(const engine::Vec2& screenA, const engine::Vec2& screenB);
  void ApplyConstraint();
  float DistancePointToLine(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) const {
    return rope::DistancePointToLine(p, a, b);
  }

  const rope::Chain& points() const { return ropeSegments; }
  bool createdFromCut() const { return isCreatedFromCut; }
  bool initialized() const { return isInitialized; }

  static void Bind(engine::TypeBuilder<ZIVORopeBridgePoolable>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;
  void OnUpdate() override;

 private:
  rope::End StartEnd() const { return {StartPoint.get(), StartStatic, StartFixRotation}; }
  rope::End EndEnd() const { return {EndPoint.get(), EndStatic, EndFixRotation}; }
  void InitNormal();
  void InitFromData(RopeDataSO& data);
  void Settle();
  void DrawLine();

  rope::Chain ropeSegments;
  bool isCreatedFromCut = false;
  bool isInitialized = false;
  engine::Ref<RopeDataSO> currentData;  // waiting to be applied
};
