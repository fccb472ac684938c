#pragma once
// The text report of the demo race, as the main job prints it: once per simulated second a line
// for each racer with its track parameter, side distance, speed and grounded state, and at the end
// the standings. The same run gives the same text, to the byte.

#include <string>
#include <vector>

namespace skate {

class DemoRaceDirector;

class DemoRaceReport {
 public:
  // A heading with the world's time and the race time, then one line per racer in scene order:
  //   "t=12.00s race=9.00s"
  //   "  Player  t=0.2345 side=-0.12m speed=46.38m/s grounded"
  static std::vector<std::string> SecondLines(const DemoRaceDirector& race, double worldSeconds);
  // "Standings: finishers in crossing order, then the rest by track progress:", then one line per
  // racer: place, name, track parameter, and the finish time of those that crossed the line.
  static std::vector<std::string> FinalLines(const DemoRaceDirector& race);
  // Fixed-point text with `decimals` digits that never reads "-0.00": values that round to zero
  // are written without a sign.
  static std::string Fixed(double value, int decimals, bool withPlus = false);
};

}  // namespace skate
