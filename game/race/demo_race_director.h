#pragma once
// Runs the demo race: at its first frame it gathers the racers of the loaded scenes (every object
// carrying both a racer mover and a track follower), holds them paused through a short countdown,
// then unpauses every mover and gives it the start command. On every fixed step it watches the
// racers' track parameter; a racer that reaches the finish line, or whose own Finish has started
// before it (the level's finish zone starts it), is finished once: its lane avoidance or player
// driver is switched off and its Finish is started unless it already runs (a racer without one: any
// slow-down is lifted, it is given a coasting speed and a stop command), so that it rolls to a halt
// along its lane. Logs under "[DemoRace] ".
//
// A racer without lane avoidance (SimpleAIAvoid) on its object counts as the player.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class Finish;
class SplineTripProcessor;

class DemoRaceDirector : public engine::Behaviour {
  SKATE_TYPE(DemoRaceDirector, engine::Behaviour)

 public:
  // After the track followers (their step gives this step's track parameter), before the movers
  // (a finish takes effect in the same step).
  static constexpr int kExecutionOrder = -50;

  float countdownSeconds = 3;    // scaled seconds from the first frame to the start
  float finishT = 0.97f;         // merged track parameter of the finish line
  float finishSpeedMin = 25;     // stat units: the coasting speed at the finish is drawn from here...
  float finishSpeedMax = 28;     // ...to here

  struct Racer {
    engine::Ref<ZIVOMoveWithAccelerationRB> mover;
    engine::Ref<SplineTripProcessor> follower;
    engine::Ref<Finish> finish;  // the racer's own, on its object or below; empty without one
    bool isPlayer = false;
    bool finished = false;
    int finishPlace = 0;    // 1 for the first across the line; 0 while racing
    double finishTime = 0;  // seconds of race time at the line
  };

  engine::Callback<> onRaceStarted;
  engine::Callback<int> onRacerFinished;  // the racer's place

  const std::vector<Racer>& racers() const { return racers_; }
  bool started() const { return started_; }
  bool allFinished() const;
  // Seconds since the start; 0 before it.
  double raceTime() const;
  // The racers by track progress: the finished ones in the order they crossed the line, then the
  // rest by their track parameter, furthest first (scene order breaks ties).
  std::vector<const Racer*> Standings() const;

  static void Bind(engine::TypeBuilder<DemoRaceDirector>& t);

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  void GatherRacers();
  engine::Routine Countdown();
  void StartRace();
  void FinishRacer(Racer& racer);

  std::vector<Racer> racers_;
  bool started_ = false;
  double startTime_ = 0;
  int finishedCount_ = 0;
};

}  // namespace skate
