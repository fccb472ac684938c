/*
 * Runs the rope through repeated enable and disable cycles. Init stores a data asset, which is
 * applied at once or by the next OnEnable; without one, the first enable builds the rope from its
 * own settings. From then on fixed steps integrate and settle the chain, and updates draw it.
 * CutRope shortens this rope first, then offers the tail as a data asset to whoever listens to
 * OnRequestNewRope; a rope that receives that asset through Init takes its points from it.
 * OnDisable drops the points, both end references and any data still waiting.
 */
#include "game/behaviours/zivo_rope_bridge_poolable.h"

#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

using engine::Vec2;
using engine::Vec3;

namespace {
const Vec2 kTestStrokeHalf(5, 0);  // px: the test stroke runs this far either side of the mouse
}  // namespace

void ZIVORopeBridgePoolable::Init(const engine::ValueArray& args) {
  if (!args || args->empty()) return;
  const engine::Value& first = args->front();
  if (first.isNull() || first.kind() != engine::TypeKind::Object) return;
  auto* data = dynamic_cast<RopeDataSO*>(first.asObject());
  if (!data) return;
  currentData = data;
  // When the rope is inactive or disabled, currentData stays set and OnEnable picks it up.
  if (sceneObject().activeInHierarchy() && enabled()) {
    InitFromData(*data);
    // Cleared so that the next enable does not apply the same data again.
    currentData = nullptr;
    isInitialized = true;
  }
}

// Waiting data takes precedence over the rope's own settings. isInitialized is never reset, so
// InitNormal runs at most once, and not at all if data was applied first.
void ZIVORopeBridgePoolable::OnEnable() {
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
  if (RopeDataSO* data = currentData.get()) {
    InitFromData(*data);
    currentData = nullptr;
    isInitialized = true;
  } else if (!isInitialized) {
    InitNormal();
    isInitialized = true;
  }
}

void ZIVORopeBridgePoolable::OnDisable() {
  ropeSegments.clear();
  isCreatedFromCut = false;
  StartPoint = nullptr;
  EndPoint = nullptr;
  if (lineRenderer) lineRenderer->setPositionCount(0);
  // Data handed over before a disable is lost here, so Init has to come after the disable and
  // before the next enable.
  currentData = nullptr;
}

void ZIVORopeBridgePoolable::InitNormal() {
  // The asset replaces these three values only; the ends still come from the rope's own fields.
  if (ropeData) {
    ropeSegLen = ropeData->ropeSegLen;
    lineWidth = ropeData->lineWidth;
    segmentLength = ropeData->segmentLength;
  }
  ropeSegments = rope::BridgeLayout(transform().position(), StartEnd(), EndEnd(), ropeSegLen, segmentLength);
  if (lineRenderer) {
    lineRenderer->setPositionCount(static_cast<int>(ropeSegments.size()));
    lineRenderer->startWidth = lineWidth;
    lineRenderer->endWidth = lineWidth;
  }
  Settle();
}

// Takes over every setting from the asset before settling, since ApplyConstraint reads the ends
// and spacing from this rope's fields. The asset may be destroyed by the last statement, so
// callers must not use it afterwards.
void ZIVORopeBridgePoolable::InitFromData(RopeDataSO& data) {
  isCreatedFromCut = data.isFromCut;
  ropeSegments.clear();
  if (!data.segments.empty()) {
    // Copied, not moved, so the asset still has its points for another listener to the same
    // request.
    ropeSegments = data.segments;
  } else {
    // The layout needs the asset's ends; this rope's own fields still hold the earlier ones at
    // this point.
    const rope::End start{data.startPoint.get(), data.startStatic, data.startFixRotation};
    const rope::End end{data.endPoint.get(), data.endStatic, data.endFixRotation};
    ropeSegments = rope::BridgeLayout(transform().position(), start, end, data.ropeSegLen, data.segmentLength);
  }
  // Counted from the points actually held, so it stays right even if the asset's own segmentLength
  // differs.
  segmentLength = static_cast<int>(ropeSegments.size());
  ropeSegLen = data.ropeSegLen;
  lineWidth = data.lineWidth;
  StartPoint = data.startPoint;
  StartStatic = data.startStatic;
  StartFixRotation = data.startFixRotation;
  EndPoint = data.endPoint;
  EndStatic = data.endStatic;
  EndFixRotation = data.endFixRotation;
  DrawLine();
  Settle();
  // A cut's asset has done its work once a rope stands on it (inside a frame, other listeners of the
  // same request still find it until the frame ends).
  if (data.releasedAfterUse()) world().Destroy(&data);
}

void ZIVORopeBridgePoolable::Settle() {
  for (int pass = 0; pass < rope::kConstraintPasses; ++pass) ApplyConstraint();
}

void ZIVORopeBridgePoolable::OnFixedStep() {
  const rope::End start = StartEnd(), end = EndEnd();
  const size_t n = ropeSegments.size();
  const size_t first = start.pinned() ? 1 : 0;
  // The chain may be empty here, for example after a second enable without data; n > 0 then keeps
  // n - 1 from wrapping round.
  const size_t last = end.pinned() && n > 0 ? n - 1 : n;
  rope::Integrate(ropeSegments, first, last, engine::Time::fixedDeltaTime());
  Settle();
}

