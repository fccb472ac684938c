#pragma once
// A component for the model templates of the swap tests: counts its own creation and enable steps
// (each copy has its own), and has a field for authored values to land in.

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate::testing {

class ModelProbe : public engine::Behaviour {
  SKATE_TYPE(ModelProbe, engine::Behaviour)

 public:
  int level = 0;  // written by field entries
  int creates = 0;
  int enables = 0;

  static void Bind(engine::TypeBuilder<ModelProbe>& t);

 protected:
  void OnCreate() override { ++creates; }
  void OnEnable() override { ++enables; }
};

}  // namespace skate::testing
