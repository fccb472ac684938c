/*
 * Registers the character asset's fields for reflection and turns a character into a list row
 * through the row type's own copy function.
 */
#include "game/presentation/charactor.h"

#include "engine/core/assets.h"
#include "engine/reflect/type_builder.h"

namespace skate {

charactor_cell::CharactorContactInfo Charactor::Convert(const Charactor* c) const {
  // Null gives a default row: no sprites, zero counts, not unlocked. StateOf reads that as for
  // sale, at a price of 0 coins.
  return c ? charactor_cell::CharactorContactInfo::Of(*c) : charactor_cell::CharactorContactInfo();
}

void Charactor::Bind(engine::TypeBuilder<Charactor>& t) {
  t.Attr("CreateAssetMenu", engine::Value("Game/Charactor")).Attr("CreateAssetFileName", engine::Value("Charactor"));
  t.Field("charactor_thumbnail", &Charactor::charactor_thumbnail);
  t.Field("charactor_thumbnail_mask", &Charactor::charactor_thumbnail_mask);
  t.Field("isAds", &Charactor::isAds);
  t.Field("price", &Charactor::price);
  // The fields marked Saved change with the player's progress; the others are authored values and
  // stay out of the saved game.
  t.Field("ad_count", &Charactor::ad_count).Saved();
  t.Field("max_ad_count", &Charactor::max_ad_count);
  t.Field("clear_count", &Charactor::clear_count).Saved();
  t.Field("max_clear_count", &Charactor::max_clear_count);
  t.Field("isUnlocked", &Charactor::isUnlocked).Saved();
  t.Field("charactor_prefab", &Charactor::charactor_prefab);
  t.Method("Convert", &Charactor::Convert, {"c"});
}

SKATE_REGISTER_TYPE(Charactor)

}  // namespace skate
