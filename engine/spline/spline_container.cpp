/*
 * Answers world-space queries about a list of shared splines whose own coordinates are local to
 * the object. Each query finds its spline through GetSpline, and so through the bounds check in
 * GetSplineShared, then carries the local answer out through the transform. A bad index yields
 * nullptr, which the queries turn into a fallback value.
 */
#include "engine/spline/spline_container.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace engine {

Spline* SplineContainer::GetSpline(int index) const { return GetSplineShared(index).get(); }

std::shared_ptr<Spline> SplineContainer::GetSplineShared(int index) const {
  if (index < 0 || index >= splineCount()) return nullptr;
  return splines_[static_cast<size_t>(index)];
}

Spline& SplineContainer::AddSpline() {
  splines_.push_back(std::make_shared<Spline>());
  return *splines_.back();
}

void SplineContainer::AddSpline(std::shared_ptr<Spline> spline) { splines_.push_back(std::move(spline)); }

void SplineContainer::RemoveSplineAt(int index) {
  if (index < 0 || index >= splineCount()) return;
  splines_.erase(splines_.begin() + index);
}

Vec3 SplineContainer::EvaluatePosition(int splineIndex, float t) const {
  const Spline* s = GetSpline(splineIndex);
  // With no spline the local origin is transformed, so the answer is the object's own position,
  // not the world origin.
  return transform().TransformPoint(s ? s->EvaluatePosition(t) : Vec3(0.0f));
}

Vec3 SplineContainer::EvaluateTangent(int splineIndex, float t) const {
  const Spline* s = GetSpline(splineIndex);
  return s ? transform().TransformVector(s->EvaluateTangent(t)) : Vec3(0.0f);
}

Vec3 SplineContainer::EvaluateUpVector(int splineIndex, float t) const {
  const Spline* s = GetSpline(splineIndex);
  // Scale in the transform can change the length, so the up vector is made unit again;
  // EvaluateTangent keeps whatever length results.
  return s ? math::Normalized(transform().TransformVector(s->EvaluateUpVector(t))) : math::kUp;
}

float SplineContainer::CalculateLength(int splineIndex) const {
  const Spline* s = GetSpline(splineIndex);
  // The matrix goes into the measuring because uneven scale stretches differently directed parts
  // by different amounts, so no single factor would convert a local length.
  return s ? s->CalculateLength(transform().localToWorldMatrix()) : 0.0f;
}

void SplineContainer::Bind(TypeBuilder<SplineContainer>& t) {
  t.Field("splines", &SplineContainer::splines_);
  t.Method("RemoveSplineAt", &SplineContainer::RemoveSplineAt, {"index"});
  t.Method("ClearSplines", &SplineContainer::ClearSplines);
  t.Method("EvaluatePosition", &SplineContainer::EvaluatePosition, {"splineIndex", "t"});
  t.Method("EvaluateTangent", &SplineContainer::EvaluateTangent, {"splineIndex", "t"});
  t.Method("EvaluateUpVector", &SplineContainer::EvaluateUpVector, {"splineIndex", "t"});
  t.Method("CalculateLength", &SplineContainer::CalculateLength, {"splineIndex"});
}

SKATE_REGISTER_TYPE(SplineContainer)

}  // namespace engine
