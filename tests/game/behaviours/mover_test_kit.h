#pragma once
// The racer mover's tests: the authored test road with the authored racer on it, a record of every
// callback the mover raises, and a stand-in track follower for a straight track along +z.

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/value.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "tests/support/world_test.h"

namespace skate::testing {

inline constexpr float kStep = 0.02f;  // seconds: the engine's fixed step

// Every raise of the watched callbacks, in order, with its arguments.
class MoverCallbackLog {
 public:
  struct Raise {
    std::string name;
    std::vector<engine::Value> args;
  };

  // Subscribes to the mover's callbacks by name, through its registration (all when none are named).
  void Watch(ZIVOMoveWithAccelerationRB& mover, std::vector<std::string> names = {});
  void Clear() { raises_.clear(); }

  const std::vector<Raise>& raises() const { return raises_; }
  std::vector<std::string> Names() const;
  // "onBoostSpeed(True)": names with their arguments' text forms.
  std::vector<std::string> Lines() const;
  int Count(std::string_view name) const;
  // The first argument of every raise of that name.
  std::vector<float> Floats(std::string_view name) const;
  std::vector<engine::Vec3> Vectors(std::string_view name) const;

 private:
  std::vector<Raise> raises_;
};

// A straight track along +z through the origin: the follower's side of the mover's exchanges, with
// the follower's member names so that a binder can join it. Its fixed step raises the side distance
// and the up vector of the tracked body; the velocity answer hands the velocity back scaled. It also
// carries the AI's joystick callback, to join to the mover's Move.
class MoverTestFollower : public engine::Behaviour {
  SKATE_TYPE(MoverTestFollower, engine::Behaviour)

 public:
  engine::Vec3 tangent{0, 0, 1};
  engine::Vec3 up{0, 1, 0};
  float velocityScale = 1;
  std::vector<bool> groundStates;  // SetGround calls
  std::vector<bool> movingStates;  // onMoving calls

  engine::Callback<float> OnSplineSideDist;
  engine::Callback<engine::Vec3> OnSplineUp;
  engine::Callback<engine::Vec3> OnProcessedVelocity;
  engine::Callback<engine::Vec3> OnProcessedDirection;
  engine::Callback<engine::Vec2> OnJoystickGenerated;  // as the lane-avoidance AI raises its stick

  // tangent × up: to the left of travel, where side distances grow.
  engine::Vec3 right() const { return engine::math::Normalized(engine::math::Cross(tangent, up)); }
  float SideDistance() const { return glm::dot(right(), transform().position()); }

  void ProcessVelocity(engine::Vec3 v) { OnProcessedVelocity.Raise(v * velocityScale); }
  void ProcessDirection(engine::Vec3 d) {
    OnProcessedDirection.Raise(engine::math::Normalized(right() * d.x + tangent * d.z));
  }
  void SetGround(bool grounded) { groundStates.push_back(grounded); }
  void onMoving(bool isStartMove) { movingStates.push_back(isStartMove); }

  static void Bind(engine::TypeBuilder<MoverTestFollower>& t);

 protected:
  void OnFixedStep() override {
    OnSplineUp.Raise(up);
    OnSplineSideDist.Raise(SideDistance());
  }
};

class MoverTest : public WorldTest {
 protected:
  void SetUp() override;

  // One fixed step per frame.
  void Steps(int n) { Frames(n, kStep); }
  // A racer from the authored template at `position`, unpaused, after its first frame when asked.
  ZIVOMoveWithAccelerationRB& Spawn(const engine::Vec3& position, bool unpause = true);
  // Joins a follower on the racer's object to its mover as the racer template does, by direct
  // subscriptions.
  MoverTestFollower& JoinFollower(ZIVOMoveWithAccelerationRB& racer);
  // The mover's run-time state, read through its registration.
  static engine::Value State(const ZIVOMoveWithAccelerationRB& racer, std::string_view field);
  // Places the racer (its body) at rest at `position`.
  static void Place(ZIVOMoveWithAccelerationRB& racer, const engine::Vec3& position);

  ZIVOMoveWithAccelerationRB* mover = nullptr;  // the scene's racer, unpaused
  engine::Rigidbody* body = nullptr;
  MoverCallbackLog calls;
};

}  // namespace skate::testing
