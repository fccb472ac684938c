#pragma once
// One upgrade row of the garage (the scene holds one per stat: speed, acceleration, handling; which
// is which is fixed only by the routing of its request, push and click): a star per step with the
// bought ones lit, the price of a step, the upgrade button while steps are left and the max badge
// once none is.
//
// At its first frame and every enable it pulls its track's record (onRequestUpdateBoardDetails with
// itself and "statsData", answered in the same call), sets up and draws, and makes a tap on the
// upgrade button raise onBtnUpgradeClick exactly once however often the row was enabled. Buying the
// step is the race data center's work.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/board_upgrade_stats.h"

namespace skate {

class RatingStars;

class ui_upgrade_controller : public engine::Behaviour {
  SKATE_TYPE(ui_upgrade_controller, engine::Behaviour)

 public:
  std::shared_ptr<BoardUpgradeStats> statsData = std::make_shared<BoardUpgradeStats>();
  engine::Ref<RatingStars> stats;  // one star per step
  engine::Ref<engine::Button> btn_upgrade;
  engine::Ref<engine::Button> btn_max;  // the max badge, shown once every step is bought
  engine::Ref<engine::Text> txt_price;
  engine::Callback<> onBtnUpgradeClick;
  engine::Callback<engine::Component*, std::string> onRequestUpdateBoardDetails;

  void RequestUpdateStats();
  // The stars' count and the price from the record.
  void Init();
  // Draws the record.
  void UpdateStats();
  // The data center's push: stores the record, sets up on isInit, draws.
  void UpdateStats(std::shared_ptr<BoardUpgradeStats> newStats, bool isInit);

  static void Bind(engine::TypeBuilder<ui_upgrade_controller>& t);

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  void Refresh();  // the pull and the button's one listener
  void RaiseUpgradeClick() { onBtnUpgradeClick.Raise(); }
};

}  // namespace skate
