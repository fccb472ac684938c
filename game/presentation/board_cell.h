#pragma once
// One row view of the garage's board list: the board's picture, its level stars, the unlocked or the
// locked look and the check mark of the selected board. The list fills it for a row
// (ConfigureCell); a tap on its button raises onBoardsItemClick with the row index, which the scene
// carries to the race data center's board selection.
//
// The row raises its click for any board, locked or not: the authored row keeps its tap area inside
// the unlocked view, so that a locked board (whose unlocked view is hidden) cannot be tapped.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/presentation/board_contact_info.h"

namespace skate {

class BoardRecyclableScroller;
class RatingStars;

class board_cell : public engine::Behaviour {
  SKATE_TYPE(board_cell, engine::Behaviour)

 public:
  engine::Callback<int> onBoardsItemClick;  // the row index, on a tap
  engine::Ref<engine::Button> bt_button;    // the row's tap area
  engine::Ref<engine::SceneObject> unlocked;  // the view of an unlocked board
  engine::Ref<engine::SceneObject> locked;    // the view of a locked board

  void ConfigureCell(std::shared_ptr<BoardContactInfo> contactInfo, int cellIndex, BoardRecyclableScroller* Scroller);
  void OnClick();
  void set_checked(bool isChecked);

  int cellIndex() const { return _cellIndex; }
  const std::shared_ptr<BoardContactInfo>& contactInfo() const { return _contactInfo; }

  static void Bind(engine::TypeBuilder<board_cell>& t);

 protected:
  void OnStart() override;

 private:
  int _cellIndex = 0;
  std::shared_ptr<BoardContactInfo> _contactInfo;  // the list's own row record
  engine::Ref<engine::Image> _image;               // shows board_thumbnail
  engine::Ref<RatingStars> _ratingStars;           // one star per level, lit up to the current one
  engine::Ref<engine::SceneObject> _checked;       // the check mark
  engine::Ref<BoardRecyclableScroller> _scroller;
};

}  // namespace skate
