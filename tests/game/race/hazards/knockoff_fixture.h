#pragma once
// Racers that can be knocked off, built in code as the racer templates lay them out: a root with
// its body, main collider, mover, track follower and (on computer racers) lane avoidance, and a
// "Hazards" child with the knock-off and the revive; and a pusher for the player. Frames of 1/60 s
// with the engine's fixed steps. Without a track the follower knows no place, so revive() leaves
// the body where it is.

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/hazards/death.h"
#include "game/race/hazards/pushable_character.h"
#include "game/race/hazards/pusher.h"
#include "game/track/spline_trip_processor.h"
#include "tests/support/component_test.h"

namespace skate::testing {

struct KnockableRig {
  engine::SceneObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::CapsuleCollider* collider = nullptr;
  ZIVOMoveWithAccelerationRB* mover = nullptr;
  SplineTripProcessor* follower = nullptr;
  SimpleAIAvoid* ai = nullptr;  // computer racers
  PushableCharacter* pushable = nullptr;
  Death* death = nullptr;
};

class KnockOffTest : public ComponentTest {
 protected:
  struct RacerSettings {
    engine::Vec3 position{0.0f};
    float yaw = 0;       // degrees about world up; 0 faces +z
    bool computer = true;
    float mass = 60;
  };
  KnockableRig MakeRacer(const std::string& name, RacerSettings settings);
  KnockableRig MakeRacer(const std::string& name) { return MakeRacer(name, RacerSettings{}); }
  // The player's pusher on a body of its own at the origin, facing +z.
  Pusher& MakePusher();
  // Frames until at least this much game time has passed since `start` (seconds of Time::timeAsDouble).
  void UntilGameTime(double start, double seconds);
};

}  // namespace skate::testing
