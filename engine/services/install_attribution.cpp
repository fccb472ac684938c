/*
 * Defines the reflected enum of mediation platforms used in ad revenue reports.
 */
#include "engine/services/install_attribution.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(MediationNetwork, Custom, AdMediation)

}  // namespace engine
