#pragma once
// Spins its object by a random number of whole turns about each axis, eased, over `duration` of
// game time. In the beyond-360 mode every turn is really made (the local Euler angles run through
// the whole sweep); in the shortest mode the object only turns the short way to the end pose. A
// new spin stops a running one where it stands and starts from there.

#include "engine/anim/tween.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class RandomRotateController : public engine::Behaviour {
  SKATE_TYPE(RandomRotateController, engine::Behaviour)

 public:
  enum class RotateMode { Shortest = 0, Beyond360 = 1 };

  void Rotate();

  // Turns drawn by the latest spin, per axis.
  engine::Vec3 LastTurns() const { return lastTurns; }

  static void Bind(engine::TypeBuilder<RandomRotateController>& t);

 protected:
  void OnCreate() override;

 private:
  // Settings, authored in the scene only.
  int minRotationsX = 1, maxRotationsX = 3;  // whole turns about x, both ends included
  int minRotationsY = 1, maxRotationsY = 3;
  int minRotationsZ = 1, maxRotationsZ = 3;
  float duration = 1;  // seconds of game time
  engine::Ease easeType = engine::Ease::OutQuad;
  bool useRelative = true;  // the turns are added to the current rotation
  RotateMode rotateMode = RotateMode::Beyond360;
  engine::Ref<engine::Transform> targetTransform;  // its own transform, taken at creation
  engine::Vec3 lastTurns{0.0f};  // turns drawn by the latest spin
};

SKATE_DECLARE_ENUM(RandomRotateController::RotateMode)

}  // namespace skate
