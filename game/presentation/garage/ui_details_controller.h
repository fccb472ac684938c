#pragma once
// The garage's details panel of the selected board: name, level stars, the three stat bars with
// their values and the gain of the next upgrade step of each stat.
//
// At its first frame and at every enable it pulls the board's details (onRequestUpdateBoardDetails
// with itself and "stats", answered in the same call), draws them, and only then sets up the stars'
// count and the bars' ranges (Init); a push draws after setting up when it comes with isInit (a
// board change). The stored record is corrected where it is drawn: at least one star, and the lit
// stars within the count.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/board_details.h"

namespace skate {

class RatingStars;

class ui_details_controller : public engine::Behaviour {
  SKATE_TYPE(ui_details_controller, engine::Behaviour)

 public:
  std::shared_ptr<BoardDetails> stats = std::make_shared<BoardDetails>();
  engine::Ref<engine::Text> board_name;
  engine::Ref<RatingStars> board_rating;
  engine::Ref<engine::Slider> slider_speed;
  engine::Ref<engine::Slider> slider_acc;
  engine::Ref<engine::Slider> slider_handle;
  engine::Ref<engine::Text> txt_speed_value;
  engine::Ref<engine::Text> txt_acc_value;
  engine::Ref<engine::Text> txt_handle_value;
  engine::Ref<engine::Text> txt_upgrade_speed_value;  // gain of the next speed step
  engine::Ref<engine::Text> txt_upgrade_acc_value;
  engine::Ref<engine::Text> txt_upgrade_handle;
  engine::Callback<engine::Component*, std::string> onRequestUpdateBoardDetails;

  void RequestUpdateStats();
  // The stars' count, the bars' ranges and the name from the record.
  void Init();
  // Draws the record.
  void UpdateStats();
  // The data center's push: stores the record, sets up on isInit, draws.
  void UpdateStats(std::shared_ptr<BoardDetails> newStats, bool isInit);

  // What the next step of a stat adds: "+" and the step, cut to what is left to the maximum; empty
  // when the stat is at its maximum or the step adds nothing.
  static std::string GainText(int step, int current, int maximum);

  static void Bind(engine::TypeBuilder<ui_details_controller>& t);

 protected:
  void OnEnable() override;
  void OnStart() override;
};

}  // namespace skate
