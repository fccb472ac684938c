#pragma once
// The data source of the garage's board list: it holds the last board list record of the race data
// center and fills the list widget's row views (board_cell) from its rows. It pulls the record at its
// first frame (onRequestUpdateBoardsList with itself and "_data", answered in the same call) and
// takes the data center's pushes afterwards; every enable reloads the widget.
//
// The rows are the data center's own row list, so a rebuild of the rows there shows at the next
// reload even without a push; `current` (the checked row) is the record's index after a pull or push
// and the tapped row in between.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/shared_list.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/recycling_scroll_list.h"
#include "game/presentation/board_cell.h"
#include "game/presentation/boards_data.h"

namespace skate {

class BoardRecyclableScroller : public engine::Behaviour, public engine::IRecyclingListDataSource {
  SKATE_TYPE(BoardRecyclableScroller, engine::Behaviour)

 public:
  using Rows = engine::SharedList<std::shared_ptr<BoardContactInfo>>;

  std::shared_ptr<BoardsData> _data = std::make_shared<BoardsData>();  // the last record received
  Rows _contactList;  // the rows shown: the record's own row list once one arrived
  engine::Callback<engine::Component*, std::string> onRequestUpdateBoardsList;
  int current = 0;  // the checked row
  engine::Ref<board_cell> last_checked_cell;

  void RequestUpdateStats();
  // Shows the record's rows and index and reloads the widget.
  void UpdateStats();
  // The data center's push (isInit is always false and not used).
  void UpdateStats(std::shared_ptr<BoardsData> _boardsData, bool isInit);

  int GetItemCount() override;
  void SetCell(engine::SceneObject& cell, int index) override;

  // One line with the tag and the count, then one per row.
  void PrintBoards(const Rows& rows, const std::string& tag) const;

  static void Bind(engine::TypeBuilder<BoardRecyclableScroller>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  void Reload();

  engine::Ref<engine::RecyclingScrollList> _recyclableScrollRect;  // the list widget fed
};

}  // namespace skate
