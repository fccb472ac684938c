/*
 * Feeds a recycling list widget with board rows. A record arrives either as the answer to a raised
 * request or as a push; both ways end in the parameterless UpdateStats, which takes over the
 * record's rows and index and reloads the widget. The widget then asks back through GetItemCount
 * and SetCell, which read _contactList, not _data.
 */
#include "game/presentation/board_recyclable_scroller.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Log;

void BoardRecyclableScroller::OnCreate() {
  if (engine::RecyclingScrollList* list = _recyclableScrollRect.get())
    list->setDataSource(this);
  else
    Log::Error("BoardRecyclableScroller '" + name() + "' has no list widget: the board list stays empty.", this);
}

void BoardRecyclableScroller::OnEnable() { Reload(); }

void BoardRecyclableScroller::OnStart() { RequestUpdateStats(); }

void BoardRecyclableScroller::Reload() {
  if (engine::RecyclingScrollList* list = _recyclableScrollRect.get()) list->ReloadData();
}

// Relies on the request being answered inside Raise: _data is read straight after it, so a later
// answer would leave the old record on show.
void BoardRecyclableScroller::RequestUpdateStats() {
  onRequestUpdateBoardsList.Raise(this, "_data");
  if (_data) PrintBoards(_data->boards, "UpdateStats_UpdateStats_get");
  UpdateStats();
}

void BoardRecyclableScroller::UpdateStats() {
  // With no record the method leaves before touching _contactList or current, so the rows shown
  // last stay.
  if (!_data) {
    // An answer or push may hand over no record (none is built before the first rows are).
    Log::Warning("BoardRecyclableScroller '" + name() + "' has no board list record to show.", this);
    return;
  }
  _contactList = _data->boards;
  PrintBoards(_contactList, "UpdateStats_UpdateStats__contactList_");
  // Rows and index are both set before the reload, because filling the cells hands this object to
  // each row.
  current = _data->current;
  Reload();
}

void BoardRecyclableScroller::UpdateStats(std::shared_ptr<BoardsData> _boardsData, bool isInit) {
  (void)isInit;
  // A null push replaces the stored record too; UpdateStats() then only warns.
  _data = std::move(_boardsData);
  if (_data) PrintBoards(_data->boards, "UpdateStats_UpdateStats_set");
  UpdateStats();
}

int BoardRecyclableScroller::GetItemCount() {
  int count = static_cast<int>(_contactList.size());
  Log::Info("UpdateStats_UpdateStats_GetItemCount_" + std::to_string(count), this);
  return count;
}

void BoardRecyclableScroller::SetCell(engine::SceneObject& cell, int index) {
  auto* row = cell.GetComponent<board_cell>();
  // The negative test comes before the cast, which would turn -1 into a huge index. With 3 rows, 0
  // to 2 pass and 3 leaves the cell as it was.
  if (!row || index < 0 || static_cast<size_t>(index) >= _contactList.size()) return;
  row->ConfigureCell(_contactList[static_cast<size_t>(index)], index, this);
}

void BoardRecyclableScroller::PrintBoards(const Rows& rows, const std::string& tag) const {
  if (!Log::Enabled()) return;  // the listing is long: not formatted for nobody
  Log::Info(fmt::format("{0}:count = {1}", tag, rows.size()), this);
  for (size_t i = 0; i < rows.size(); ++i) {
    const BoardContactInfo* row = rows[i].get();
    if (!row) {
      Log::Info(fmt::format("{0}[{1}] = NULL", tag, i), this);
      continue;
    }
    Log::Info(fmt::format("{0}[{1}] max={2}, cur={3}, unlocked={4}", tag, i, row->board_max_lvl,
                          row->board_current_lvl, row->isUnlocked ? "True" : "False"),
              this);
  }
}

void BoardRecyclableScroller::Bind(engine::TypeBuilder<BoardRecyclableScroller>& t) {
  t.Field("_recyclableScrollRect", &BoardRecyclableScroller::_recyclableScrollRect).Private().Serialized();
  t.Field("_data", &BoardRecyclableScroller::_data);
  t.Field("_contactList", &BoardRecyclableScroller::_contactList);
  t.Event("onRequestUpdateBoardsList", &BoardRecyclableScroller::onRequestUpdateBoardsList);
  t.Field("current", &BoardRecyclableScroller::current);
  t.Field("last_checked_cell", &BoardRecyclableScroller::last_checked_cell);
  t.Method("RequestUpdateStats", &BoardRecyclableScroller::RequestUpdateStats);
  // UpdateStats names two methods, so each binding must pick its overload by parameter types.
  t.Method("UpdateStats", engine::Overload<>(&BoardRecyclableScroller::UpdateStats));
  t.Method("UpdateStats", engine::Overload<std::shared_ptr<BoardsData>, bool>(&BoardRecyclableScroller::UpdateStats),
           {"_boardsData", "isInit"});
  t.Method("GetItemCount", &BoardRecyclableScroller::GetItemCount);
}

SKATE_REGISTER_TYPE(BoardRecyclableScroller)

}  // namespace skate
