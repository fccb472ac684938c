#include "game/race/race_layers.h"

#include "engine/core/layers.h"

namespace skate {
namespace {

const bool kObstacleLayerNamed = (engine::Layers::SetName(kObstacleLayer, kObstacleLayerName), true);

}  // namespace
}  // namespace skate
