#pragma once
// A Bézier spline: an ordered list of knots joined by cubic curves, open (curve i joins knot i to
// knot i + 1) or closed (a last curve joins the last knot back to the first).
//
// The normalised parameter t runs from 0 at the first knot to 1 at the end (the last knot, or the
// first again on a closed spline) and is uniform by arc length: the point at t lies t times the
// spline's length along it. So t at knot k is exactly the length of the curves before k divided by
// the whole length. Inside a curve a length table maps the distance onto the curve's own parameter.
//
// Everything here is in the frame of the spline's container (positions, tangents, up vectors): see
// bezier_knot.h for the tangent frame. The length tables are built on first use after a change, so
// build a spline knot by knot and then query it; that first query writes the tables, so a spline is
// safe to read from several threads only once it has been queried (GetLength()) after its last edit.

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/spline/bezier_curve.h"
#include "engine/spline/bezier_knot.h"

namespace engine {

template <class T>
class TypeBuilder;

// The answer of a nearest-point query.
struct SplineNearest {
  bool found = false;  // false only for a spline without knots
  Vec3 position{0.0f};
  float t = 0.0f;
  float distance = std::numeric_limits<float>::infinity();  // to the point, or to the ray
};

class Spline : public Record {
  SKATE_TYPE(Spline, Record)

 public:
  Spline() = default;
  explicit Spline(std::vector<BezierKnot> knots, bool closed = false);

  // --- knots ---
  int Count() const { return static_cast<int>(knots_.size()); }
  const std::vector<BezierKnot>& knots() const { return knots_; }
  // Index clamped to the knots (a spline without knots gives a default knot).
  const BezierKnot& GetKnot(int index) const;
  void SetKnot(int index, const BezierKnot& knot);  // out of range: nothing
  void Add(const BezierKnot& knot);
  void Insert(int index, const BezierKnot& knot);  // index clamped to [0, Count()]
  void RemoveAt(int index);                        // out of range: nothing
  void Clear();
  void SetKnots(std::vector<BezierKnot> knots);

  bool closed() const { return closed_; }
  void setClosed(bool closed);

  // --- curves and lengths ---
  // Count() - 1 when open, Count() when closed; 0 with fewer than 2 knots.
  int CurveCount() const;
  BezierCurve GetCurve(int index) const;  // index clamped; a point-curve when there are none
  float GetCurveLength(int index) const;  // 0 out of range
  float GetLength() const;
  // The length of the spline carried by a matrix (its container's local-to-world, say).
  float CalculateLength(const Mat4& toSpace) const;

  // --- parameter ---
  // t of knot k (clamped to the knots): the length before it over the whole length; 0 with fewer
  // than 2 knots or no length.
  float KnotToT(int knotIndex) const;
  // The knot position of t: the index of the curve holding it plus the fraction of that curve's
  // length before it (so knot k gives k, and t = 1 gives the curve count).
  float TToKnotPosition(float t) const;
  // t of the point at the curve's own parameter u.
  float CurveToT(int curveIndex, float u) const;
  // The curve holding t, and the curve's own parameter u there.
  int TToCurve(float t, float* u = nullptr) const;

  // --- evaluation at t (clamped to [0, 1] on an open spline, wrapped on a closed one) ---
  Vec3 EvaluatePosition(float t) const;
  // The derivative of position by t: along the direction of travel, as long as the spline (t is
  // uniform by length). Never zero at a zero handle: there it takes the direction in which the
  // curve leaves or reaches the knot. A spline without length gives its first knot's forward.
  Vec3 EvaluateTangent(float t) const;
  // The up vector of the knot rotation at each knot; between two knots the spherical blend of
  // theirs, eased in and out by the fraction of the curve's length. Unit length; not forced square
  // to the tangent (build the frame from tangent x up where one is needed).
  Vec3 EvaluateUpVector(float t) const;
  void Evaluate(float t, Vec3& position, Vec3& tangent, Vec3& up) const;

  // --- nearest points ---
  // The point of the spline nearest to a point, or to a ray (a half-line from origin along
  // direction). A coarse scan places `resolution` samples per 4 length units (at least `resolution`
  // per curve) and keeps every local minimum that may hold the nearest point; each is refined by
  // `iterations` rounds that resample the bracket around the best sample more finely, then
  // polished by Newton steps. Of two points equally near a ray (within 0.1 mm) the one the ray
  // meets first wins; of two equally near a point, the one with the lower t.
  SplineNearest GetNearestPoint(const Vec3& point, int resolution = 4, int iterations = 2) const;
  SplineNearest GetNearestPointToRay(const Vec3& origin, const Vec3& direction, int resolution = 4,
                                     int iterations = 2) const;

  static void Bind(TypeBuilder<Spline>& t);

  // Length-table nodes per curve (the table is exact at the nodes, Hermite-interpolated between).
  static constexpr int kTableNodes = 32;

 private:
  struct Located {
    int curve = 0;
    float u = 0.0f;         // the curve's own parameter
    float fraction = 0.0f;  // of the curve's length
  };
  struct Coefficients {
    Vec3 a, b, c, d;  // position(u) = ((a u + b) u + c) u + d
  };
  template <class Metric>
  SplineNearest FindNearest(const Metric& metric, int resolution, int iterations) const;

  void Touch() { dirty_ = true; }
  void EnsureTables() const;
  float NormaliseT(float t) const;
  Located Locate(float t) const;
  float CurveDistanceAt(int curve, float u) const;  // length from the curve's start to u
  Vec3 CurvePosition(int curve, float u) const;
  Vec3 KnotUp(int knotIndex) const;  // from the table once it is built
  Vec3 ComputeKnotUp(int knotIndex) const;
  Vec3 PositionAt(const Located& at) const;
  Vec3 TangentAt(const Located& at) const;
  Vec3 UpAt(const Located& at) const;

  std::vector<BezierKnot> knots_;
  bool closed_ = false;

  // Length tables, rebuilt on first use after a change.
  mutable bool dirty_ = true;
  mutable float length_ = 0.0f;
  mutable std::vector<float> starts_;   // distance at each curve's start, plus the whole length
  mutable std::vector<float> lengths_;  // of each curve
  mutable std::vector<Coefficients> coefficients_;
  mutable std::vector<Vec3> ups_;  // each knot's up, asked for at every evaluation
  mutable std::vector<BezierCurve> curves_;           // each curve, from its two knots
  mutable std::vector<math::VectorSlerp> upTurns_;  // each curve's turn from its start's up to its end's
  // Per curve kTableNodes + 1 nodes at equal distances along it.
  struct Node {
    float u = 0.0f;       // the curve's own parameter there
    float slope = 0.0f;   // du per node step, for the Hermite pieces
    bool refine = false;  // the cubic to the next node is not close enough alone
  };
  static float Hermite(const Node& a, const Node& b, float f);
  mutable std::vector<Node> nodes_;
};

}  // namespace engine
