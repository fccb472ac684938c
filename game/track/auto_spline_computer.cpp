/*
 * Fills a SplineComputer with points made from the knots of the SplineContainer on the same
 * object. OnCreate makes sure there is a container, and EnsureSplineComputer finds or adds the
 * computer before it runs the conversion. Data goes one way, from container to computer, and each
 * conversion replaces the whole point list, so it has to be run again after the knots change.
 */
#include "game/track/auto_spline_computer.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Vec3;

void AutoSplineComputer::OnCreate() {
  // The tool works on the container of its own object; it brings one along when there is none.
  if (!GetComponent<engine::SplineContainer>()) sceneObject().AddComponent<engine::SplineContainer>();
}

void AutoSplineComputer::EnsureSplineComputer() {
  splineContainer_ = GetComponent<engine::SplineContainer>();
  splineComputer_ = GetComponent<engine::SplineComputer>();
  if (!splineComputer_) {
    splineComputer_ = sceneObject().AddComponent<engine::SplineComputer>();
    engine::Log::Info("[AutoSpline] Added SplineComputer to " + sceneObject().name(), this);
  }
  ConvertToSplineComputer();
}

// Can be called without EnsureSplineComputer: it looks up missing references itself, but adds no
// component.
void AutoSplineComputer::ConvertToSplineComputer() {
  if (!splineContainer_) splineContainer_ = GetComponent<engine::SplineContainer>();
  if (!splineComputer_) splineComputer_ = GetComponent<engine::SplineComputer>();
  if (!splineContainer_ || !splineComputer_) return;
  const engine::Spline* spline = splineContainer_->spline();
  // An empty spline leaves the computer's present points untouched.
  if (!spline || spline->Count() == 0) return;

  const engine::Transform& frame = transform();
  std::vector<engine::SplinePoint> points;
  points.reserve(static_cast<size_t>(spline->Count()));
  for (const engine::BezierKnot& knot : spline->knots()) {
    engine::SplinePoint p;
    p.position = frame.TransformPoint(knot.position);
    p.tangent = frame.TransformPoint(knot.position + knot.tangentIn);    // shapes the curve arriving
    p.tangent2 = frame.TransformPoint(knot.position + knot.tangentOut);  // shapes the curve leaving
    // The up direction turned by the knot's rotation, then by the object's.
    p.normal = engine::math::Normalized(frame.TransformDirection(engine::math::Rotate(knot.rotation, engine::math::kUp)));
    p.size = 1;
    p.color = engine::Color::White();
    p.pointType = engine::SplinePointType::SmoothMirrored;
    points.push_back(p);
  }
  engine::SplineComputer& computer = *splineComputer_;
  computer.setSpace(engine::SplineSpace::Local);
  computer.setInterpolation(engine::SplineInterpolation::Bezier);
  computer.setSampleRate(kSampleRate);
  // The points already went through the object's transform, so they are handed over as World even
  // though the computer is set to Local.
  computer.SetPoints(std::move(points), engine::SplineSpace::World);
  computer.Rebuild();
}

void AutoSplineComputer::Bind(engine::TypeBuilder<AutoSplineComputer>& t) {
  t.Field("splineContainer", &AutoSplineComputer::splineContainer_).Private();
  t.Field("splineComputer", &AutoSplineComputer::splineComputer_).Private();
  t.Method("EnsureSplineComputer", &AutoSplineComputer::EnsureSplineComputer);
  t.Method("ConvertToSplineComputer", &AutoSplineComputer::ConvertToSplineComputer);
}

SKATE_REGISTER_TYPE(AutoSplineComputer)

}  // namespace skate
