#pragma once
// The data source of the garage's character list. So far it carries only its list record, which the
// race data center builds and pushes; the list itself belongs to the garage lists.

#include "engine/core/behaviour.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/shared_list.h"
#include "game/presentation/charactor_cell.h"

namespace skate {

class CharactorRecyclableScroller : public engine::Behaviour {
  SKATE_TYPE(CharactorRecyclableScroller, engine::Behaviour)

 public:
  // The character list: the selected character's index and one row per character copy. The rows
  // are the data center's own row list, refilled in place at each rebuild (see BoardsData).
  class Data : public engine::Record {
    SKATE_TYPE(Data, engine::Record)
   public:
    int current = 0;
    engine::SharedList<charactor_cell::CharactorContactInfo> charactors;

    static void Bind(engine::TypeBuilder<Data>& t);
  };
};

}  // namespace skate
