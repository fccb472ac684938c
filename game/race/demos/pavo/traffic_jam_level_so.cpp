/*
 * Recounts a level's vehicles from the blocking type stored in each placement, and registers the
 * asset's fields. The counts are not kept up to date by themselves: whoever changes the vehicles
 * must run CalculateStatistics again.
 */
#include "game/race/demos/pavo/traffic_jam_level_so.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void TrafficJamLevelSO::CalculateStatistics() {
  // Starting from zero lets the method be called repeatedly without adding to old counts.
  perpendicularBlockers = inlineBlockers = otherVehicles = 0;
  for (const Vehicle3DData& v : vehicles) {
    if (v.blockingType == BlockingType::Perpendicular)
      ++perpendicularBlockers;
    else if (v.blockingType == BlockingType::Inline)
      ++inlineBlockers;
    else if (!v.isTarget)
      ++otherVehicles;
  }
}

void TrafficJamLevelSO::Bind(engine::TypeBuilder<TrafficJamLevelSO>& t) {
  t.Field("levelNumber", &Self::levelNumber).Header("Level Info");
  t.Field("gridSize", &Self::gridSize);
  t.Field("depth", &Self::depth);
  t.Field("width", &Self::width);
  t.Field("minMoves", &Self::minMoves);
  t.Field("exitRow", &Self::exitRow);
  t.Field("cellSize", &Self::cellSize).Header("3D Settings");
  t.Field("gridCenter", &Self::gridCenter);
  t.Field("exitPosition", &Self::exitPosition);
  t.Field("vehicles", &Self::vehicles).Header("Vehicles");
  t.Field("perpendicularBlockers", &Self::perpendicularBlockers).Header("Statistics");
  t.Field("inlineBlockers", &Self::inlineBlockers);
  t.Field("otherVehicles", &Self::otherVehicles);
  t.Method("CalculateStatistics", &Self::CalculateStatistics);
}

SKATE_REGISTER_TYPE(TrafficJamLevelSO)

}  // namespace skate
