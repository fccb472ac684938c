#pragma once
// A racer's progress and live rank. It sits on a child of the racer's root object, whose name is the
// racer's name ("Player" for the player). Every updateInterval seconds it samples the racer's track
// parameter from its track follower (once the racer has finished, it adds 1 per sample instead, so
// finishers stay ahead of everyone still racing); the race's rank manager hands it its rank, which it
// passes to the racer's finish and shows on a label above the racer, with an icon over the leader.
// Label and icon are hidden while the racer's mover is paused.
//
// A reference left unset is warned about once and the step that needs it is skipped. Logs under
// "[Racer] ".

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "game/race/reference_warnings.h"

class ZIVOMoveWithAccelerationRB;

namespace skate {

class Finish;
class SplineTripProcessor;

class Racer : public engine::Behaviour {
  SKATE_TYPE(Racer, engine::Behaviour)

 public:
  engine::Ref<Finish> finish;                      // this racer's finish
  engine::Ref<SplineTripProcessor> trip;           // this racer's track follower
  engine::Ref<ZIVOMoveWithAccelerationRB> mover;   // this racer's mover: its pause flag hides the label
  engine::Ref<engine::Text> rank_txt;              // the rank label ("3 St")
  engine::Ref<engine::SceneObject> top_icon;       // shown above the leader
  float updateInterval = 0.25f;  // seconds between two progress samples; taken when the loop starts

  engine::Callback<int> onRankChanged;           // the new rank
  engine::Callback<Racer*> onRacerRegistered;    // itself, at its first frame
  engine::Callback<Racer*> onRacerUnregistered;  // itself, when destroyed

  // Sets the rank (and the finish's); nothing when it is unchanged.
  void updateRank(int _rank);
  // Shows or hides the label; the icon shows only when visible and leading.
  void ApplyUIState(bool visible);

  float GetProgress() const { return t; }
  int GetRank() const { return rank; }
  const std::string& GetName() const { return name; }
  void updateT(float _t) { t = _t; }
  // The racer's finish has started: its rank is final.
  bool HasFinished() const;
  // The name of the racer's object: the parent's (the racer's root), or its own without a parent.
  const std::string& RacerObjectName() const;

  static void Bind(engine::TypeBuilder<Racer>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine UpdateLoop();
  void SampleProgress();
  void FollowPauseState();
  // The reference is set; warns once when it is not.
  template <class T>
  bool Has(const engine::Ref<T>& ref, int slot, std::string_view field, std::string_view skipped);

  float t = 0;       // progress: the track parameter (0 start, 1 end, -1 unknown); above 1 once finished
  std::string name;  // the parent object's name, taken at the first frame
  int rank = 1;      // 1 = leading
  bool lastPauseState = false;  // the mover's pause flag as the progress loop last saw it
  engine::RoutineHandle updateCoroutine;
  ReferenceWarnings warnings_;
};

}  // namespace skate
