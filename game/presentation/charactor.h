#pragma once
// A playable character: authored data asset with its portrait, model and the ways to unlock it. A
// character is bought for `price` coins or, when `isAds`, unlocked by watching `max_ad_count` ads;
// one that still needs stage clears (`clear_count` above 0) first has to have them counted down by
// the race data center before either way opens. The data center works on a private copy and keeps
// three of its fields in the saved game.

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/presentation/charactor_cell.h"

namespace skate {

class Charactor : public engine::DataAsset {
  SKATE_TYPE(Charactor, engine::DataAsset)

 public:
  engine::Ref<engine::Sprite> charactor_thumbnail;       // portrait of the list row and the unlock meter
  engine::Ref<engine::Sprite> charactor_thumbnail_mask;  // drawn over the portrait as the progress fill
  bool isAds = false;  // unlocked by ads; otherwise bought for `price`
  int price = 0;       // coins
  int ad_count = 0;    // saved; ads watched toward the unlock
  int max_ad_count = 0;
  int clear_count = 0;  // saved; stage clears still needed
  int max_clear_count = 0;
  bool isUnlocked = false;  // saved; the character may be selected
  engine::Ref<engine::Template> charactor_prefab;  // model for the garage, the racers and the unlock dialog

  // The list row of `c` (its nine row fields copied; an empty row for none); the character it is
  // called on plays no part.
  charactor_cell::CharactorContactInfo Convert(const Charactor* c) const;

  static void Bind(engine::TypeBuilder<Charactor>& t);
};

}  // namespace skate
