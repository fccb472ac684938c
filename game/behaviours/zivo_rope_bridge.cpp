/*
 * Builds the chain between the two ends at start, then integrates and constrains it on each fixed
 * step and redraws it on each update. A cut splits the chain at one point: the points from there
 * on move into a fresh copy of the template, and both ropes are settled before the copy is
 * activated. The end settings are read from the fields whenever they are needed, so changing a
 * field is enough to free or attach an end.
 */
#include "game/behaviours/zivo_rope_bridge.h"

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

void ZIVORopeBridge::OnStart() {
  // A rope made by a cut already holds its points and settings; laying it out again would
  // overwrite them.
  if (isCreatedFromCut) return;
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
  ropeSegments = rope::BridgeLayout(transform().position(), StartEnd(), EndEnd(), ropeSegLen, segmentLength);
  if (lineRenderer) {
    lineRenderer->setPositionCount(static_cast<int>(ropeSegments.size()));
    lineRenderer->startWidth = lineWidth;
    lineRenderer->endWidth = lineWidth;
  }
  for (int pass = 0; pass < rope::kConstraintPasses; ++pass) ApplyConstraint();
}

void ZIVORopeBridge::OnFixedStep() {
  const rope::End start = StartEnd(), end = EndEnd();
  const size_t n = ropeSegments.size();
  const size_t first = start.pinned() ? 1 : 0;
  // A pinned end is left out of the integration. The n > 0 test keeps n - 1 from wrapping round to
  // a huge index on an empty chain.
  const size_t last = end.pinned() && n > 0 ? n - 1 : n;
  rope::Integrate(ropeSegments, first, last, engine::Time::fixedDeltaTime());
  for (int pass = 0; pass < rope::kConstraintPasses; ++pass) ApplyConstraint();
}

// Runs a single pass; callers repeat it kConstraintPasses times to settle the rope.
void ZIVORopeBridge::ApplyConstraint() {
  rope::ApplyBridgeConstraint(ropeSegments, ropeSegLen, StartEnd(), EndEnd(), rope::Turn::Snap);
}

void ZIVORopeBridge::DrawLine() {
  if (lineRenderer) rope::Draw(*lineRenderer, ropeSegments, lineWidth);
}

void ZIVORopeBridge::OnUpdate() {
  DrawLine();
  if (test && engine::Input::GetMouseButtonDown(0)) {
    const Vec2 mouse = engine::Input::mousePosition();
    if (CutRope(mouse - kTestStrokeHalf, mouse + kTestStrokeHalf)) engine::Log::Info("Rope cut at mouse position!", this);
  }
}

ZIVORopeBridge* ZIVORopeBridge::CutRope(const Vec2& screenA, const Vec2& screenB) {
  if (!ropePrefab) return nullptr;
  // Checked before anything changes, because the copy's component is used below without a null
  // test.
  if (!ropePrefab->root().GetComponent<ZIVORopeBridge>()) {
    engine::Log::Error("[ZIVORopeBridge] The rope template " + ropePrefab->name() +
                           " has no ZIVORopeBridge on its root object; the rope is not cut.",
                       this);
    return nullptr;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("[ZIVORopeBridge] No main camera to find the cut point; the rope is not cut.", this);
    return nullptr;
  }
  // With the default spacing and the 50 pixels per metre given in the header, the reach is 0.25 ×
  // 50 = 12.5 pixels.
  const int k = rope::FindStrokePoint(ropeSegments, *camera, screenA, screenB, ropeSegLen * rope::kCutPixelsPerMetre);
  const int n = static_cast<int>(ropeSegments.size());
  // A cut needs 1 <= k <= n - 2, so this rope keeps at least one point and the tail gets at least
  // two.
  if (k <= 0 || k >= n - 1) return nullptr;

  // Saved before this rope's end fields are cleared below; the tail takes it over.
  const rope::End farEnd = EndEnd();
  engine::SceneObject& copy = world().Instantiate(*ropePrefab, sceneObject().parent());
  // Kept inactive while it is filled, and activated only once its points, ends and line are in
  // place.
  copy.SetActive(false);
  ZIVORopeBridge* tail = copy.GetComponent<ZIVORopeBridge>();
  tail->isCreatedFromCut = true;
  tail->ropeSegments.assign(std::make_move_iterator(ropeSegments.begin() + k), std::make_move_iterator(ropeSegments.end()));
  // Point k itself goes to the tail. With n = 35 and k = 10, this rope keeps points 0 to 9 and the
  // tail gets the 25 points 10 to 34.
  ropeSegments.erase(ropeSegments.begin() + k, ropeSegments.end());

  EndPoint = nullptr;
  segmentLength = k;
  EndStatic = false;
  EndFixRotation = false;

  tail->segmentLength = n - k;
  tail->ropeSegLen = ropeSegLen;
  tail->lineWidth = lineWidth;
  tail->StartPoint = nullptr;
  tail->StartStatic = false;
  tail->StartFixRotation = false;
  tail->EndPoint = farEnd.point;
  tail->EndStatic = farEnd.isStatic;
  tail->EndFixRotation = farEnd.fixRotation;
  // OnStart returns early for a cut rope and so never does this lookup.
  if (!tail->lineRenderer) tail->lineRenderer = copy.GetComponent<engine::LineRenderer>();

  // Both lines are drawn from the points as they were cut; the settling below shows at the next
  // OnUpdate.
  DrawLine();
  tail->DrawLine();
  for (int pass = 0; pass < rope::kConstraintPasses; ++pass) {
    ApplyConstraint();
    tail->ApplyConstraint();
  }
  copy.SetActive(true);
  return tail;
}

// The chain and isCreatedFromCut are not registered; CutRope hands them to the tail directly.
void ZIVORopeBridge::Bind(engine::TypeBuilder<ZIVORopeBridge>& t) {
  t.Field("StartPoint", &ZIVORopeBridge::StartPoint);
  t.Field("StartStatic", &ZIVORopeBridge::StartStatic);
  t.Field("StartFixRotation", &ZIVORopeBridge::StartFixRotation);
  t.Field("EndPoint", &ZIVORopeBridge::EndPoint);
  t.Field("EndStatic", &ZIVORopeBridge::EndStatic);
  t.Field("EndFixRotation", &ZIVORopeBridge::EndFixRotation);
  t.Field("lineRenderer", &ZIVORopeBridge::lineRenderer);
  t.Field("ropeSegLen", &ZIVORopeBridge::ropeSegLen);
  t.Field("segmentLength", &ZIVORopeBridge::segmentLength);
  t.Field("lineWidth", &ZIVORopeBridge::lineWidth);
  t.Field("ropePrefab", &ZIVORopeBridge::ropePrefab);
  t.Field("test", &ZIVORopeBridge::test);
  t.Method("CutRope", &ZIVORopeBridge::CutRope, {"screenA", "screenB"});
  t.Method("DistancePointToLine", &ZIVORopeBridge::DistancePointToLine, {"p", "a", "b"});
  t.Method("ApplyConstraint", &ZIVORopeBridge::ApplyConstraint);
}

SKATE_REGISTER_TYPE(ZIVORopeBridge)
