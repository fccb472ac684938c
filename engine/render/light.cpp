/*
 * Registers the light's fields, its two enums and the type itself for reflection.
 */
#include "engine/render/light.h"

#include "engine/reflect/type_builder.h"

namespace engine {

void Light::Bind(TypeBuilder<Light>& t) {
  // The registered name is "type", not the member's name, so lookups by name must use that.
  t.Field("type", &Light::lightType);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("range", &Light::range);
  t.Field("spotAngle", &Light::spotAngle).Range(1.0f, 179.0f);
  t.Field("shadows", &Light::shadows);
}

SKATE_DEFINE_ENUM(LightType, Spot, Directional, Point)
SKATE_DEFINE_ENUM(LightShadows, None, Hard, Soft)
SKATE_REGISTER_TYPE(Light)

}  // namespace engine
