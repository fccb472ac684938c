#pragma once
// The environment of the loaded scenes: the sky material and the ambient light. Each world has its
// own. The ambient light is worked out from the sky only when asked (UpdateEnvironment), as changing
// the sky alone does not relight the scene.

#include <cstdint>

#include "engine/core/color.h"
#include "engine/render/material.h"

namespace engine {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };
SKATE_DECLARE_ENUM(AmbientMode)

class RenderSettings {
 public:
  static Material* skybox();
  static void setSkybox(Material* sky);

  static AmbientMode ambientMode();
  static void setAmbientMode(AmbientMode mode);
  static Color ambientLight();  // the flat colour; the same as the sky colour of the three
  static void setAmbientLight(const Color& c);
  static Color ambientSkyColor();
  static void setAmbientSkyColor(const Color& c);
  static Color ambientEquatorColor();
  static void setAmbientEquatorColor(const Color& c);
  static Color ambientGroundColor();
  static void setAmbientGroundColor(const Color& c);
  static float ambientIntensity();
  static void setAmbientIntensity(float v);

  // The environment lighting refreshed from the current sky: the sky it was last computed from and
  // how often that happened.
  static void UpdateEnvironment();
  static Material* environmentSource();
  static uint64_t environmentUpdates();
};

}  // namespace engine
