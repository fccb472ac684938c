/*
 * Supplies the reflection definition of the network state enum declared in the header.
 */
#include "engine/services/reachability.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

}  // namespace engine
