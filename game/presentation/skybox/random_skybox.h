#pragma once
// Puts a sky material from its list on the environment's sky, at random or by index, and refreshes
// the environment lighting from it. A scene singleton: a second one destroys its own object.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/material.h"

namespace skate {

class RandomSkybox : public engine::Behaviour {
  SKATE_TYPE(RandomSkybox, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Material>> skyboxes;  // cube-map or six-sided sky materials

  static RandomSkybox* Instance() { return instance.get(); }

  void ChangeSkyboxRandom();
  void SetSkyboxByIndex(int index);
  engine::Material* GetCurrentSkybox() const { return currentSkybox.get(); }

  static void Bind(engine::TypeBuilder<RandomSkybox>& t);

 protected:
  void OnCreate() override;

 private:
  // False (with the warning) when there is no material at that index.
  bool Apply(int index, const char* logPrefix);

  static inline engine::Ref<RandomSkybox> instance;
  engine::Ref<engine::Material> currentSkybox;
};

}  // namespace skate
