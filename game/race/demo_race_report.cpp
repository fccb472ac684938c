/*
 * Formats the state of a race as text lines and changes nothing in it. SecondLines and FinalLines
 * both measure the longest racer name first so that the columns line up, and both read racers
 * through references that may have emptied. SecondLines keeps the director's own order, while
 * FinalLines follows its Standings.
 */
#include "game/race/demo_race_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_race_director.h"
#include "game/race/finish.h"
#include "game/track/spline_trip_processor.h"

namespace skate {
namespace {

using Racer = DemoRaceDirector::Racer;

// A racer whose mover is gone still gets its line, under a placeholder that counts towards the
// column width as well.
std::string NameOf(const Racer& r) {
  const ZIVOMoveWithAccelerationRB* m = r.mover.get();
  return m ? m->sceneObject().name() : std::string("(gone)");
}

size_t NameWidth(const DemoRaceDirector& race) {
  size_t width = 0;
  for (const Racer& r : race.racers()) width = std::max(width, NameOf(r).size());
  return width;
}

float TrackT(const Racer& r) {
  const SplineTripProcessor* f = r.follower.get();
  // A negative parameter and a missing follower both print as 0.
  return f ? std::max(f->GetCachedNearestT(), 0.0f) : 0.0f;
}

}  // namespace

std::string DemoRaceReport::Fixed(double value, int decimals, bool withPlus) {
  const double scale = std::pow(10.0, decimals);
  // Rounding comes before the zero test so that small negatives are caught: -0.004 at 2 decimals
  // becomes -0.4, rounds to -0.0, compares equal to 0.0 and prints as "0.00", or "+0.00" with
  // withPlus.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // drops the sign of a negative zero
  return withPlus ? fmt::format("{:+.{}f}", rounded, decimals) : fmt::format("{:.{}f}", rounded, decimals);
}

std::vector<std::string> DemoRaceReport::SecondLines(const DemoRaceDirector& race, double worldSeconds) {
  std::vector<std::string> lines;
  lines.push_back(fmt::format("t={}s race={}s", Fixed(worldSeconds, 2), Fixed(race.raceTime(), 2)));
  const size_t width = NameWidth(race);
  for (const Racer& r : race.racers()) {
    const ZIVOMoveWithAccelerationRB* m = r.mover.get();
    const SplineTripProcessor* f = r.follower.get();
    // Without a mover or a body the speed reads 0, and without a mover the state reads "airborne".
    const engine::Rigidbody* body = m ? m->GetComponent<engine::Rigidbody>() : nullptr;
    const float speed = body ? engine::math::Magnitude(body->velocity()) : 0.0f;
    lines.push_back(fmt::format("  {:<{}}  t={} side={}m speed={}m/s {}{}", NameOf(r), width, Fixed(TrackT(r), 4),
                                Fixed(f ? f->GetCachedSideDist() : 0.0f, 2, true), Fixed(speed, 2),
                                m && m->IsGrounded() ? "grounded" : "airborne", r.finished ? " finished" : ""));
  }
  return lines;
}

std::vector<std::string> DemoRaceReport::FinalLines(const DemoRaceDirector& race) {
  std::vector<std::string> lines{"Standings: finishers in crossing order, then the rest by track progress:"};
  const size_t width = NameWidth(race);
  int place = 0;
  for (const Racer* r : race.Standings()) {
    // The place is the position in Standings, so racers still riding are numbered on after the
    // finishers: with two finished, the first of the rest is 3.
    std::string line = fmt::format("  {}. {:<{}}  t={}", ++place, NameOf(*r), width, Fixed(TrackT(*r), 4));
    if (r->finished) line += fmt::format(" finished in {}s", Fixed(r->finishTime, 2));
    // The rank the racer's finish reported: that of the last ranking pass before the line, which
    // for two racers crossing a moment apart may differ from the crossing order.
    const ZIVOMoveWithAccelerationRB* m = r->mover.get();
    if (const Finish* finish = m ? m->GetComponent<Finish>() : nullptr; finish && finish->IsFinished())
      line += fmt::format(", rank {}", finish->rank);
    if (r->isPlayer) line += " (player)";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace skate
