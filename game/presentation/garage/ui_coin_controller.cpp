/*
 * Shows the coin count in a text label. The pull at start and the later pushes meet in the
 * UpdateCoin without arguments, which draws whatever the coin field holds.
 */
#include "game/presentation/garage/ui_coin_controller.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void ui_coin_controller::OnStart() { RequestUpdateCoin(); }

void ui_coin_controller::RequestUpdateCoin() {
  // Nothing checks for an answer: if none comes, the next line draws the stored count, 0 unless
  // the scene set another.
  onRequestUpdateCoin.Raise(this, "coin");
  UpdateCoin();
}

void ui_coin_controller::UpdateCoin() {
  engine::Text* label = txt_coin.get();
  if (!label) {
    engine::Log::Warning(sceneObject().name() + " chưa gán Lettrix!", this);
    // The count stays in coin, so a later UpdateCoin can draw it once a label is assigned.
    return;
  }
  label->setText(std::to_string(coin));
}

void ui_coin_controller::UpdateCoin(int newCoin) {
  coin = newCoin;
  UpdateCoin();
}

void ui_coin_controller::Bind(engine::TypeBuilder<ui_coin_controller>& t) {
  t.Field("coin", &ui_coin_controller::coin);
  t.Field("txt_coin", &ui_coin_controller::txt_coin);
  t.Event("onRequestUpdateCoin", &ui_coin_controller::onRequestUpdateCoin);
  t.Method("RequestUpdateCoin", &ui_coin_controller::RequestUpdateCoin);
  t.Method("UpdateCoin", engine::Overload<>(&ui_coin_controller::UpdateCoin));
  t.Method("UpdateCoin", engine::Overload<int>(&ui_coin_controller::UpdateCoin), {"newCoin"});
}

SKATE_REGISTER_TYPE(ui_coin_controller)

}  // namespace skate
