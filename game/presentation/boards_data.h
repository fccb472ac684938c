#pragma once
// The garage's board list: the selected board's index and one row per board copy. The rows are the
// race data center's own row list, which it empties and refills at each rebuild: a screen that keeps
// an earlier record sees the new rows in it, while that record's `current` keeps its old value.

#include <memory>

#include "engine/reflect/reflected.h"
#include "engine/reflect/shared_list.h"
#include "engine/reflect/type_macros.h"
#include "game/presentation/board_contact_info.h"

namespace skate {

class BoardsData : public engine::Record {
  SKATE_TYPE(BoardsData, engine::Record)

 public:
  int current = 0;  // index of the selected board in the list
  engine::SharedList<std::shared_ptr<BoardContactInfo>> boards;

  static void Bind(engine::TypeBuilder<BoardsData>& t);
};

}  // namespace skate