void ZIVORopeBridgePoolable::ApplyConstraint() {
  // The ends are rebuilt from the fields on each pass, so an end cleared by a cut is already free
  // when that cut settles the rope.
  rope::ApplyBridgeConstraint(ropeSegments, ropeSegLen, StartEnd(), EndEnd(), rope::Turn::EaseNearestWay);
}

void ZIVORopeBridgePoolable::DrawLine() {
  if (lineRenderer) rope::Draw(*lineRenderer, ropeSegments, lineWidth);
}

void ZIVORopeBridgePoolable::OnUpdate() {
  DrawLine();
  if (test && engine::Input::GetMouseButtonDown(0)) {
    const Vec2 mouse = engine::Input::mousePosition();
    CutRope(mouse - kTestStrokeHalf, mouse + kTestStrokeHalf);
  }
}

void ZIVORopeBridgePoolable::CutRope(const Vec2& screenA, const Vec2& screenB) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("[ZIVORopeBridgePoolable] No main camera to find the cut point; the rope is not cut.", this);
    return;
  }
  const int k = rope::FindStrokePoint(ropeSegments, *camera, screenA, screenB, ropeSegLen * rope::kCutPixelsPerMetre);
  const int n = static_cast<int>(ropeSegments.size());
  // Cutting at either end point is refused: with n = 35, k must lie between 1 and 33.
  if (k <= 0 || k >= n - 1) return;

  // Read before EndPoint and its flags are cleared, because the tail inherits this end.
  const rope::End farEnd = EndEnd();
  // The tail starts with point k. For n = 35 and k = 20 it takes 15 points, and this rope keeps
  // 20.
  std::vector<RopeSegment> tail(std::make_move_iterator(ropeSegments.begin() + k),
                                std::make_move_iterator(ropeSegments.end()));
  ropeSegments.erase(ropeSegments.begin() + k, ropeSegments.end());
  EndPoint = nullptr;
  segmentLength = k;
  EndStatic = false;
  EndFixRotation = false;
  DrawLine();
  Settle();

  RopeDataSO& data = RopeDataSO::MakeForCut(world());
  // The count must be read before the next line moves the points out of tail.
  data.segmentLength = static_cast<int>(tail.size());
  data.segments = std::move(tail);
  data.isFromCut = true;
  data.ropeSegLen = ropeSegLen;
  data.lineWidth = lineWidth;
  // The tail's start is the cut itself, so it hangs free there, like this rope's new end.
  data.startPoint = nullptr;
  data.startStatic = false;
  data.startFixRotation = false;
  data.endPoint = farEnd.point;
  data.endStatic = farEnd.isStatic;
  data.endFixRotation = farEnd.fixRotation;

  // This rope is already shortened by now, so without a listener the cut still stands and only the
  // tail disappears.
  if (!OnRequestNewRope.HasSubscribers()) {
    world().Destroy(&data);  // nobody takes the tail: it is dropped with its asset
    return;
  }
  const engine::Transform& self = transform();
  // The new rope is asked for with this rope's parent and placement; its points travel inside the
  // asset, which is the first argument because Init looks only there.
  OnRequestNewRope(sceneObject().parent(), self.position(), self.rotation(), self.localScale(),
                   engine::MakeArgs({engine::Value(&data)}));
}

// The chain, isCreatedFromCut, isInitialized and currentData are not registered: they are run-time
// state kept by Init, OnEnable and OnDisable.
void ZIVORopeBridgePoolable::Bind(engine::TypeBuilder<ZIVORopeBridgePoolable>& t) {
  t.Implements<IPoolInit>();
  t.Field("StartPoint", &ZIVORopeBridgePoolable::StartPoint);
  t.Field("StartStatic", &ZIVORopeBridgePoolable::StartStatic);
  t.Field("StartFixRotation", &ZIVORopeBridgePoolable::StartFixRotation);
  t.Field("EndPoint", &ZIVORopeBridgePoolable::EndPoint);
  t.Field("EndStatic", &ZIVORopeBridgePoolable::EndStatic);
  t.Field("EndFixRotation", &ZIVORopeBridgePoolable::EndFixRotation);
  t.Field("lineRenderer", &ZIVORopeBridgePoolable::lineRenderer);
  t.Field("ropeSegLen", &ZIVORopeBridgePoolable::ropeSegLen);
  t.Field("segmentLength", &ZIVORopeBridgePoolable::segmentLength);
  t.Field("lineWidth", &ZIVORopeBridgePoolable::lineWidth);
  t.Field("test", &ZIVORopeBridgePoolable::test);
  t.Field("ropeData", &ZIVORopeBridgePoolable::ropeData);
  t.Field("layer", &ZIVORopeBridgePoolable::layer);
  t.Event("OnRequestNewRope", &ZIVORopeBridgePoolable::OnRequestNewRope);
  t.Property("Layer", &ZIVORopeBridgePoolable::Layer, &ZIVORopeBridgePoolable::SetLayer);
  t.Method("Init", &ZIVORopeBridgePoolable::Init, {"args"});
  t.Method("CutRope", &ZIVORopeBridgePoolable::CutRope, {"screenA", "screenB"});
  t.Method("ApplyConstraint", &ZIVORopeBridgePoolable::ApplyConstraint);
  t.Method("DistancePointToLine", &ZIVORopeBridgePoolable::DistancePointToLine, {"p", "a", "b"});
}

SKATE_REGISTER_TYPE(ZIVORopeBridgePoolable)
