/*
 * Stores a list of knots and answers queries about the curve through them by a parameter uniform
 * in length. An edit that takes effect only marks the tables dirty; EnsureTables rebuilds them
 * whole at the next query that needs them. Evaluation turns t into a curve, its own parameter and
 * a length fraction in Locate, then reads position, tangent or up from that one result.
 * CurvePosition and CurveDistanceAt index the tables directly, so their callers must have built
 * them first.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/accessor_field.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// Pieces of the fine length integration that places the table nodes.
constexpr int kForwardPieces = 64;
// Evaluation stops refining once the distance along the curve is this close (length units).
constexpr float kLengthTolerance = 1e-6f;
// The share of a node step by which the table's cubic may miss the distance before evaluations
// refine it.
constexpr float kCubicTolerance = 1e-5f;

// A quaternion too short to normalise, such as an all-zero one, becomes the identity instead of
// dividing by zero.
Quat UnitRotation(const Quat& q) {
  float n = glm::length(q);
  return n > 1e-6f ? q / n : Quat(1, 0, 0, 0);
}

}  // namespace

// u at the fraction f of the way from node a to node b, by the cubic Hermite through both.
float Spline::Hermite(const Node& a, const Node& b, float f) {
  // The slopes are already per node step, so f needs no scaling by the interval: f = 0 gives a.u
  // and f = 1 gives b.u.
  const float f2 = f * f, f3 = f2 * f;
  return (2 * f3 - 3 * f2 + 1) * a.u + (f3 - 2 * f2 + f) * a.slope + (-2 * f3 + 3 * f2) * b.u + (f3 - f2) * b.slope;
}

Spline::Spline(std::vector<BezierKnot> knots, bool closed) : knots_(std::move(knots)), closed_(closed) {}

const BezierKnot& Spline::GetKnot(int index) const {
  // Static, so the reference returned for an empty spline outlives the call. A reference into
  // knots_ lasts only until the list is next changed.
  static const BezierKnot kNone;
  if (knots_.empty()) return kNone;
  return knots_[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
}

void Spline::SetKnot(int index, const BezierKnot& knot) {
  if (index < 0 || index >= Count()) return;
  knots_[static_cast<size_t>(index)] = knot;
  Touch();
}

void Spline::Add(const BezierKnot& knot) {
  knots_.push_back(knot);
  Touch();
}

void Spline::Insert(int index, const BezierKnot& knot) {
  index = std::clamp(index, 0, Count());
  knots_.insert(knots_.begin() + index, knot);
  Touch();
}

void Spline::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  knots_.erase(knots_.begin() + index);
  Touch();
}

void Spline::Clear() {
  knots_.clear();
  Touch();
}

void Spline::SetKnots(std::vector<BezierKnot> knots) {
  knots_ = std::move(knots);
  Touch();
}

void Spline::setClosed(bool closed) {
  if (closed_ == closed) return;
  closed_ = closed;
  Touch();
}

int Spline::CurveCount() const {
  int n = Count();
  if (n < 2) return 0;
  // A closed spline of two knots has two curves, one out and one back.
  return closed_ ? n : n - 1;
}

BezierCurve Spline::GetCurve(int index) const {
  int n = Count();
  if (n == 0) return {};
  if (n == 1) {
    Vec3 p = knots_[0].position;
    return {p, p, p, p};
  }
  // With at least two knots CurveCount() is 1 or more, so the clamp range is valid. The modulo
  // matters only for the closing curve, which ends at knot 0.
  int c = std::clamp(index, 0, CurveCount() - 1);
  return BezierCurve::FromKnots(knots_[static_cast<size_t>(c)], knots_[static_cast<size_t>((c + 1) % n)]);
}

float Spline::GetCurveLength(int index) const {
  if (index < 0 || index >= CurveCount()) return 0.0f;
  EnsureTables();
  return lengths_[static_cast<size_t>(index)];
}

float Spline::GetLength() const {
  EnsureTables();
  return length_;
}

float Spline::CalculateLength(const Mat4& toSpace) const {
  float sum = 0.0f;
  // Moving the control points moves the whole curve, so each curve is integrated afresh in the
  // target space. Scaling the cached length would be wrong under a non-uniform scale.
  for (int c = 0; c < CurveCount(); ++c) sum += GetCurve(c).Transformed(toSpace).Length();
  return sum;
}

void Spline::EnsureTables() const {
  if (!dirty_) return;
  // The flag drops before the work, so the steps below must not call anything that goes through
  // EnsureTables: it would return at once and leave the caller reading half-built tables.
  dirty_ = false;
  const int curves = CurveCount();
  const int m = kTableNodes;
  starts_.assign(static_cast<size_t>(curves) + 1, 0.0f);
  lengths_.assign(static_cast<size_t>(curves), 0.0f);
  coefficients_.resize(static_cast<size_t>(curves));
  // Each curve owns m + 1 = 33 consecutive nodes, so curve c begins at c * 33; neighbouring curves
  // do not share their end node.
  nodes_.assign(static_cast<size_t>(curves) * (m + 1), Node{});
  ups_.resize(knots_.size());
  for (int k = 0; k < Count(); ++k) ups_[static_cast<size_t>(k)] = ComputeKnotUp(k);
  curves_.resize(static_cast<size_t>(curves));
  upTurns_.resize(static_cast<size_t>(curves));
  for (int c = 0; c < curves; ++c) {
    curves_[static_cast<size_t>(c)] = GetCurve(c);
    upTurns_[static_cast<size_t>(c)] = math::VectorSlerp(ups_[static_cast<size_t>(c)], ups_[static_cast<size_t>((c + 1) % Count())]);
  }

  float total = 0.0f;
  std::vector<float> forward(kForwardPieces + 1);
  for (int c = 0; c < curves; ++c) {
    const BezierCurve& curve = curves_[static_cast<size_t>(c)];
    // The Bézier form multiplied out into powers of u, which makes position and speed cheap to
    // evaluate in Locate.
    coefficients_[static_cast<size_t>(c)] = {curve.p3 - 3.0f * curve.p2 + 3.0f * curve.p1 - curve.p0,
                                             3.0f * (curve.p2 - 2.0f * curve.p1 + curve.p0),
                                             3.0f * (curve.p1 - curve.p0), curve.p0};
    const float piece = 1.0f / kForwardPieces;
    forward[0] = 0.0f;
    for (int k = 0; k < kForwardPieces; ++k)
      forward[k + 1] = forward[k] + curve.Length(static_cast<float>(k) * piece, static_cast<float>(k + 1) * piece, 1);
    const float len = forward[kForwardPieces];
    lengths_[static_cast<size_t>(c)] = len;
    starts_[static_cast<size_t>(c)] = total;
    total += len;

    Node* node = &nodes_[static_cast<size_t>(c) * (m + 1)];
    std::vector<float> u(m + 1);
    for (int j = 0; j <= m; ++j) u[j] = static_cast<float>(j) / m;
    // A curve with almost no length has no distance to invert, so u simply runs evenly over the
    // nodes and the divisions by speed and length below are skipped.
    if (len <= 1e-6f) {
      for (int j = 0; j <= m; ++j) node[j] = {u[j], 1.0f / m, false};
      continue;
    }
    // Node j sits at the distance j / m of the curve's length: bracketed by the fine table, then
    // solved by Newton steps on the integrated length.
    int k = 0;
    // The targets rise with j, so k carries on from the previous node rather than restarting.
    // Nodes 0 and m keep their exact values 0 and 1.
    for (int j = 1; j < m; ++j) {
      const float target = len * static_cast<float>(j) / m;
      while (k < kForwardPieces - 1 && forward[k + 1] < target) ++k;
      const float lo = static_cast<float>(k) * piece, hi = static_cast<float>(k + 1) * piece;
      const float span = forward[k + 1] - forward[k];
      float x = span > 0.0f ? lo + piece * (target - forward[k]) / span : lo;
      for (int it = 0; it < 6; ++it) {
        // The derivative of length by u is the speed, so err / speed is the Newton step. Clamping
        // to the bracketing piece keeps a slow spot from throwing x out of it.
        float err = forward[k] + curve.Length(lo, x, 1) - target;
        float speed = glm::length(curve.Derivative(x));
        if (speed < 1e-8f) break;
        float next = std::clamp(x - err / speed, lo, hi);
        if (std::fabs(next - x) < 1e-7f) {
          x = next;
          break;
        }
        x = next;
      }
      u[j] = x;
    }
    // Slopes du per node step, held to three times the neighbouring secants so that the Hermite
    // pieces stay monotone (and finite where a zero handle stops the curve).
    const float step = len / m;
    for (int j = 0; j <= m; ++j) {
      float limit = 1e30f;
      if (j > 0) limit = std::min(limit, 3.0f * (u[j] - u[j - 1]));
      if (j < m) limit = std::min(limit, 3.0f * (u[j + 1] - u[j]));
      float speed = glm::length(curve.Derivative(u[j]));
      // At constant speed len the slope is step / len = 1/32, the same as the secant and well
      // under the limit of 3/32. Where the curve stands still the limit itself serves.
      float s = speed > 1e-12f ? step / speed : limit;
      node[j] = {u[j], std::clamp(s, 0.0f, std::max(limit, 0.0f)), false};
    }
    // An interval whose cubic misses the true distance anywhere by more than a small share of the
    // node step is refined at every evaluation; the others use the cubic alone.
    for (int j = 0; j < m; ++j) {
      for (float f : {0.25f, 0.5f, 0.75f}) {
        float miss = step * f - curve.Length(node[j].u, Hermite(node[j], node[j + 1], f), 1);
        if (std::fabs(miss) > kCubicTolerance * step) node[j].refine = true;
      }
    }
  }
  // The extra entry lets KnotToT reach exactly 1 at the last knot of an open spline.
  starts_[static_cast<size_t>(curves)] = total;
  length_ = total;
}

float Spline::NormaliseT(float t) const {
  if (!(t == t)) return 0.0f;  // NaN
  if (!closed_) return math::Clamp01(t);
  // On a closed spline t = 1 stays 1, so the end is not folded back to the start; 1.25 becomes
  // 0.25 and -0.25 becomes 0.75.
  if (t >= 0.0f && t <= 1.0f) return t;
  return t - std::floor(t);
}

Spline::Located Spline::Locate(float t) const {
  EnsureTables();
  Located at;
  const int curves = CurveCount();
  if (curves == 0 || length_ <= 0.0f) return at;
  const float d = NormaliseT(t) * length_;
  // Finds the last curve starting at or before d. With starts 0, 4 and 10, d = 4 gives curve 1.
  // The final total is left out of the search, so d at the full length still lands on the last
  // curve.
  auto it = std::upper_bound(starts_.begin(), starts_.begin() + curves, d);
  at.curve = std::clamp(static_cast<int>(it - starts_.begin()) - 1, 0, curves - 1);
  const float len = lengths_[static_cast<size_t>(at.curve)];
  if (len <= 0.0f) return at;
  const float s = std::clamp(d - starts_[static_cast<size_t>(at.curve)], 0.0f, len);
  at.fraction = s / len;
  const int m = kTableNodes;
  const float node = at.fraction * m;
  // A fraction of 1 gives node 32, which has no following node; the cap makes it interval 31 with
  // f = 1.
  const int j = std::min(static_cast<int>(node), m - 1);
  const float f = node - static_cast<float>(j);
  const Node* n = &nodes_[static_cast<size_t>(at.curve) * (m + 1) + j];
  float x = Hermite(n[0], n[1], f);
  at.u = math::Clamp01(x);
  if (!n[0].refine) return at;
  // Where the table found the cubic too coarse (near a zero handle, say), Newton steps on the exact
  // length from the nearer node finish the job; the bracket of the two nodes keeps them safe where
  // the curve stops (there they fall back to halving).
  const Coefficients& k = coefficients_[static_cast<size_t>(at.curve)];
  auto speed = [&k](float v) { return glm::length((3.0f * k.a * v + 2.0f * k.b) * v + k.c); };
  const Node& base = f < 0.5f ? n[0] : n[1];
  // The target is measured from the base node, so it is negative when the base is the far node.
  // lengthFromBase keeps that sign because half is negative for v below base.u, whereas
  // BezierCurve::Length drops it.
  const float target = s - len * static_cast<float>(f < 0.5f ? j : j + 1) / m;
  auto lengthFromBase = [&](float v) {
    constexpr float kG = 0.7745966692414834f;  // three-point Gauss-Legendre
    const float half = 0.5f * (v - base.u), mid = base.u + half;
    return half * (0.5555555555555556f * (speed(mid - kG * half) + speed(mid + kG * half)) +
                   0.8888888888888888f * speed(mid));
  };
  float lo = n[0].u, hi = n[1].u;
  x = std::clamp(x, lo, hi);
  const float settled = 1e-3f * (hi - lo);
  for (int it = 0; it < 12; ++it) {
    const float err = lengthFromBase(x) - target;
    if (std::fabs(err) <= kLengthTolerance) break;
    // Length grows with u, so the sign of the error tells which side of the bracket to move in.
    if (err > 0.0f) hi = x; else lo = x;
    const float v = speed(x);
    float next = v > 1e-9f ? x - err / v : 0.5f * (lo + hi);
    // Written as a negation so that a NaN step also falls back to the midpoint.
    if (!(next >= lo && next <= hi)) next = 0.5f * (lo + hi);
    const bool done = std::fabs(next - x) < settled;
    x = next;
    if (done) break;
  }
  at.u = x;
  return at;
}

Vec3 Spline::CurvePosition(int curve, float u) const {
  const Coefficients& k = coefficients_[static_cast<size_t>(curve)];
  return ((k.a * u + k.b) * u + k.c) * u + k.d;
}

float Spline::CurveDistanceAt(int curve, float u) const {
  const int m = kTableNodes;
  const Node* nodes = &nodes_[static_cast<size_t>(curve) * (m + 1)];
  int j = static_cast<int>(std::upper_bound(nodes, nodes + m + 1, u, [](float v, const Node& n) { return v < n.u; }) -
                           nodes) - 1;
  j = std::clamp(j, 0, m - 1);
  // The length up to node j is known from the table as len * j / m, so only the short stretch from
  // there to u is integrated.
  const float len = lengths_[static_cast<size_t>(curve)];
  return std::clamp(len * static_cast<float>(j) / m + GetCurve(curve).Length(nodes[j].u, u, 1), 0.0f, len);
}

float Spline::KnotToT(int knotIndex) const {
  if (Count() < 2) return 0.0f;
  EnsureTables();
  if (length_ <= 0.0f) return 0.0f;
  // For an open spline with curves of length 4 and 6 the starts are 0, 4 and 10, so the knots lie
  // at t = 0, 0.4 and 1.
  return starts_[static_cast<size_t>(std::clamp(knotIndex, 0, Count() - 1))] / length_;
}

float Spline::TToKnotPosition(float t) const {
  if (CurveCount() == 0) return 0.0f;
  Located at = Locate(t);
  if (length_ <= 0.0f) return 0.0f;
  // Settles the end without relying on Locate, which reports fraction 0 when the last curve has no
  // length.
  if (NormaliseT(t) >= 1.0f) return static_cast<float>(CurveCount());
  return static_cast<float>(at.curve) + at.fraction;
}

float Spline::CurveToT(int curveIndex, float u) const {
  if (CurveCount() == 0) return 0.0f;
  EnsureTables();
  if (length_ <= 0.0f) return 0.0f;
  int c = std::clamp(curveIndex, 0, CurveCount() - 1);
  float d = starts_[static_cast<size_t>(c)] + CurveDistanceAt(c, math::Clamp01(u));
  return math::Clamp01(d / length_);
}

int Spline::TToCurve(float t, float* u) const {
  Located at = Locate(t);
  if (u) *u = at.u;
  return at.curve;
}

Vec3 Spline::KnotUp(int knotIndex) const {
  EnsureTables();
  // Other indices go through ComputeKnotUp, where GetKnot clamps them.
  if (knotIndex >= 0 && knotIndex < Count()) return ups_[static_cast<size_t>(knotIndex)];
  return ComputeKnotUp(knotIndex);
}

Vec3 Spline::ComputeKnotUp(int knotIndex) const {
  return math::Normalized(math::Rotate(UnitRotation(GetKnot(knotIndex).rotation), math::kUp));
}

Vec3 Spline::PositionAt(const Located& at) const {
  if (CurveCount() == 0) return knots_.empty() ? Vec3(0.0f) : knots_[0].position;
  return CurvePosition(at.curve, at.u);
}

Vec3 Spline::TangentAt(const Located& at) const {
  if (knots_.empty()) return Vec3(0.0f);
  // The first knot's forward stands in where the spline has no direction (rarely needed).
  auto fallback = [&] { return math::Rotate(UnitRotation(knots_[0].rotation), math::kForward); };
  if (CurveCount() == 0 || length_ <= 0.0f) return fallback();
  const Vec3 dir = curves_[static_cast<size_t>(at.curve)].Direction(at.u);
  // Since t is uniform by length, the derivative by t is as long as the spline: 10 units of spline
  // give a tangent of length 10.
  return math::IsZero(dir) ? fallback() : dir * length_;
}

Vec3 Spline::UpAt(const Located& at) const {
  if (knots_.empty()) return math::kUp;
  const Vec3 a = KnotUp(at.curve);
  if (CurveCount() == 0) return a;
  const float f = at.fraction;
  // The easing has zero slope at both knots, so the turn does not jump in speed there; a fraction
  // of 0.25 turns by about 0.156. A blend that cancels to zero keeps the start knot's up.
  const Vec3 up = math::Normalized(upTurns_[static_cast<size_t>(at.curve)].At(f * f * (3.0f - 2.0f * f)));
  return math::IsZero(up) ? a : up;
}

Vec3 Spline::EvaluatePosition(float t) const { return PositionAt(Locate(t)); }
Vec3 Spline::EvaluateTangent(float t) const { return TangentAt(Locate(t)); }
Vec3 Spline::EvaluateUpVector(float t) const { return UpAt(Locate(t)); }

void Spline::Evaluate(float t, Vec3& position, Vec3& tangent, Vec3& up) const {
  // One lookup serves all three results, which also guarantees that they describe the same point.
  const Located at = Locate(t);
  position = PositionAt(at);
  tangent = TangentAt(at);
  up = UpAt(at);
}

void Spline::Bind(TypeBuilder<Spline>& t) {
  // Both fields are written through their setters so that data set by reflection marks the tables
  // dirty.
  AccessorField<std::vector<BezierKnot>>(t, "knots", &Spline::knots, &Spline::SetKnots);
  AccessorField<bool>(t, "closed", &Spline::closed, &Spline::setClosed);
}

SKATE_REGISTER_TYPE(Spline)

}  // namespace engine
