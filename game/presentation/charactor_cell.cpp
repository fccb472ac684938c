/*
 * Turns a character's row into what its list cell shows and reports the cell's clicks. Configuring
 * stores a copy of the row and its index, derives one state from the counts and lets that state
 * drive the panels, the select button and the portrait mask. Clicks leave the row untouched and
 * raise events with the stored index, so a cell has to be configured before its buttons mean
 * anything. A cell can be configured again for another row, so drawing also resets what the
 * earlier row left.
 */
#include "game/presentation/charactor_cell.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/charactor.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/list_check_mark.h"

namespace skate {
namespace {

// A view left unset in the scene is skipped, so a cell may lack some of the panels.
void Show(const engine::Ref<engine::SceneObject>& view, bool on) {
  if (engine::SceneObject* o = view.get()) o->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->setText(std::move(text));
}

}  // namespace

// A field added to the row has to be copied here and registered in the row's Bind as well; one
// left out here silently keeps its default.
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

// The order of the tests matters: isUnlocked wins over the counts. With max_clear_count 3, a
// clear_count of 3 or more is locked, 2 and 1 are clearing, and 0 is for sale. A maximum of 0 ends
// as for sale whatever clear_count holds, so Clearing implies a maximum of at least 2 and ShowLook
// can divide by it.
charactor_cell::State charactor_cell::StateOf(const CharactorContactInfo& row) {
  if (row.isUnlocked) return State::Unlocked;
  if (row.max_clear_count >= 1 && row.clear_count >= row.max_clear_count) return State::Locked;
  if (row.clear_count >= 1 && row.clear_count < row.max_clear_count) return State::Clearing;
  return State::ForSale;
}

void charactor_cell::ConfigureCell(CharactorContactInfo contactInfo, int cellIndex,
                                   CharactorRecyclableScroller* Scroller) {
  _contactInfo = std::move(contactInfo);
  _cellIndex = cellIndex;
  // Draws from _contactInfo, so the new row has to be stored first.
  updateCell();
  _scroller = Scroller;
  // Needed on each configure, since a reused cell may still carry the check mark state of its
  // earlier row.
  ShowCheckMarkOfCurrent(Scroller, *this, _checked.get(), _cellIndex);
}

void charactor_cell::updateCell() {
  const CharactorContactInfo& row = _contactInfo;
  if (engine::Image* image = thumb.get()) image->setSprite(row.charactor_thumbnail.get());
  if (engine::Image* mask = progress_img.get()) mask->setSprite(row.charactor_thumbnail_mask.get());
  engine::Log::Info("_contactInfo_" + std::to_string(row.clear_count), this);
  ShowLook(StateOf(row));
}

// The five panel conditions exclude one another, so exactly one panel is switched on, and the
// other four are switched off explicitly in case an earlier row had shown them.
void charactor_cell::ShowLook(State state) {
  const CharactorContactInfo& row = _contactInfo;
  bool forSale = state == State::ForSale;
  if (engine::Button* select = button.get()) select->setInteractable(state == State::Unlocked);
  Show(obj_unlock, state == State::Unlocked);
  Show(obj_ads, forSale && row.isAds);
  Show(obj_coin, forSale && !row.isAds);
  Show(obj_clear, state == State::Clearing);
  Show(obj_lock, state == State::Locked);

  // These defaults stand in the states other than Clearing: an empty mask and blank texts replace
  // what an earlier row had written.
  float fill = 0;
  std::string percent, clearsLeft;
  if (state == State::Clearing) {
    // The share of the clears made; the mask covers the rest of the portrait.
    float done = static_cast<float>(row.max_clear_count - row.clear_count) / static_cast<float>(row.max_clear_count);
    // With 3 clears in all and 2 left, done is 1/3: the mask covers 2/3 of the portrait, and the
    // texts read "33%" and "2 CLEAR".
    fill = 1 - done;
    // Truncated, not rounded: 2 of 3 clears made reads "66%".
    percent = std::to_string(static_cast<int>(std::trunc(done * 100))) + "%";
    clearsLeft = std::to_string(row.clear_count) + " CLEAR";
  }
  if (engine::Image* mask = progress_img.get()) mask->setFillAmount(fill);
  Write(progress_txt, percent);
  Write(progress_clear_txt, clearsLeft);
  // Each offer label is written only when its own panel is shown; the other states leave both
  // texts as they were.
  if (forSale && row.isAds) Write(txt_ad_count, std::to_string(row.ad_count) + "/" + std::to_string(row.max_ad_count));
  if (forSale && !row.isAds) Write(txt_price, std::to_string(row.price));
}

// The check mark is handled before the event is raised, so listeners run after that step.
void charactor_cell::OnClick() {
  MoveCheckMarkTo(_scroller.get(), *this, _cellIndex);
  onCharactorItemClick.Invoke(_cellIndex);
}

// Only the index goes out. The cell's copy of the row stays as it is, so an unlock shows here once
// the cell is configured again with a fresh row.
void charactor_cell::onAdsClick() {
  engine::Log::Info("onAdsClick_1", this);
  watchAdsToUnlockCharactorTrigger.Invoke(_cellIndex);
}

void charactor_cell::onBuyClick() { buyToUnlockCharactorTrigger.Invoke(_cellIndex); }

void charactor_cell::set_checked(bool isChecked) {
  if (engine::SceneObject* mark = _checked.get()) mark->SetActive(isChecked);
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

void charactor_cell::Bind(engine::TypeBuilder<charactor_cell>& t) {
  t.Field("obj_ads", &charactor_cell::obj_ads);
  t.Field("obj_coin", &charactor_cell::obj_coin);
  t.Field("obj_unlock", &charactor_cell::obj_unlock);
  t.Field("obj_clear", &charactor_cell::obj_clear);
  t.Field("obj_lock", &charactor_cell::obj_lock);
  t.Field("txt_price", &charactor_cell::txt_price);
  t.Field("txt_ad_count", &charactor_cell::txt_ad_count);
  t.Field("_checked", &charactor_cell::_checked);
  t.Field("thumb", &charactor_cell::thumb);
  t.Field("onCharactorItemClick", &charactor_cell::onCharactorItemClick);
  t.Field("button", &charactor_cell::button);
  t.Field("progress_img", &charactor_cell::progress_img);
  t.Field("progress_txt", &charactor_cell::progress_txt);
  t.Field("progress_clear_txt", &charactor_cell::progress_clear_txt);
  // These three are runtime state filled by ConfigureCell, and so are not marked Serialized.
  t.Field("_scroller", &charactor_cell::_scroller).Private();
  t.Field("_cellIndex", &charactor_cell::_cellIndex).Private();
  t.Field("_contactInfo", &charactor_cell::_contactInfo).Private();
  t.Field("watchAdsToUnlockCharactorTrigger", &charactor_cell::watchAdsToUnlockCharactorTrigger);
  t.Field("buyToUnlockCharactorTrigger", &charactor_cell::buyToUnlockCharactorTrigger);
  t.Method("ConfigureCell", &charactor_cell::ConfigureCell, {"contactInfo", "cellIndex", "Scroller"});
  t.Method("updateCell", &charactor_cell::updateCell);
  t.Method("OnClick", &charactor_cell::OnClick);
  t.Method("onAdsClick", &charactor_cell::onAdsClick);
  t.Method("onBuyClick", &charactor_cell::onBuyClick);
  t.Method("set_checked", &charactor_cell::set_checked, {"isChecked"});
}

SKATE_REGISTER_TYPE(charactor_cell)
SKATE_REGISTER_TYPE_NAMED(charactor_cell::CharactorContactInfo, "charactor_cell::CharactorContactInfo")

}  // namespace skate
