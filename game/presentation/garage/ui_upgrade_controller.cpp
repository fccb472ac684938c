/*
 * Shows a board's upgrade progress as stars, a price and either a usable upgrade button or the
 * btn_max object. Refresh, run at start and at every enable, pulls the record and hooks the button
 * anew. Init sets the star count and price, UpdateStats the rating and button states, so Init goes
 * first where both run. Both do nothing on a null record.
 */
#include "game/presentation/garage/ui_upgrade_controller.h"

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/widgets/rating_stars.h"

namespace skate {

void ui_upgrade_controller::OnStart() { Refresh(); }

void ui_upgrade_controller::OnEnable() { Refresh(); }

void ui_upgrade_controller::Refresh() {
  RequestUpdateStats();
  if (engine::Button* button = btn_upgrade.get()) {
    // Listeners wired in the scene stay; the ones added by earlier enables go.
    button->onClick.RemoveAllListeners();
    // After the removal this is the one listener added from code, so a tap calls RaiseUpgradeClick
    // once however often the panel was enabled. Listeners that other code adds to this button at
    // run time are lost at the next Refresh.
    button->onClick.AddListener(this, &ui_upgrade_controller::RaiseUpgradeClick);
  }
}

void ui_upgrade_controller::RequestUpdateStats() {
  onRequestUpdateBoardDetails.Raise(this, "statsData");
  // A pull has no isInit, so the scale and price are always set again, whether or not the handler
  // replaced the record.
  Init();
  UpdateStats();
}

void ui_upgrade_controller::UpdateStats(std::shared_ptr<BoardUpgradeStats> newStats, bool isInit) {
  statsData = std::move(newStats);
  // Without isInit the star count and the price text stay as last drawn, so a push that changes
  // either must pass true.
  if (isInit) Init();
  UpdateStats();
}

void ui_upgrade_controller::Init() {
  const BoardUpgradeStats* record = statsData.get();
  if (!record) return;
  // stats is the star widget here; the record is statsData.
  if (RatingStars* stars = stats.get()) {
    stars->SetStarCount(record->max);
    engine::Log::Info("datacenter____init" + std::to_string(stars->starCount), this);
  }
  if (engine::Text* price = txt_price.get()) price->setText(fmt::format("{0}", record->upgradePrice));
}

void ui_upgrade_controller::UpdateStats() {
  BoardUpgradeStats* record = statsData.get();
  if (!record) return;
  // Clamped before the comparison below and written into the shared record. With max 5, a current
  // of 6 becomes 5 and counts as fully upgraded.
  record->current = engine::math::Clamp(record->current, 0, record->max);
  if (RatingStars* stars = stats.get()) {
    engine::Log::Info("datacenter____update" + std::to_string(stars->starCount), this);
    stars->SetRating(record->current);
  }
  // 4 of 5 leaves the button usable and btn_max hidden; 5 of 5 reverses both. A max of 0 also
  // counts as finished, since 0 is not below 0.
  bool stepsLeft = record->current < record->max;
  if (engine::Button* button = btn_upgrade.get()) button->setInteractable(stepsLeft);
  // The whole object is shown or hidden, while the upgrade button above stays in place and merely
  // stops taking taps.
  if (engine::Button* badge = btn_max.get()) badge->sceneObject().SetActive(!stepsLeft);
}

void ui_upgrade_controller::Bind(engine::TypeBuilder<ui_upgrade_controller>& t) {
  t.Field("statsData", &ui_upgrade_controller::statsData);
  t.Field("stats", &ui_upgrade_controller::stats);
  t.Field("btn_upgrade", &ui_upgrade_controller::btn_upgrade);
  t.Field("btn_max", &ui_upgrade_controller::btn_max);
  t.Field("txt_price", &ui_upgrade_controller::txt_price);
  t.Event("onBtnUpgradeClick", &ui_upgrade_controller::onBtnUpgradeClick);
  t.Event("onRequestUpdateBoardDetails", &ui_upgrade_controller::onRequestUpdateBoardDetails);
  t.Method("RequestUpdateStats", &ui_upgrade_controller::RequestUpdateStats);
  t.Method("Init", &ui_upgrade_controller::Init);
  t.Method("UpdateStats", engine::Overload<>(&ui_upgrade_controller::UpdateStats));
  t.Method("UpdateStats",
           engine::Overload<std::shared_ptr<BoardUpgradeStats>, bool>(&ui_upgrade_controller::UpdateStats),
           {"newStats", "isInit"});
}

SKATE_REGISTER_TYPE(ui_upgrade_controller)

}  // namespace skate
