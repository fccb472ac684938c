#pragma once
// One upgrade track of the selected board (speed, acceleration or handling) as its upgrade row shows
// it: steps that can be bought, steps bought, and the coins one step costs (the same for every step).

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

class BoardUpgradeStats : public engine::Record {
  SKATE_TYPE(BoardUpgradeStats, engine::Record)

 public:
  int max = 10;
  int current = 0;
  int upgradePrice = 30;  // coins

  static void Bind(engine::TypeBuilder<BoardUpgradeStats>& t);
};

}  // namespace skate
