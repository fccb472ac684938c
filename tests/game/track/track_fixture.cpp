/*
 * Builds test tracks bottom-up: knot lists become splines in a container, a road reads that
 * container, a trip lists the roads, and a merger joins them for followers to read. Roads must be
 * fully set up before they go to the merger, which merges as soon as its object is activated.
 */
#include "tests/game/track/track_fixture.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/reflect/value_traits.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_trip.h"

namespace skate::testing {

using engine::BezierKnot;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

Quat BankedRotation(const Vec3& forward, float bank) {
  Vec3 f = math::Normalized(forward);
  // World up with its part along f removed, so slopes keep a square frame; a vertical forward
  // leaves nothing to normalise.
  Vec3 up = math::Normalized(math::kUp - glm::dot(math::kUp, f) * f);
  Vec3 left = math::Cross(f, up);
  float b = bank * math::kDeg2Rad;
  return math::LookRotation(f, std::cos(b) * up + std::sin(b) * left);
}

Knots Straight(const Vec3& from, const Vec3& to, int pieces, float bank) {
  Knots knots;
  // Handles a third of a piece long make t run evenly with distance: 0 to 200 m in 4 pieces gives
  // knots 50 m apart and handles of 16.67 m. `pieces` must be at least 1.
  Vec3 handle = (to - from) / (3.0f * static_cast<float>(pieces));
  for (int i = 0; i <= pieces; ++i) {
    Vec3 p = math::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(pieces));
    knots.emplace_back(p, -handle, handle, BankedRotation(to - from, bank));
  }
  return knots;
}

Knots Arc(const Vec3& from, float degrees, float radius, float bank, float knotDegrees) {
  // The small subtraction stops float error adding a piece when the division is exact: 90 / 15
  // stays 6 pieces, 7 knots.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / knotDegrees - 1e-4f)));
  const float step = degrees / static_cast<float>(pieces) * math::kDeg2Rad;
  // The standard cubic Bezier handle length for approximating a circular arc of this step.
  const float handle = 4.0f / 3.0f * std::tan(std::fabs(step) / 4.0f) * radius;
  const float side = degrees > 0 ? -1.0f : 1.0f;  // a left turn bends toward -x
  const float tilt = degrees > 0 ? bank : -bank;  // toward the inside
  Knots knots;
  for (int i = 0; i <= pieces; ++i) {
    float a = step * static_cast<float>(i);
    // `side` carries the turn's sign, so the sine takes the absolute angle: 90 degrees left at
    // radius 40 ends at `from` + (-40, 0, 40).
    Vec3 p = from + Vec3(side * radius * (1.0f - std::cos(a)), 0.0f, radius * std::sin(std::fabs(a)));
    Vec3 heading(side * std::sin(std::fabs(a)), 0.0f, std::cos(a));
    knots.emplace_back(p, -handle * heading, handle * heading, BankedRotation(heading, tilt));
  }
  return knots;
}

SplineRoad& TrackTest::MakeRoad(const std::string& name, const std::vector<Knots>& splines, RoadSettings settings) {
  engine::SceneObject& o = Make(name);
  auto* container = o.AddComponent<engine::SplineContainer>();
  for (const Knots& k : splines) container->AddSpline(std::make_shared<engine::Spline>(k));
  auto* road = o.AddComponent<SplineRoad>();
  road->radius = settings.radius;
  road->defaultRoadTypeID = settings.typeId;
  road->enableRadiusLimit = settings.limit;
  road->enableUndead = settings.undead;
  return *road;
}

SplineRoad& TrackTest::MakeSegmentedRoad(const std::string& name, const std::vector<Knots>& splines,
                                         RoadSettings roadWide, std::vector<KnotRadiusSegment> segments) {
  SplineRoad& road = MakeRoad(name, splines, roadWide);
  road.useSegmentedRadius = true;
  // Setting these after MakeRoad is early enough, as ranges are only read when a merger merges the
  // road.
  road.radiusSegments = std::move(segments);
  return road;
}

SplineTripMerger& TrackTest::MakeMerger(const std::vector<SplineRoad*>& roads) {
  engine::SceneObject& o = Make("Track");
  // Kept inactive while wiring, so the merger already has its trip and roads when activation
  // creates it.
  o.SetActive(false);
  auto* trip = o.AddComponent<SplineTrip>();
  for (SplineRoad* r : roads) trip->roads.emplace_back(r);
  auto* merger = o.AddComponent<SplineTripMerger>();
  merger->sourceTrip = trip;
  o.SetActive(true);
  return *merger;
}

SplineTripProcessor& TrackTest::MakeFollower(SplineTripMerger* track, const Vec3& position) {
  engine::SceneObject& o = Make("Racer");
  o.transform().setPosition(position);
  auto* follower = o.AddComponent<SplineTripProcessor>();
  // May be null; the follower then stays invalid until a track is assigned.
  follower->data = track;
  return *follower;
}

}  // namespace skate::testing
