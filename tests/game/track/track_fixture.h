#pragma once
// Tracks built in code for the track tests: roads from knot lists (straights and banked arcs), a
// trip and its merger, and followers placed on them.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/type_info.h"
#include "engine/spline/bezier_knot.h"
#include "engine/spline/spline_container.h"
#include "game/track/spline_road.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"
#include "tests/support/world_test.h"

namespace skate::testing {

using Knots = std::vector<engine::BezierKnot>;

// A straight from `from` to `to` in `pieces` equal curves, its up vector tilted by `bank` degrees
// toward the left of travel.
Knots Straight(const engine::Vec3& from, const engine::Vec3& to, int pieces = 1, float bank = 0.0f);
// A circular arc starting at `from` heading along +z, turning by `degrees` (positive: left) with
// the given radius, a knot every `knotDegrees`, its up vector tilted by `bank` degrees toward the
// inside of the turn.
Knots Arc(const engine::Vec3& from, float degrees, float radius, float bank = 0.0f, float knotDegrees = 15.0f);
// A knot's rotation whose up vector is world up tilted by `bank` degrees toward the left of `forward`.
engine::Quat BankedRotation(const engine::Vec3& forward, float bank);

class TrackTest : public WorldTest {
 protected:
  struct RoadSettings {
    float radius = 10.0f;
    int typeId = 0;
    bool limit = true;
    bool undead = false;
  };
  // A road object with a spline container holding these splines and a road reading it.
  SplineRoad& MakeRoad(const std::string& name, const std::vector<Knots>& splines, RoadSettings settings);
  SplineRoad& MakeRoad(const std::string& name, const std::vector<Knots>& splines) {
    return MakeRoad(name, splines, RoadSettings{});
  }
  // A segmented road: its segments replace the road-wide values over their knots.
  SplineRoad& MakeSegmentedRoad(const std::string& name, const std::vector<Knots>& splines, RoadSettings roadWide,
                                std::vector<KnotRadiusSegment> segments);
  // A trip over the roads (nullptr entries stand for missing roads) and a merger that merges it
  // when it is created.
  SplineTripMerger& MakeMerger(const std::vector<SplineRoad*>& roads);
  // A follower on its own object at `position`, reading `track`.
  SplineTripProcessor& MakeFollower(SplineTripMerger* track, const engine::Vec3& position);
  // One frame of one fixed step.
  void Step(int steps = 1) { Frames(steps, engine::TimeState{}.fixedDeltaTime); }

  // A private field of a component, by its registered name.
  template <class T>
  static T State(const engine::Object& o, const std::string& field) {
    return engine::Unbox<T>(o.type()->FindField(field)->get(&o));
  }
  template <class T>
  static void SetState(engine::Object& o, const std::string& field, const T& value) {
    o.type()->FindField(field)->set(&o, engine::Box(value));
  }
};

}  // namespace skate::testing
