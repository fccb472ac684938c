#pragma once
// The second spline library's spline: a list of control points (spline_point.h) joined into curves,
// kept either in world space or in the space of its own transform, and sampled into a list of world
// samples (`sampleRate` per segment, plus the last point) that mesh generators build from.
//
// A position along it is a percent in [0, 1] by point: point k of n sits at k / (n - 1), and inside a
// segment the percent follows the curve's own parameter (not its length).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/reflect/callback.h"
#include "engine/spline/spline_point.h"

namespace engine {

enum class SplineSpace { World = 0, Local = 1 };
SKATE_DECLARE_ENUM(SplineSpace)

enum class SplineInterpolation {
  Bezier = 0,  // cubic curves through the handles
  Linear = 1,  // straight segments; handles ignored
};
SKATE_DECLARE_ENUM(SplineInterpolation)

// The spline at one percent, in world space.
struct SplineSample : Record {
  SKATE_TYPE(SplineSample, Record)
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit, along the travel
  Vec3 normal{0.0f, 1.0f, 0.0f};     // unit, square to the direction
  float size = 1.0f;
  Color color = Color::White();
  float percent = 0.0f;

  static void Bind(TypeBuilder<SplineSample>& t);
};

class SplineComputer : public Behaviour {
  SKATE_TYPE(SplineComputer, Behaviour)

 public:
  SplineSpace space() const { return space_; }
  // Keeps the world shape: the stored points are carried into the new space.
  void setSpace(SplineSpace space);
  SplineInterpolation interpolation() const { return interpolation_; }
  void setInterpolation(SplineInterpolation interpolation);
  int sampleRate() const { return sampleRate_; }
  void setSampleRate(int rate);  // at least 1

  int pointCount() const { return static_cast<int>(points_.size()); }
  // The points as seen in the given space (converted from the stored one).
  std::vector<SplinePoint> GetPoints(SplineSpace in = SplineSpace::World) const;
  void SetPoints(std::vector<SplinePoint> points, SplineSpace in = SplineSpace::World);
  SplinePoint GetPoint(int index, SplineSpace in = SplineSpace::World) const;  // index clamped
  void SetPoint(int index, const SplinePoint& point, SplineSpace in = SplineSpace::World);  // out of range: nothing

  // Samples the points now and raises onRebuild. Changes are otherwise sampled at the next frame
  // (also when a local-space computer's transform has moved).
  void Rebuild();
  const std::vector<SplineSample>& samples() const { return samples_; }

  // Straight from the points (never stale). Percent clamped to [0, 1].
  SplineSample Evaluate(float percent) const;
  Vec3 EvaluatePosition(float percent) const { return Evaluate(percent).position; }

  // Raised after every rebuild.
  Callback<> onRebuild;

  static void Bind(TypeBuilder<SplineComputer>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  SplinePoint Convert(const SplinePoint& p, SplineSpace from, SplineSpace to) const;
  SplineSample SampleSegment(const SplinePoint& a, const SplinePoint& b, float u) const;
  void Touch() { dirty_ = true; }
  const std::vector<SplinePoint>& storedPoints() const { return points_; }
  void SetStoredPoints(std::vector<SplinePoint> points);

  SplineSpace space_ = SplineSpace::World;
  SplineInterpolation interpolation_ = SplineInterpolation::Bezier;
  int sampleRate_ = 10;  // samples per segment
  std::vector<SplinePoint> points_;  // in `space_`

  std::vector<SplineSample> samples_;
  bool dirty_ = true;
  Mat4 sampledFrame_{1.0f};  // local-to-world of the last rebuild
};

}  // namespace engine
