#pragma once
// A target for the editor-wired events of the presentation components, as a scene would wire one:
// methods that count their calls, take a value or fail.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"

namespace skate::testing {

class PresentationProbe : public engine::Behaviour {
  SKATE_TYPE(PresentationProbe, engine::Behaviour)

 public:
  int hits = 0;
  int values = 0;
  float lastValue = 0;

  void Hit() { ++hits; }
  void Take(float v) {
    ++values;
    lastValue = v;
  }
  void Fail();  // throws, as a faulty listener does

  static void Bind(engine::TypeBuilder<PresentationProbe>& t);
};

}  // namespace skate::testing
