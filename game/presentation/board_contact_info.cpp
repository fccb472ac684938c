/*
 * Registers the four fields of the garage row record with the type builder under their member
 * names; the record carries data only, with no logic.
 */
#include "game/presentation/board_contact_info.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void BoardContactInfo::Bind(engine::TypeBuilder<BoardContactInfo>& t) {
  t.Field("board_thumbnail", &BoardContactInfo::board_thumbnail);
  t.Field("board_max_lvl", &BoardContactInfo::board_max_lvl);
  t.Field("board_current_lvl", &BoardContactInfo::board_current_lvl);
  t.Field("isUnlocked", &BoardContactInfo::isUnlocked);
}

SKATE_REGISTER_TYPE(BoardContactInfo)

}  // namespace skate
