#include "game/race/race_layers.h"

#include "engine/core/layers.h"

namespace skate {
namespace {

const bool kHazardLayersNamed = (engine::Layers::SetName(kObstacleLayer, kObstacleLayerName),
                                 engine::Layers::SetName(kRipperLayer, kRipperLayerName), true);

}  // namespace
}  // namespace skate
