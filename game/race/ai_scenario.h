#pragma once
// A named preset of computer-racer behaviour, one drawn for each computer racer when its pacing is
// created. Only the name is used: it names the racer's style in the pacing's creation line.

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct AIScenario : engine::Record {
  SKATE_TYPE(AIScenario, engine::Record)

  std::string name;

  // One of the four presets, each with chance 1/4, from the shared generator (one draw).
  static AIScenario GetRandomScenario();

  static void Bind(engine::TypeBuilder<AIScenario>& t);
};

}  // namespace skate
