#pragma once
// One row of the garage's board list: what the row shows of one board copy.

#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/render/sprite.h"

namespace skate {

class BoardContactInfo : public engine::Record {
  SKATE_TYPE(BoardContactInfo, engine::Record)

 public:
  engine::Ref<engine::Sprite> board_thumbnail;  // the board's picture
  int board_max_lvl = 0;                        // number of level stars
  int board_current_lvl = 0;                    // stars lit
  bool isUnlocked = false;

  static void Bind(engine::TypeBuilder<BoardContactInfo>& t);
};

}  // namespace skate
