#pragma once
// A race data center in a fresh world per test: boards and characters made in code (owned by the
// test, so that they outlive a session), the wall clock fixed, the data center built inactive so that
// its lists are set before its creation makes the private copies, and a trace of every event it
// raises in order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "game/race/race_data_center.h"
#include "tests/support/world_test.h"

namespace skate::testing {

// Every event of one data center as "name(arg, arg)" lines, in the order raised. Records read as
// their content where a test cares ("player(pause=True)", "level(3)", "nitro(2, 0)", ...).
class RaceDataCenterTrace {
 public:
  void WatchAll(RaceDataCenter& dc);
  const std::vector<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // The lines of one event only.
  std::vector<std::string> Of(const std::string& event) const;

  static std::string Text(const engine::Value& v);

 private:
  template <class Event>
  void Watch(Event& event, std::string name);

  std::vector<std::string> lines_;
};

class RaceDataCenterTest : public WorldTest {
 protected:
  void SetUp() override;

  // A board with three tracks of `steps` steps each at `price` coins a step.
  Board& AddBoard(const std::string& name, int steps = 4, int price = 50);
  Charactor& AddCharactor(const std::string& name, int clears = 0);

  // A data center holding this test's boards and characters: `setUp` runs before its creation;
  // no frame is run.
  RaceDataCenter& Center(const std::function<void(RaceDataCenter&)>& setUp = {});
  // Center, then its load and start-up frames, with the trace and the log emptied, so that a test
  // sees only what its own calls raise.
  RaceDataCenter& Started(const std::function<void(RaceDataCenter&)>& setUp = {});
  // Ends the session (the data center saves as it is destroyed) and starts a new world.
  void Restart();

  std::vector<std::unique_ptr<Board>> boards;
  std::vector<std::unique_ptr<Charactor>> charactors;
  RaceDataCenterTrace trace;
  static constexpr engine::DateTime kStartTime{2024, 3, 10, 9, 30, 0};
};

}  // namespace skate::testing
