/*
 * Fills one row view from a record. setData picks the variant by isPlayer, switches the two
 * variant objects to match, writes only the labels of the variant it shows and keeps the record in
 * data. The coin icon's fade is a separate step: setData does not read isClaimed, so a reused row
 * keeps its earlier fade until SetClaimed is called.
 */
#include "game/presentation/leaderboard_item_controller.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

void Show(engine::Text* label, std::string text) {
  if (label) label->setText(std::move(text));
}

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void leaderboard_item_controller::setData(std::shared_ptr<ItemData> newData) {
  if (!newData) {
    engine::Log::Warning("[leaderboard_item_controller] setData without a row record: the row keeps what it shows.",
                         this);
    return;
  }
  if (newData->isPlayer) {
    SetActive(item_normal.get(), false);
    SetActive(item_player.get(), true);
    Show(txt_player_rank.get(), std::to_string(newData->rank));
  } else {
    SetActive(item_normal.get(), true);
    SetActive(item_player.get(), false);
    Show(txt_rank.get(), std::to_string(newData->rank));
    Show(txt_name.get(), newData->name);
    // A bonus of 50 shows as "+50".
    Show(txt_bonus.get(), "+" + std::to_string(newData->bonus));
  }
  // Stored last because the move empties newData, which the branches above still read.
  data = std::move(newData);
}

void leaderboard_item_controller::SetClaimed(bool value) { SetAlpha(img_coin.get(), value ? kClaimedAlpha : 1.0f); }

// Replaces only the opacity: the colour is read back from the coin icon first, so its tint
// survives fading and unfading. Going from claimed to unclaimed sets alpha from 0.2 back to 1
// whatever it was before.
void leaderboard_item_controller::SetAlpha(engine::Image* img, float alpha) {
  if (!img_coin || !img) return;
  engine::Color c = img_coin->color();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  img->setColor(c);
}

void leaderboard_item_controller::ItemData::Bind(engine::TypeBuilder<ItemData>& t) {
  t.Field("rank", &ItemData::rank);
  t.Field("name", &ItemData::name);
  t.Field("isClaimed", &ItemData::isClaimed);
  t.Field("isPlayer", &ItemData::isPlayer);
  t.Field("bonus", &ItemData::bonus);
}

void leaderboard_item_controller::Bind(engine::TypeBuilder<leaderboard_item_controller>& t) {
  t.Field("txt_rank", &leaderboard_item_controller::txt_rank);
  t.Field("txt_name", &leaderboard_item_controller::txt_name);
  t.Field("txt_bonus", &leaderboard_item_controller::txt_bonus);
  t.Field("img_coin", &leaderboard_item_controller::img_coin);
  t.Field("item_normal", &leaderboard_item_controller::item_normal);
  t.Field("item_player", &leaderboard_item_controller::item_player);
  t.Field("txt_player_rank", &leaderboard_item_controller::txt_player_rank);
  t.Field("data", &leaderboard_item_controller::data);
  t.Method("setData", &leaderboard_item_controller::setData, {"data"});
  t.Method("SetClaimed", &leaderboard_item_controller::SetClaimed, {"value"});
}

SKATE_REGISTER_TYPE(leaderboard_item_controller)
SKATE_REGISTER_TYPE_NAMED(leaderboard_item_controller::ItemData, "leaderboard_item_controller::ItemData")

}  // namespace skate
