/*
 * Draws a board's record into the details panel. Init sets the scales (star count and slider
 * ranges) and UpdateStats the values inside them; both walk one table of member pointers, so the
 * three stats share the same code. Both do nothing on a null record. Their star corrections are
 * written into the shared record itself, so whoever else holds that pointer sees them too.
 */
#include "game/presentation/garage/ui_details_controller.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/widgets/rating_stars.h"

namespace skate {
namespace {

// One stat's widgets, as pointers to members of the panel, and its numbers, as pointers to members
// of the record. They are joined to an actual panel and record in the loops of Init and
// UpdateStats.
struct StatView {
  engine::Ref<engine::Slider> ui_details_controller::*slider;
  engine::Ref<engine::Text> ui_details_controller::*value;
  engine::Ref<engine::Text> ui_details_controller::*gain;
  int BoardDetails::*maximum;
  int BoardDetails::*current;
  int BoardDetails::*step;
};

// Each row follows the field order of StatView. Members of one type can be swapped here without a
// compile error, for example the value and gain labels, or the maximum and current numbers.
const StatView kStats[] = {
    {&ui_details_controller::slider_speed, &ui_details_controller::txt_speed_value,
     &ui_details_controller::txt_upgrade_speed_value, &BoardDetails::board_max_speed, &BoardDetails::board_cur_speed,
     &BoardDetails::board_upgrade_speed_value},
    {&ui_details_controller::slider_acc, &ui_details_controller::txt_acc_value,
     &ui_details_controller::txt_upgrade_acc_value, &BoardDetails::board_max_acc, &BoardDetails::board_cur_acc,
     &BoardDetails::board_upgrade_acc_value},
    {&ui_details_controller::slider_handle, &ui_details_controller::txt_handle_value,
     &ui_details_controller::txt_upgrade_handle, &BoardDetails::board_max_handle, &BoardDetails::board_cur_handle,
     &BoardDetails::board_upgrade_handle_value},
};

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  // An unset label is skipped, so a panel may leave out some of its texts.
  if (engine::Text* t = label.get()) t->setText(text);
}

// The stars are rebuilt for the new count or rating; a rebuild that fails keeps the old row.
void RelayOut(RatingStars& stars) {
  // The caller has already assigned the new count or rating, so after a failed rebuild the widget
  // holds the new number while showing the old row. Exceptions not derived from std::exception
  // still pass through.
  try {
    stars.RefreshLayout();
  } catch (const std::exception&) {
  }
}

}  // namespace

void ui_details_controller::OnStart() {
  RequestUpdateStats();
  Init();
}

void ui_details_controller::OnEnable() {
  RequestUpdateStats();
  Init();
}

void ui_details_controller::RequestUpdateStats() {
  // A handler answering inside Raise replaces or fills the record before it is drawn. Without an
  // answer the present record is drawn, at first the default one made with the component.
  onRequestUpdateBoardDetails.Raise(this, "stats");
  UpdateStats();
}

void ui_details_controller::UpdateStats(std::shared_ptr<BoardDetails> newStats, bool isInit) {
  stats = std::move(newStats);
  // Ranges go before values here, so the new board's numbers are set against its own maximums and
  // not those of the board shown before.
  if (isInit) Init();
  UpdateStats();
}

void ui_details_controller::Init() {
  BoardDetails* record = stats.get();
  if (!record) return;
  if (RatingStars* stars = board_rating.get()) {
    // A maximum of 0 becomes 1 in the record as well as on the widget, so a later UpdateStats
    // clamps the rating against the same count that is shown.
    record->board_max_rate = std::max(1, record->board_max_rate);
    stars->starCount = record->board_max_rate;
    RelayOut(*stars);
  }
  for (const StatView& s : kStats) {
    if (engine::Slider* slider = (this->*s.slider).get()) {
      slider->setMinValue(0);
      // A maximum of 0 or less gives the slider the range 0 to 1 instead of an empty or reversed
      // one. Unlike the star maximum, the record's number is left unchanged.
      slider->setMaxValue(static_cast<float>(std::max(1, record->*s.maximum)));
    }
  }
  Write(board_name, record->board_name);
}

void ui_details_controller::UpdateStats() {
  BoardDetails* record = stats.get();
  if (!record) return;
  if (RatingStars* stars = board_rating.get()) {
    // With a maximum of 5, a rate of 7 is stored and shown as 5, and a rate of -1 as 0.
    record->board_rate = engine::math::Clamp(record->board_rate, 0, record->board_max_rate);
    stars->rating = record->board_rate;
    RelayOut(*stars);
  }
  for (const StatView& s : kStats) {
    if (engine::Slider* slider = (this->*s.slider).get()) slider->setValue(static_cast<float>(record->*s.current));
    // The text shows the record's number as it stands; no clamp to the maximum is applied as it is
    // for the stars.
    Write(this->*s.value, std::to_string(record->*s.current));
    Write(this->*s.gain, GainText(record->*s.step, record->*s.current, record->*s.maximum));
  }
  // Written here as well as in Init, so a push without isInit still updates the name.
  Write(board_name, record->board_name);
}

std::string ui_details_controller::GainText(int step, int current, int maximum) {
  // With step 5 and maximum 50, a current of 40 gives "+5", 48 gives "+2" because 2 are left, and
  // 50 gives an empty text. Returning here first keeps the difference below above zero.
  if (current >= maximum || step <= 0) return "";
  // Widened before subtracting: a maximum of 2000000000 and a current of -2000000000 are
  // 4000000000 apart, which would overflow a 32-bit int.
  int64_t left = static_cast<int64_t>(maximum) - current;  // positive, and may exceed an int
  return "+" + std::to_string(std::min<int64_t>(step, left));
}

void ui_details_controller::Bind(engine::TypeBuilder<ui_details_controller>& t) {
  t.Field("stats", &ui_details_controller::stats);
  t.Field("board_name", &ui_details_controller::board_name);
  t.Field("board_rating", &ui_details_controller::board_rating);
  t.Field("slider_speed", &ui_details_controller::slider_speed);
  t.Field("slider_acc", &ui_details_controller::slider_acc);
  t.Field("slider_handle", &ui_details_controller::slider_handle);
  t.Field("txt_speed_value", &ui_details_controller::txt_speed_value);
  t.Field("txt_acc_value", &ui_details_controller::txt_acc_value);
  t.Field("txt_handle_value", &ui_details_controller::txt_handle_value);
  t.Field("txt_upgrade_speed_value", &ui_details_controller::txt_upgrade_speed_value);
  t.Field("txt_upgrade_acc_value", &ui_details_controller::txt_upgrade_acc_value);
  t.Field("txt_upgrade_handle", &ui_details_controller::txt_upgrade_handle);
  t.Event("onRequestUpdateBoardDetails", &ui_details_controller::onRequestUpdateBoardDetails);
  t.Method("RequestUpdateStats", &ui_details_controller::RequestUpdateStats);
  t.Method("Init", &ui_details_controller::Init);
  t.Method("UpdateStats", engine::Overload<>(&ui_details_controller::UpdateStats));
  t.Method("UpdateStats", engine::Overload<std::shared_ptr<BoardDetails>, bool>(&ui_details_controller::UpdateStats),
           {"newStats", "isInit"});
}

SKATE_REGISTER_TYPE(ui_details_controller)

}  // namespace skate
