#include "engine/spline/bezier_curve.h"

#include <cmath>

namespace engine {
namespace {
// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr float kNodes[5] = {0.0f, -0.5384693101056831f, 0.5384693101056831f, -0.9061798459386640f,
                             0.9061798459386640f};
constexpr float kWeights[5] = {0.5688888888888889f, 0.4786286704993665f, 0.4786286704993665f,
                               0.2369268850561891f, 0.2369268850561891f};
// Below this squared length a derivative gives no direction.
constexpr float kFlatSqr = 1e-12f;
}  // namespace

Vec3 BezierCurve::Direction(float u) const {
  Vec3 d = Derivative(u);
  if (glm::dot(d, d) > kFlatSqr) return glm::normalize(d);
  // Near a vanishing derivative the curve runs along +B'' when leaving the point (and -B'' when
  // arriving at it), then along B''' when B'' vanishes too.
  Vec3 d2 = SecondDerivative(u);
  if (glm::dot(d2, d2) > kFlatSqr) return glm::normalize(u <= 0.5f ? d2 : -d2);
  Vec3 d3 = ThirdDerivative();
  if (glm::dot(d3, d3) > kFlatSqr) return glm::normalize(d3);
  Vec3 chord = p3 - p0;
  if (glm::dot(chord, chord) > kFlatSqr) return glm::normalize(chord);
  return Vec3(0.0f);
}

float BezierCurve::Length(float u0, float u1, int pieces) const {
  if (pieces < 1) pieces = 1;
  float h = (u1 - u0) / static_cast<float>(pieces);
  float sum = 0.0f;
  for (int p = 0; p < pieces; ++p) {
    float mid = u0 + (static_cast<float>(p) + 0.5f) * h;
    float piece = 0.0f;
    for (int i = 0; i < 5; ++i) piece += kWeights[i] * glm::length(Derivative(mid + 0.5f * h * kNodes[i]));
    sum += piece * 0.5f * h;
  }
  return std::fabs(sum);
}

}  // namespace engine
