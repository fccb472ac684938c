#pragma once
// One row of the result ranking list, filled by the ranking board from its row record. A row has two
// variants: the player's, which shows only the rank, and everyone else's, with rank, name and the
// coins the row adds when claimed. A claimed row's coin icon fades.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflected.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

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

  static constexpr float kClaimedAlpha = 0.2f;  // opacity of a claimed row's coin icon

  // A normal row
  engine::Ref<engine::Text> txt_rank;
  engine::Ref<engine::Text> txt_name;
  engine::Ref<engine::Text> txt_bonus;
  engine::Ref<engine::Image> img_coin;
  // The two variants
  engine::Ref<engine::SceneObject> item_normal;
  engine::Ref<engine::SceneObject> item_player;
  engine::Ref<engine::Text> txt_player_rank;
  std::shared_ptr<ItemData> data;  // the last record shown

  void setData(std::shared_ptr<ItemData> data);
  void SetClaimed(bool value);

  static void Bind(engine::TypeBuilder<leaderboard_item_controller>& t);

 private:
  void SetAlpha(engine::Image* img, float alpha);
};

}  // namespace skate
