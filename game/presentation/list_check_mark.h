#pragma once
// The check mark of the garage lists' rows: one row of a list shows it, the one at the list's
// `current` index. A tap moves it at once, before the race data center answers; the later push or
// pull sets `current` again from the data center's list record. Shared by the board and character
// rows, whose lists keep `current` and `last_checked_cell` of their own row type.

#include "engine/core/scene_object.h"

namespace skate {

// After a row view was filled for `index`: its mark shows exactly when the row is the list's
// current one, and such a row becomes the list's checked row. Nothing without a mark or a list.
template <class List, class Row>
void ShowCheckMarkOfCurrent(List* list, Row& row, engine::SceneObject* mark, int index) {
  if (!list || !mark) return;
  bool isCurrent = list->current == index;
  mark->SetActive(isCurrent);
  if (isCurrent) list->last_checked_cell = &row;
}

// A tap on the row at `index`: unless it already is the list's current row, the mark leaves the
// checked row for this one and the index becomes current.
template <class List, class Row>
void MoveCheckMarkTo(List* list, Row& row, int index) {
  if (!list || list->current == index) return;
  if (Row* last = list->last_checked_cell.get()) last->set_checked(false);
  row.set_checked(true);
  list->last_checked_cell = &row;
  list->current = index;
}

}  // namespace skate
