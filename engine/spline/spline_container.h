#pragma once
// A scene component that holds an ordered list of splines. The splines live in the container's own
// frame (its transform's local space): the splines' answers are in that frame, and the helpers here
// carry them into the world.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/spline/spline.h"

namespace engine {

class SplineContainer : public Component {
  SKATE_TYPE(SplineContainer, Component)

 public:
  const std::vector<std::shared_ptr<Spline>>& splines() const { return splines_; }
  int splineCount() const { return static_cast<int>(splines_.size()); }
  // The spline at an index; nullptr out of range (or where the list holds none).
  Spline* GetSpline(int index) const;
  std::shared_ptr<Spline> GetSplineShared(int index) const;
  // The main spline: the first one, or nullptr.
  Spline* spline() const { return GetSpline(0); }

  // A new empty open spline at the end of the list.
  Spline& AddSpline();
  void AddSpline(std::shared_ptr<Spline> spline);
  void RemoveSplineAt(int index);  // out of range: nothing
  void ClearSplines() { splines_.clear(); }

  // --- in world space (through this object's transform) ---
  Vec3 EvaluatePosition(int splineIndex, float t) const;
  Vec3 EvaluateTangent(int splineIndex, float t) const;
  Vec3 EvaluateUpVector(int splineIndex, float t) const;
  float CalculateLength(int splineIndex) const;

  static void Bind(TypeBuilder<SplineContainer>& t);

 private:
  std::vector<std::shared_ptr<Spline>> splines_;
};

}  // namespace engine
