#pragma once
// The ear of the scene, and the master volume of everything it hears.

#include "engine/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
  SKATE_TYPE(AudioListener, Behaviour)

 public:
  // The first enabled listener of the running world, in the order they were enabled.
  static AudioListener* active();
  // Master volume of the running world, within [0, 1].
  static float volume();
  static void setVolume(float v);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
