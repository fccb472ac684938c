/*
 * Registers the list record's index and its shared row list with the type builder.
 */
#include "game/presentation/boards_data.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void BoardsData::Bind(engine::TypeBuilder<BoardsData>& t) {
  t.Field("current", &BoardsData::current);
  t.Field("boards", &BoardsData::boards);
}

SKATE_REGISTER_TYPE(BoardsData)

}  // namespace skate
