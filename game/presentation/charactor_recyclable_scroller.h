#pragma once
// The data source of the garage's character list, as the board list is for boards: it holds the last
// character list record of the race data center and fills the list widget's row views
// (charactor_cell), each with a copy of its row. It pulls the record at its first frame through the
// scene-wired onRequestUpdateCharactorsList (itself and "_data") and takes the data center's pushes
// afterwards; every enable reloads the widget.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/shared_list.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/recycling_scroll_list.h"
#include "game/presentation/charactor_cell.h"

namespace skate {

class CharactorRecyclableScroller : public engine::Behaviour, public engine::IRecyclingListDataSource {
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
  using Rows = engine::SharedList<charactor_cell::CharactorContactInfo>;

  std::shared_ptr<Data> _data = std::make_shared<Data>();  // the last record received
  Rows _contactList;  // the rows shown: the record's own row list once one arrived
  engine::WiredEvent<engine::Component*, std::string> onRequestUpdateCharactorsList;
  int current = 0;  // the checked row
  engine::Ref<charactor_cell> last_checked_cell;

  void RequestUpdateStats();
  // Shows the record's rows and index and reloads the widget.
  void UpdateStats();
  // The data center's push (isInit is always false and not used).
  void UpdateStats(std::shared_ptr<Data> _newData, bool isInit);

  int GetItemCount() override;
  void SetCell(engine::SceneObject& cell, int index) override;

  static void Bind(engine::TypeBuilder<CharactorRecyclableScroller>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  void Reload();

  engine::Ref<engine::RecyclingScrollList> _recyclableScrollRect;  // the list widget fed
};

}  // namespace skate
