#pragma once
// Process-wide frame and log settings, set once when its object is created: a frame-rate target of
// 60 with vertical sync off, and the engine's log switched on or off for the whole application. The
// global speed manager sets 120; of the two, the one created later decides. Nothing is restored when
// it goes.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class SetTargetFPS : public engine::Behaviour {
  SKATE_TYPE(SetTargetFPS, engine::Behaviour)

 public:
  static constexpr int kTargetFrameRate = 60;

  bool isLogOn = false;  // true: every line is logged; false: none is, errors included

  static void Bind(engine::TypeBuilder<SetTargetFPS>& t);

 protected:
  void OnCreate() override;
};

}  // namespace skate
