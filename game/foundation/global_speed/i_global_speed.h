#pragma once
// A component (or plain object) whose motion follows the game's global speed: it scales its own
// motion by its Speed, a multiplier (1 = normal speed) that the global speed manager and the relay
// on its object write.

#include "engine/reflect/type_macros.h"

namespace skate {

class IGlobalSpeed {
  SKATE_INTERFACE(IGlobalSpeed)

 public:
  virtual ~IGlobalSpeed() = default;
  virtual float GetSpeed() const = 0;
  virtual void SetSpeed(float speed) = 0;
};

// A stand-alone holder of a speed multiplier for code that follows the global speed without a
// component of its own.
class NormalSpeed : public IGlobalSpeed {
 public:
  float Speed = 1.0f;

  float GetSpeed() const override { return Speed; }
  void SetSpeed(float speed) override { Speed = speed; }
};

}  // namespace skate
