#pragma once
// The traffic-jam puzzle's vehicles on the grid and in 3D. A vehicle covers `length` cells from its
// first cell: to the right when horizontal, downward otherwise. Rows count from the top, columns
// from the left; the target is the two-cell car that must leave the grid to the right along the
// exit row.

#include "engine/core/math.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

// The values are the vehicles' lengths in cells.
enum class VehicleType { Car = 2, Truck = 3 };
SKATE_DECLARE_ENUM(VehicleType)

enum class BlockingType {
  None = 0,
  Perpendicular = 1,  // crosses the exit row in front of the target
  Inline = 2,         // lies on the exit row in front of the target
};
SKATE_DECLARE_ENUM(BlockingType)

struct VehicleData : engine::Record {
  SKATE_TYPE(VehicleData, engine::Record)
  int id = 0;   // place in the level's vehicle list; the target is 0
  int row = 0;  // grid row of the first cell
  int col = 0;  // grid column of the first cell
  int length = 2;
  bool isHorizontal = true;
  VehicleType vehicleType = VehicleType::Car;  // authored as "type"
  bool isTarget = false;

  static void Bind(engine::TypeBuilder<VehicleData>& t);
};

struct Vehicle3DData : engine::Record {
  SKATE_TYPE(Vehicle3DData, engine::Record)
  int id = 0;
  engine::Vec3 position{0.0f};  // world position of the vehicle's centre
  engine::Vec3 rotation{0.0f};  // Euler angles in degrees
  engine::Vec3 scale{1.0f};
  bool isTarget = false;
  BlockingType blockingType = BlockingType::None;
  // Grid Reference
  int gridRow = 0;
  int gridCol = 0;
  int length = 2;
  bool isHorizontal = true;

  static void Bind(engine::TypeBuilder<Vehicle3DData>& t);
};

}  // namespace skate
