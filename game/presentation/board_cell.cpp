/*
 * Shows one board record in a row view and reports taps on it. ConfigureCell stores the record,
 * index and list that OnClick later uses, so a row has to be filled before its taps mean anything.
 * Check mark handling is left to helpers shared through list_check_mark.h.
 */
#include "game/presentation/board_cell.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/board_recyclable_scroller.h"
#include "game/presentation/list_check_mark.h"
#include "game/presentation/widgets/rating_stars.h"

namespace skate {

void board_cell::OnStart() {
  // Subscribed once here and not in ConfigureCell, which can run many times on one view; adding
  // the listener there would make one tap raise the event repeatedly.
  if (engine::Button* button = bt_button.get()) button->onClick.AddListener(this, &board_cell::OnClick);
}

void board_cell::ConfigureCell(std::shared_ptr<BoardContactInfo> contactInfo, int cellIndex,
                               BoardRecyclableScroller* Scroller) {
  if (!contactInfo) return;  // a list record with an absent row: the view keeps what it shows
  _contactInfo = std::move(contactInfo);
  _cellIndex = cellIndex;
  const BoardContactInfo& row = *_contactInfo;
  if (engine::Image* image = _image.get()) image->setSprite(row.board_thumbnail.get());
  engine::Log::Info(std::string("UpdateStats_UpdateStats_boardcell_") + (row.isUnlocked ? "True" : "False"), this);
  // Needs both views: with only one assigned, neither is switched.
  if (unlocked && locked) {
    unlocked->SetActive(row.isUnlocked);
    locked->SetActive(!row.isUnlocked);
  }
  if (RatingStars* stars = _ratingStars.get()) {
    stars->SetStarCount(row.board_max_lvl);
    stars->SetRating(row.board_current_lvl);
  }
  _scroller = Scroller;
  ShowCheckMarkOfCurrent(Scroller, *this, _checked.get(), _cellIndex);
}

void board_cell::OnClick() {
  // The check mark call comes first, so listeners of onBoardsItemClick run after it.
  MoveCheckMarkTo(_scroller.get(), *this, _cellIndex);
  onBoardsItemClick.Raise(_cellIndex);
}

// Changes only this row's mark; it raises no event and leaves other rows alone.
void board_cell::set_checked(bool isChecked) {
  if (engine::SceneObject* mark = _checked.get()) mark->SetActive(isChecked);
}

// The image, stars and check mark are private but serialized, as they are assigned in the scene
// data; index, record and scroller come from ConfigureCell.
void board_cell::Bind(engine::TypeBuilder<board_cell>& t) {
  t.Field("_cellIndex", &board_cell::_cellIndex).Private();
  t.Field("_contactInfo", &board_cell::_contactInfo).Private();
  t.Event("onBoardsItemClick", &board_cell::onBoardsItemClick);
  t.Field("bt_button", &board_cell::bt_button);
  t.Field("_image", &board_cell::_image).Private().Serialized();
  t.Field("unlocked", &board_cell::unlocked);
  t.Field("locked", &board_cell::locked);
  t.Field("_ratingStars", &board_cell::_ratingStars).Private().Serialized();
  t.Field("_checked", &board_cell::_checked).Private().Serialized();
  t.Field("_scroller", &board_cell::_scroller).Private();
  t.Method("ConfigureCell", &board_cell::ConfigureCell, {"contactInfo", "cellIndex", "Scroller"});
  t.Method("OnClick", &board_cell::OnClick);
  t.Method("set_checked", &board_cell::set_checked, {"isChecked"});
}

SKATE_REGISTER_TYPE(board_cell)

}  // namespace skate
