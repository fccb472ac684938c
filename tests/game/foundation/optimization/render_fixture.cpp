/*
 * Registers the fixture's box renderer with the engine's type reflection.
 */
#include "tests/game/foundation/optimization/render_fixture.h"

#include "engine/reflect/type_builder.h"

namespace skate::testing {

SKATE_REGISTER_TYPE(BoxRenderer)

}  // namespace skate::testing
