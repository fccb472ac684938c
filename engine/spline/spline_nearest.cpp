// Nearest points of a spline to a point and to a ray: a coarse scan over the curves' own parameters,
// then refinement around every sample that may hold the answer.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/spline/spline.h"

namespace engine {
namespace {

// Two distances closer than this count as a tie (metres).
constexpr float kTieDistance = 1e-4f;
// The coarse scan places `resolution` samples per this many length units.
constexpr float kCoarseUnits = 4.0f;
constexpr int kMaxSamplesPerCurve = 4096;
// Refinement is spent on at most this many promising coarse minima.
constexpr int kMaxCandidates = 16;
constexpr int kNewtonSteps = 8;

struct Measure {
  float sqrDistance;
  float along;  // how far along the ray its nearest point lies (0 for point queries)
};

struct PointMetric {
  Vec3 point;
  Measure operator()(const Vec3& p) const { return {math::SqrMagnitude(p - point), 0.0f}; }
  // f = d/du of half the squared distance, and its derivative.
  void Slope(const BezierCurve& c, float u, float& f, float& df) const {
    Vec3 q = c.Position(u) - point, d1 = c.Derivative(u), d2 = c.SecondDerivative(u);
    f = glm::dot(q, d1);
    df = glm::dot(d1, d1) + glm::dot(q, d2);
  }
};

struct RayMetric {
  Vec3 origin, dir;  // dir is unit
  Measure operator()(const Vec3& p) const {
    Vec3 q = p - origin;
    float along = glm::dot(q, dir);
    if (along <= 0.0f) return {glm::dot(q, q), 0.0f};
    // Square to the ray by subtraction of vectors: |q|^2 - along^2 would cancel away the precision
    // for an origin far up the ray.
    const Vec3 across = q - along * dir;
    return {glm::dot(across, across), along};
  }
  void Slope(const BezierCurve& c, float u, float& f, float& df) const {
    Vec3 q = c.Position(u) - origin, d1 = c.Derivative(u), d2 = c.SecondDerivative(u);
    if (glm::dot(q, dir) > 0.0f) {
      // Only the part square to the ray counts.
      auto perp = [&](const Vec3& v) { return v - glm::dot(v, dir) * dir; };
      q = perp(q);
      d1 = perp(d1);
      d2 = perp(d2);
    }
    f = glm::dot(q, d1);
    df = glm::dot(d1, d1) + glm::dot(q, d2);
  }
};

struct Sample {
  int curve;
  float u;
  Measure m;
  float step;  // the coarse spacing around it, in length units
};

}  // namespace

template <class Metric>
SplineNearest Spline::FindNearest(const Metric& metric, int resolution, int iterations) const {
  SplineNearest out;
  if (knots_.empty()) return out;
  out.found = true;
  const int curves = CurveCount();
  EnsureTables();
  if (curves == 0 || length_ <= 0.0f) {
    out.position = knots_[0].position;
    out.distance = std::sqrt(metric(out.position).sqrDistance);
    return out;
  }
  const int r = std::clamp(resolution, 1, 64);
  const int rounds = std::clamp(iterations, 0, 16);

  std::vector<Sample> samples;
  for (int c = 0; c < curves; ++c) {
    const float len = lengths_[static_cast<size_t>(c)];
    const int n = std::clamp(static_cast<int>(std::ceil(len * static_cast<float>(r) / kCoarseUnits)), r,
                             kMaxSamplesPerCurve);
    for (int j = 0; j < n; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(n);
      samples.push_back({c, u, metric(CurvePosition(c, u)), len / static_cast<float>(n)});
    }
  }
  if (!closed_) samples.push_back({curves - 1, 1.0f, metric(knots_.back().position), samples.back().step});

  float best = 1e30f;
  for (const Sample& s : samples) best = std::min(best, s.m.sqrDistance);
  best = std::sqrt(best);

  // Every local minimum of the scan that the refinement could still bring below the best one.
  const int count = static_cast<int>(samples.size());
  std::vector<int> candidates;
  for (int i = 0; i < count; ++i) {
    const float d = samples[static_cast<size_t>(i)].m.sqrDistance;
    int prev = i - 1, next = i + 1;
    if (closed_) {
      prev = (prev + count) % count;
      next %= count;
    }
    if (prev >= 0 && samples[static_cast<size_t>(prev)].m.sqrDistance < d) continue;
    if (next < count && samples[static_cast<size_t>(next)].m.sqrDistance < d) continue;
    if (std::sqrt(d) > best + samples[static_cast<size_t>(i)].step + kTieDistance) continue;
    candidates.push_back(i);
  }
  std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
    return samples[static_cast<size_t>(a)].m.sqrDistance < samples[static_cast<size_t>(b)].m.sqrDistance;
  });
  if (static_cast<int>(candidates.size()) > kMaxCandidates) candidates.resize(kMaxCandidates);

  struct Result {
    int curve = -1;
    float u = 0.0f;
    Measure m{1e30f, 0.0f};
  } winner;
  auto consider = [&](int c, float u, const Measure& m) {
    if (winner.curve < 0) {
      winner = {c, u, m};
      return;
    }
    float d = std::sqrt(m.sqrDistance), w = std::sqrt(winner.m.sqrDistance);
    if (d < w - kTieDistance) {
      winner = {c, u, m};
    } else if (d <= w + kTieDistance) {
      // A tie: the point the ray meets first, else the earlier point of the spline.
      bool earlier = m.along != winner.m.along ? m.along < winner.m.along
                                               : (c != winner.curve ? c < winner.curve : u < winner.u);
      if (earlier) winner = {c, u, m};
    }
  };

  auto refine = [&](int c, float lo, float hi, float start) {
    const BezierCurve curve = GetCurve(c);
    float u = start;
    Measure m = metric(CurvePosition(c, u));
    for (int round = 0; round < rounds; ++round) {
      const int pieces = 2 * r;
      const float width = (hi - lo) / static_cast<float>(pieces);
      for (int i = 0; i <= pieces; ++i) {
        float x = lo + width * static_cast<float>(i);
        Measure mx = metric(CurvePosition(c, x));
        if (mx.sqrDistance < m.sqrDistance) {
          u = x;
          m = mx;
        }
      }
      lo = std::max(lo, u - width);
      hi = std::min(hi, u + width);
    }
    for (int step = 0; step < kNewtonSteps; ++step) {
      float f, df;
      metric.Slope(curve, u, f, df);
      if (!(df > 0.0f)) break;
      float x = std::clamp(u - f / df, lo, hi);
      Measure mx = metric(CurvePosition(c, x));
      if (!(mx.sqrDistance < m.sqrDistance)) break;
      u = x;
      m = mx;
    }
    consider(c, u, m);
  };

  for (int i : candidates) {
    const Sample& s = samples[static_cast<size_t>(i)];
    const float len = lengths_[static_cast<size_t>(s.curve)];
    const float du = len > 0.0f ? s.step / len : 1.0f;
    refine(s.curve, std::max(0.0f, s.u - du), std::min(1.0f, s.u + du), s.u);
    // A sample on a knot also borders the curve before it.
    if (s.u == 0.0f && (s.curve > 0 || closed_)) {
      int prev = (s.curve - 1 + curves) % curves;
      float plen = lengths_[static_cast<size_t>(prev)];
      float pstep = std::clamp(static_cast<int>(std::ceil(plen * static_cast<float>(r) / kCoarseUnits)), r,
                               kMaxSamplesPerCurve);
      refine(prev, 1.0f - 1.0f / pstep, 1.0f, 1.0f);
    }
  }

  out.position = CurvePosition(winner.curve, winner.u);
  out.t = CurveToT(winner.curve, winner.u);
  out.distance = std::sqrt(winner.m.sqrDistance);
  return out;
}

SplineNearest Spline::GetNearestPoint(const Vec3& point, int resolution, int iterations) const {
  return FindNearest(PointMetric{point}, resolution, iterations);
}

SplineNearest Spline::GetNearestPointToRay(const Vec3& origin, const Vec3& direction, int resolution,
                                           int iterations) const {
  Vec3 dir = math::Normalized(direction);
  if (math::IsZero(dir)) return GetNearestPoint(origin, resolution, iterations);
  return FindNearest(RayMetric{origin, dir}, resolution, iterations);
}

}  // namespace engine
