#include "game/presentation/charactor_cell.h"

#include "engine/reflect/type_builder.h"
#include "game/presentation/charactor.h"

namespace skate {

charactor_cell::CharactorContactInfo charactor_cell::CharactorContactInfo::Of(const Charactor& c) {
  CharactorContactInfo row;
  row.charactor_thumbnail = c.charactor_thumbnail;
  row.charactor_thumbnail_mask = c.charactor_thumbnail_mask;
  row.isAds = c.isAds;
  row.price = c.price;
  row.ad_count = c.ad_count;
  row.max_ad_count = c.max_ad_count;
  row.clear_count = c.clear_count;
  row.max_clear_count = c.max_clear_count;
  row.isUnlocked = c.isUnlocked;
  return row;
}

void charactor_cell::CharactorContactInfo::Bind(engine::TypeBuilder<CharactorContactInfo>& t) {
  t.ValueType();
  t.Field("charactor_thumbnail", &CharactorContactInfo::charactor_thumbnail);
  t.Field("charactor_thumbnail_mask", &CharactorContactInfo::charactor_thumbnail_mask);
  t.Field("isAds", &CharactorContactInfo::isAds);
  t.Field("price", &CharactorContactInfo::price);
  t.Field("ad_count", &CharactorContactInfo::ad_count);
  t.Field("max_ad_count", &CharactorContactInfo::max_ad_count);
  t.Field("clear_count", &CharactorContactInfo::clear_count);
  t.Field("max_clear_count", &CharactorContactInfo::max_clear_count);
  t.Field("isUnlocked", &CharactorContactInfo::isUnlocked);
}

SKATE_REGISTER_TYPE(charactor_cell)
SKATE_REGISTER_TYPE_NAMED(charactor_cell::CharactorContactInfo, "charactor_cell::CharactorContactInfo")

}  // namespace skate
