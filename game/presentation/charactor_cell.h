#pragma once
// One row view of the garage's character list. So far it carries only its row record, which the race
// data center builds for every character copy; the row view itself belongs to the garage lists.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/render/sprite.h"

namespace skate {

class Charactor;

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
    int clear_count = 0;
    int max_clear_count = 0;
    bool isUnlocked = false;

    // The row of one character.
    static CharactorContactInfo Of(const Charactor& c);

    static void Bind(engine::TypeBuilder<CharactorContactInfo>& t);
  };
};

}  // namespace skate
