// The merged track: building a 2 km trip (merge and sampling), and one follower step on it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace {

using engine::BezierKnot;
using engine::Vec3;
namespace math = engine::math;

// A road of straights and banked arcs, walked like a turtle: heading in degrees from +z, turning
// right for positive angles.
struct Walker {
  Vec3 position{0.0f};
  float heading = 0.0f;
  // The road in progress. Its last knot is where the next section joins, so Straight and Arc both
  // rewrite that knot's out handle, which the section before left at zero.
  std::vector<BezierKnot> knots;

  // The grade is rise per horizontal metre: heading 0 with grade -0.02 gives (0, -0.02, 1) before
  // normalising.
  Vec3 Direction(float degrees, float grade) const {
    float h = degrees * math::kDeg2Rad;
    return math::Normalized(Vec3(std::sin(h), grade, std::cos(h)));
  }
  void Knot(float grade, float handleIn, float handleOut, float bank) {
    Vec3 d = Direction(heading, grade);
    // Removes the part of world up that lies along the road, so up stays perpendicular to d on a
    // slope.
    Vec3 up = math::Normalized(math::kUp - glm::dot(math::kUp, d) * d);
    float b = bank * math::kDeg2Rad;
    // Rolls up about the road direction. On a road along +z the cross product points to -x, so a
    // positive bank leans left.
    Vec3 banked = std::cos(b) * up + std::sin(b) * math::Cross(d, up);
    knots.emplace_back(position, -handleIn * d, handleOut * d, math::LookRotation(d, banked));
  }
  void Straight(float length, float rise) {
    if (knots.empty()) Knot(rise / length, 0, length / 3, 0);
    knots.back().tangentOut = Direction(heading, rise / length) * (length / 3);
    // Length is measured on the level and the rise added apart: Straight(200, -4) from the origin
    // ends at (0, -4, 200), with handles of 66.7 m.
    position += Direction(heading, 0) * length + Vec3(0, rise, 0);
    Knot(rise / length, length / 3, 0, 0);
  }
  void Arc(float degrees, float radius, float rise, float bank) {
    // Pieces turn at most 30 degrees, so that one cubic curve stays close to the circle: -90 gives
    // three of -30, 75 gives three of 25. The angle must not be zero, as the divisions below
    // depend on it.
    int pieces = static_cast<int>(std::ceil(std::fabs(degrees) / 30.0f));
    float step = degrees / static_cast<float>(pieces);
    // The usual handle length for a cubic arc: 30 degrees at radius 80 gives about 14.04 m.
    float handle = 4.0f / 3.0f * std::tan(std::fabs(step) * math::kDeg2Rad / 4.0f) * radius;
    float grade = rise / (std::fabs(degrees) * math::kDeg2Rad * radius);
    if (knots.empty()) Knot(grade, 0, handle, 0);
    knots.back().tangentOut = Direction(heading, grade) * handle;
    for (int i = 0; i < pieces; ++i) {
      float chord = 2.0f * radius * std::sin(std::fabs(step) * math::kDeg2Rad / 2.0f);
      // The chord of an arc points halfway between its start and end headings, hence the half
      // step. For 30 degrees at radius 80 it is 41.4 m long.
      position += Direction(heading + step / 2.0f, 0) * chord + Vec3(0, rise / static_cast<float>(pieces), 0);
      heading += step;
      // The bank sign is opposite to the turn, so the road leans into the curve. The final out
      // handle stays zero until another section sets it.
      Knot(grade, handle, i + 1 < pieces ? handle : 0, degrees > 0 ? -bank : bank);
    }
  }
};

// About 2 km in six roads; the third is segmented.
struct Track2km {
  engine::World world;
  skate::SplineTripMerger* merger = nullptr;

