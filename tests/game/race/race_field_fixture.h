#pragma once
// A race field built in code, in a world without fixed steps (nothing moves, no physics runs): each
// racer is a body with its mover, track follower, zone and finish, and a rank holder with label and
// leader icon, as the racer templates lay them out; a computer racer adds lane avoidance and, when
// asked, its pacing. The racers stand under the rank manager's object, so its first frame takes
// them. A racer's track parameter is what the test sets on its follower.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_trigger_zone.h"
#include "game/race/finish.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/racer_feeling_controller.h"
#include "game/track/spline_trip_processor.h"
#include "tests/support/component_test.h"

namespace skate::testing {

enum class RacerKind { Player, Computer, PacedComputer };

struct RacerRig {
  engine::SceneObject* root = nullptr;
  ZIVOMoveWithAccelerationRB* mover = nullptr;
  SplineTripProcessor* trip = nullptr;
  ZIVOTriggerZone* zone = nullptr;
  Finish* finish = nullptr;
  Racer* racer = nullptr;
  engine::Text* label = nullptr;
  engine::SceneObject* icon = nullptr;
  SimpleAIAvoid* avoid = nullptr;            // computer racers
  RacerFeelingController* pacing = nullptr;  // paced computer racers
};

class RaceFieldTest : public ComponentTest {
 protected:
  static constexpr float kBaseSpeed = 80;  // the racers' cruising speed, stat units

  void SetUp() override;

  // A racer at `position` whose follower reports `trackT`; paused or racing. A paced computer
  // racer's pacing is set up by `configure` before it is created; its player is the field's player
  // (add the player first).
  template <class F>
  RacerRig& AddRacer(const std::string& name, RacerKind kind, float trackT, const engine::Vec3& position, bool paused,
                     F configure);
  RacerRig& AddRacer(const std::string& name, RacerKind kind, float trackT,
                     const engine::Vec3& position = engine::Vec3(0.0f), bool paused = true) {
    return AddRacer(name, kind, trackT, position, paused, [](RacerFeelingController&) {});
  }

  static void SetTrackT(SplineTripProcessor& trip, float t);
  template <class T>
  static T Private(const engine::Object& o, const char* field) {
    return engine::Unbox<T>(o.type()->FindField(field)->get(&o));
  }
  // The racers' names in the manager's list order.
  std::vector<std::string> ListedNames() const;

  engine::SceneObject* race = nullptr;   // the manager's object, parent of the racers
  RaceRankManager* manager = nullptr;
  RacerRig* player = nullptr;
  std::vector<RacerRig> rigs;

 private:
  RacerRig& Build(const std::string& name, RacerKind kind, float trackT, const engine::Vec3& position, bool paused);
};

template <class F>
RacerRig& RaceFieldTest::AddRacer(const std::string& name, RacerKind kind, float trackT,
                                  const engine::Vec3& position, bool paused, F configure) {
  RacerRig& rig = Build(name, kind, trackT, position, paused);
  if (rig.pacing) configure(*rig.pacing);
  rig.root->SetActive(true);
  return rig;
}

}  // namespace skate::testing
