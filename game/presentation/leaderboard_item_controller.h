#pragma once
// One row of the result ranking list. So far it carries only its row record, which the race data
// center builds per racer; the row view belongs to the end-of-race screens.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/reflected.h"

namespace skate {

class leaderboard_item_controller : public engine::Behaviour {
  SKATE_TYPE(leaderboard_item_controller, engine::Behaviour)

 public:
  class ItemData : public engine::Record {
    SKATE_TYPE(ItemData, engine::Record)
   public:
    int rank = 0;  // place, 1 for the winner
    std::string name;
    bool isClaimed = false;  // the row's bonus was claimed
    bool isPlayer = false;
    int bonus = 0;  // coins the row adds when claimed

    static void Bind(engine::TypeBuilder<ItemData>& t);
  };
};

}  // namespace skate
