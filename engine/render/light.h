#pragma once
// A light source. Directional lights shine along their object's +z; point and spot lights reach
// `range` metres from it.

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
SKATE_DECLARE_ENUM(LightType)
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
SKATE_DECLARE_ENUM(LightShadows)

class Light : public Behaviour {
  SKATE_TYPE(Light, Behaviour)

 public:
  LightType lightType = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      // metres (point and spot)
  float spotAngle = 30.0f;  // degrees, full cone (spot)
  LightShadows shadows = LightShadows::None;

  static void Bind(TypeBuilder<Light>& t);
};

}  // namespace engine