  Track2km() {
    engine::Log::SetEnabled(false);
    Walker w;
    // Turns the knots walked so far into a road object, then keeps only the last knot, so the next
    // road starts exactly where this one ends.
    auto road = [&](float radius, int type) {
      engine::SceneObject& o = world.CreateObject("Road");
      auto* c = o.AddComponent<engine::SplineContainer>();
      c->AddSpline(std::make_shared<engine::Spline>(w.knots));
      auto* r = o.AddComponent<skate::SplineRoad>();
      r->radius = radius;
      r->defaultRoadTypeID = type;
      BezierKnot last = w.knots.back();
      w.knots = {last};
      return r;
    };
    std::vector<skate::SplineRoad*> roads;
    // The straights add up to 1340 m and the arcs to about 662 m, measured on the level.
    w.Straight(200, -4);
    w.Arc(-90, 80, 2, 8);
    roads.push_back(road(9, 0));
    w.Straight(150, 6);
    w.Arc(120, 60, -3, 10);
    roads.push_back(road(8, 1));
    w.Arc(-60, 90, 0, 6);
    w.Straight(120, -8);
    w.Arc(75, 70, 4, 9);
    skate::SplineRoad* segmented = road(11, 2);
    segmented->useSegmentedRadius = true;
    segmented->radiusSegments = {{0, 2, 10, true, false, 2}, {2, 9, 14, true, false, 3}};
    roads.push_back(segmented);
    w.Straight(250, 0);
    w.Arc(-45, 120, -2, 4);
    roads.push_back(road(10, 1));
    w.Straight(180, 3);
    w.Arc(150, 50, 0, 12);
    roads.push_back(road(7, 4));
    w.Straight(440, -5);
    roads.push_back(road(9, 0));

    engine::SceneObject& t = world.CreateObject("Track");
    // Kept inactive until the roads and the source trip are set. The follower benchmark reads the
    // merged spline without calling MergeSplines or stepping the world, so activation has to find
    // everything wired.
    t.SetActive(false);
    auto* trip = t.AddComponent<skate::SplineTrip>();
    for (auto* r : roads) trip->roads.emplace_back(r);
    merger = t.AddComponent<skate::SplineTripMerger>();
    merger->sourceTrip = trip;
    t.SetActive(true);
    engine::Log::SetEnabled(true);
  }
  float Length() const { return merger->mergedContainer->spline()->GetLength(); }
};

// Exposes the fixed step, so that the step alone is timed.
class BenchFollower : public skate::SplineTripProcessor {
 public:
  using SplineTripProcessor::OnFixedStep;
};

}  // namespace

static void BM_TrackBuild2km(benchmark::State& state) {
  Track2km track;
  // Must follow the construction of the track, whose constructor turns the log back on.
  engine::Log::SetEnabled(false);
  for (auto _ : state) {
    track.merger->MergeSplines();
    benchmark::DoNotOptimize(track.merger->TotalCachedPoints());
  }
  engine::Log::SetEnabled(true);
  state.counters["bytes"] = static_cast<double>(track.merger->CacheBytes());
  state.counters["points"] = track.merger->TotalCachedPoints();
  state.counters["length_m"] = track.Length();
}
BENCHMARK(BM_TrackBuild2km)->Unit(benchmark::kMillisecond);

static void BM_FollowerStep(benchmark::State& state) {
  Track2km track;
  const engine::Spline& spline = *track.merger->mergedContainer->spline();
  // A racer 2 m left of the centre line at 30 m/s (0.6 m a step of 1/50 s).
  std::vector<Vec3> lap;
  // Positions are worked out before timing, roughly 3,300 of them, and t stays below 1.
  for (float s = 0; s < track.Length(); s += 0.6f) {
    float t = s / track.Length();
    Vec3 side = math::Normalized(math::Cross(spline.EvaluateTangent(t), spline.EvaluateUpVector(t)));
    lap.push_back(spline.EvaluatePosition(t) + 2.0f * side + Vec3(0, 0.1f, 0));
  }
  engine::SceneObject& racer = track.world.CreateObject("Racer");
  auto* follower = racer.AddComponent<BenchFollower>();
  follower->data = track.merger;
  // The mover's and the lane AI's listeners, as a racer template joins them.
  float sideDist = 0, radius = 0;
  Vec3 up(0.0f);
  follower->OnSplineSideDist += [&](float d) { sideDist = d; };
  follower->OnSplineUp += [&](Vec3 u) { up = u; };
  follower->OnSplineRadius += [&](float r) { radius = r; };
  engine::Log::SetEnabled(false);  // road-type changes are logged; not the console's cost here
  follower->SetGround(true);
  size_t i = 0;
  for (auto _ : state) {
    // The index moves first, so the run begins at lap[1], and lap[0] is used after each wrap. The
    // reset is inside the timed loop, its cost spread over a lap's steps.
    if (++i == lap.size()) {
      // A new lap starts with a search of the whole track, as after a revive.
      i = 0;
      follower->ResetT();
    }
    racer.transform().setPosition(lap[i]);
    follower->OnFixedStep();
    benchmark::DoNotOptimize(sideDist);
  }
  engine::Log::SetEnabled(true);
  // The racer was placed 2 m off the centre line, which gives this last reported distance
  // something to be compared with.
  state.counters["side_m"] = sideDist;
  // Uses the values the other listeners wrote, so their work is not optimised away.
  benchmark::DoNotOptimize(up);
  benchmark::DoNotOptimize(radius);
}
BENCHMARK(BM_FollowerStep);
