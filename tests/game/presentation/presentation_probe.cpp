/*
 * Counts the failing listener's call before it throws, so hits shows that it ran, and registers
 * the three methods by name for editor-wired events.
 */
#include "tests/game/presentation/presentation_probe.h"

#include <stdexcept>

#include "engine/reflect/type_builder.h"

namespace skate::testing {

void PresentationProbe::Fail() {
  ++hits;
  throw std::runtime_error("listener broke");
}

void PresentationProbe::Bind(engine::TypeBuilder<PresentationProbe>& t) {
  t.Method("Hit", &PresentationProbe::Hit);
  t.Method("Take", &PresentationProbe::Take, {"value"});
  t.Method("Fail", &PresentationProbe::Fail);
}

SKATE_REGISTER_TYPE(PresentationProbe)

}  // namespace skate::testing
