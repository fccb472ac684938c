#pragma once
// One row view of the garage's character list: the portrait and one of five looks, chosen from the
// row (a copy of the character's row fields):
//   unlocked   the select button is pressable;
//   locked     the character still needs every one of its stage clears;
//   clearing   some clears are made: the portrait uncovers as they are, with the percentage made
//              and the clears still needed;
//   for sale   no clears needed (or none to count): the ads offer ("2/3") or the coin price.
// Its buttons are wired in the scene: the select button to OnClick, the ads and buy buttons to
// onAdsClick and onBuyClick, each raising its event with the row index for the race data center.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/wired_event.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace skate {

class Charactor;
class CharactorRecyclableScroller;

class charactor_cell : public engine::Behaviour {
  SKATE_TYPE(charactor_cell, engine::Behaviour)

 public:
  // One character row: the character's nine row fields, copied whole into the list and into each
  // cell (a value, not shared).
  struct CharactorContactInfo : engine::Record {
    SKATE_TYPE(CharactorContactInfo, engine::Record)
   public:
    engine::Ref<engine::Sprite> charactor_thumbnail;
    engine::Ref<engine::Sprite> charactor_thumbnail_mask;
    bool isAds = false;
    int price = 0;
    int ad_count = 0;
    int max_ad_count = 0;
    int clear_count = 0;  // stage clears still needed
    int max_clear_count = 0;
    bool isUnlocked = false;

    // The row of one character.
    static CharactorContactInfo Of(const Charactor& c);

    static void Bind(engine::TypeBuilder<CharactorContactInfo>& t);
  };

  // The looks of a row, in the order they are tested.
  enum class State { Unlocked, Locked, Clearing, ForSale };
  static State StateOf(const CharactorContactInfo& row);

  engine::Ref<engine::SceneObject> obj_ads;     // offer: watch ads to unlock
  engine::Ref<engine::SceneObject> obj_coin;    // offer: the coin price
  engine::Ref<engine::SceneObject> obj_unlock;  // unlocked
  engine::Ref<engine::SceneObject> obj_clear;   // stage clears in progress
  engine::Ref<engine::SceneObject> obj_lock;    // every clear still needed
  engine::Ref<engine::Text> txt_price;
  engine::Ref<engine::Text> txt_ad_count;  // ads watched "/" ads needed
  engine::Ref<engine::SceneObject> _checked;
  engine::Ref<engine::Image> thumb;  // the portrait
  engine::WiredEvent<int> onCharactorItemClick;
  engine::Ref<engine::Button> button;        // select
  engine::Ref<engine::Image> progress_img;   // the mask over the portrait, filled by the clears left
  engine::Ref<engine::Text> progress_txt;    // percentage of the clears made
  engine::Ref<engine::Text> progress_clear_txt;  // clears still needed, "2 CLEAR"
  engine::WiredEvent<int> watchAdsToUnlockCharactorTrigger;
  engine::WiredEvent<int> buyToUnlockCharactorTrigger;

  void ConfigureCell(CharactorContactInfo contactInfo, int cellIndex, CharactorRecyclableScroller* Scroller);
  // Draws the row's look.
  void updateCell();
  void OnClick();
  void onAdsClick();
  void onBuyClick();
  void set_checked(bool isChecked);

  int cellIndex() const { return _cellIndex; }
  const CharactorContactInfo& contactInfo() const { return _contactInfo; }

  static void Bind(engine::TypeBuilder<charactor_cell>& t);

 private:
  void ShowLook(State state);

  engine::Ref<CharactorRecyclableScroller> _scroller;
  int _cellIndex = 0;
  CharactorContactInfo _contactInfo;
};


}  // namespace skate
