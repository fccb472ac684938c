/*
 * Names the race's layers through a static initializer, without any explicit call.
 */
#include "game/race/race_layers.h"

#include "engine/core/layers.h"

namespace skate {
namespace {

// The comma operators run the calls left to right, then yield true.
const bool kRaceLayersNamed = (engine::Layers::SetName(kObstacleLayer, kObstacleLayerName),
                               engine::Layers::SetName(kRipperLayer, kRipperLayerName),
                               engine::Layers::SetName(kPlayerLayer, kPlayerLayerName), true);

}  // namespace
}  // namespace skate
