/*
 * Names the road layer during static initialization, through a constant's initializer.
 */
#include "game/behaviours/road_layer.h"

#include "engine/core/layers.h"

namespace skate {
namespace {

const bool kRoadLayerNamed = (engine::Layers::SetName(kRoadLayer, kRoadLayerName), true);

}  // namespace
}  // namespace skate
