/*
 * Registers the two vehicle records, on the grid and in 3D, and their enums with the reflection
 * system.
 */
#include "game/race/demos/pavo/vehicle_data.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void VehicleData::Bind(engine::TypeBuilder<VehicleData>& t) {
  t.Field("id", &VehicleData::id);
  t.Field("row", &VehicleData::row);
  t.Field("col", &VehicleData::col);
  t.Field("length", &VehicleData::length);
  t.Field("isHorizontal", &VehicleData::isHorizontal);
  // The registered name differs from the member's, so a search for one will not find the other.
  t.Field("type", &VehicleData::vehicleType);
  t.Field("isTarget", &VehicleData::isTarget);
}

void Vehicle3DData::Bind(engine::TypeBuilder<Vehicle3DData>& t) {
  t.Field("id", &Vehicle3DData::id);
  t.Field("position", &Vehicle3DData::position);
  t.Field("rotation", &Vehicle3DData::rotation);
  t.Field("scale", &Vehicle3DData::scale);
  t.Field("isTarget", &Vehicle3DData::isTarget);
  t.Field("blockingType", &Vehicle3DData::blockingType);
  t.Field("gridRow", &Vehicle3DData::gridRow).Header("Grid Reference");
  t.Field("gridCol", &Vehicle3DData::gridCol);
  // The 3D record has no vehicle type; SpawnLevel picks the template by this length.
  t.Field("length", &Vehicle3DData::length);
  t.Field("isHorizontal", &Vehicle3DData::isHorizontal);
}

// The names are listed without their values: Car is 2 and Truck 3, so a position in this list is
// not the value.
SKATE_DEFINE_ENUM(VehicleType, Car, Truck)
SKATE_DEFINE_ENUM(BlockingType, None, Perpendicular, Inline)
SKATE_REGISTER_TYPE(VehicleData)
SKATE_REGISTER_TYPE(Vehicle3DData)

}  // namespace skate
