// The race data center's characters: selection, the purchase and the ad unlock (each a request that
// asks the scene for an animation or an ad, and an answer), the stage clears a character still needs,
// and the character list rows, whose rebuild also picks the character whose clears are counted.
//
// Both exchanges keep the character of the request in tmp_index until the answer comes: a full-screen
// ad or the unlock animation holds the screen meanwhile, so no second request can come first.

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/log/log.h"
#include "game/race/race_data_center.h"
#include "game/race/ranking_board_controller.h"

namespace skate {
namespace {

using engine::Log;

}  // namespace

Charactor* RaceDataCenter::CharactorAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= charactors.size()) return nullptr;
  return charactors[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------------------------------------
// Selection

void RaceDataCenter::setCharactor(int index) {
  if (index == charactor_index) return;
  Charactor* charactor = CharactorAt(index);
  if (!charactor) {
    WarnNoElementAt("setCharactor", "character", index, charactors.size());
    return;
  }
  charactor_index = index;
  current_charactor = charactor;
  OnCharactorChanged();
}

void RaceDataCenter::OnCharactorChanged() {
  const Charactor* charactor = current_charactor.get();
  if (!charactor) return;
  onCharactorPrefabChanged.Invoke(charactor->charactor_prefab.get(), true);
  PushPlayerData(isPause || !IsRaceRunning(), true);
}

// ---------------------------------------------------------------------------------------------
// Purchase

void RaceDataCenter::buyToUnlockCharactor(int index) {
  const Charactor* charactor = CharactorAt(index);
  if (!charactor) {
    WarnNoElementAt("buyToUnlockCharactor", "character", index, charactors.size());
    return;
  }
  tmp_index = index;
  const int price = charactor->price;
  if (coin < price) {
    NotifyNotEnoughMoney("character", fmt::format("[Notify] Not enough money to buy character_{}", index));
    return;
  }
  coin = engine::math::SubtractSaturated(coin, price);
  OnCoinChanged();
  CheckAndNotifyUpgradeAvailable();
  const std::string item = fmt::format("character_{}", index);
  onAnalytics_GoldSpend.Invoke(item, price, coin);
  Log::Info(fmt::format("[Analytics] Gold Spend - Item: {}, Amount: {}, Remain: {}", item, price, coin));
  // The scene plays the unlock and answers with OnBuyToUnlockCharactorDone.
  onBuyToUnlockCharactorTrigger.Invoke();
}

void RaceDataCenter::OnBuyToUnlockCharactorDone() {
  Charactor* charactor = CharactorAt(tmp_index);
  if (!charactor) {
    WarnNoElementAt("OnBuyToUnlockCharactorDone", "character", tmp_index, charactors.size());
    return;
  }
  charactor->isUnlocked = true;
  onNotify_CharactorUnlocked.Invoke(tmp_index);
  Log::Info(fmt::format("[Notify] Charactor {} unlocked!", tmp_index));
  UpdateCharactorsContactList();
}

// ---------------------------------------------------------------------------------------------
// Ad unlock

void RaceDataCenter::watchAdsToUnlockCharactor(int index) {
  if (!CharactorAt(index)) {
    WarnNoElementAt("watchAdsToUnlockCharactor", "character", index, charactors.size());
    return;
  }
  Log::Info("onAdsClick_watchAdsToUnlockCharactor");
  tmp_index = index;
  onAdsToUnlockCharactorTrigger.Invoke();
}

void RaceDataCenter::OnAdsToUnlockCharactorDone() {
  Log::Info("onAdsClick_watchAdsToUnlockCharactor_done");
  const int index = tmp_index;
  Charactor* charactor = CharactorAt(index);
  if (!charactor) {
    WarnNoElementAt("OnAdsToUnlockCharactorDone", "character", index, charactors.size());
    return;
  }
  charactor->ad_count = engine::math::AddSaturated(charactor->ad_count, 1);
  if (charactor->ad_count >= charactor->max_ad_count) {
    charactor->isUnlocked = true;
    setCharactor(index);
    onNotify_CharactorUnlocked.Invoke(index);
    Log::Info(fmt::format("[Notify] Charactor {} unlocked via ads!", index));
  }
  UpdateCharactorsContactList();
}

// ---------------------------------------------------------------------------------------------
// Stage clears

void RaceDataCenter::watchAdsToAddClear() {
  Log::Info("watchAdsToAddClear");
  onAdsToAddClear.Invoke();
}

void RaceDataCenter::onAdsToAddClearDone() {
  Log::Info("onAdsToAddClearDone");
  ClearStage();
}

void RaceDataCenter::ClearStage() {
  Log::Info("ClearStage!!!!");
  // Before the first rows rebuild there is no character in progress to count for.
  if (current_new_index < 0 || static_cast<size_t>(current_new_index) >= _charactors_contact_list.size()) return;
  Charactor* charactor = CharactorAt(current_new_index);
  if (!charactor) return;
  charactor->clear_count = engine::math::SubtractSaturated(charactor->clear_count, 1);
  if (charactor->clear_count <= 0) {
    // Ready to be bought or unlocked by ads; the clears alone unlock nothing.
    onNotify_CharactorClearDone.Invoke(current_new_index);
    Log::Info(fmt::format("[Notify] Charactor {} clear done - ready to unlock!", current_new_index));
  }
  auto progress = std::make_shared<RankingBoardController::Data>();
  progress->current_need_to_unlock_charactor = charactor;
  progress->current_need_to_unlock_charactor_index = current_new_index;
  _onAdsToAddClearDone.Invoke(progress);
  UpdateCharactorsContactList();
}

// ---------------------------------------------------------------------------------------------
// Rows

void RaceDataCenter::UpdateCharactorsContactList() {
  // Decided on the state before the rebuild: the character in progress stays until its clears are
  // done.
  const Charactor* inProgress = CharactorAt(current_new_index);
  const bool needNew = current_new_index == -1 || !inProgress || inProgress->clear_count <= 0;

  _charactors_contact_list.clear();
  _charactors_contact_list.reserve(charactors.size());
  for (const auto& ref : charactors)
    _charactors_contact_list.push_back(ref ? charactor_cell::CharactorContactInfo::Of(*ref)
                                           : charactor_cell::CharactorContactInfo());

  if (needNew) {
    current_new_index = -1;
    for (size_t i = 0; i < charactors.size(); ++i) {
      if (charactors[i] && charactors[i]->clear_count > 0) {
        current_new_index = static_cast<int>(i);
        break;
      }
    }
  }
  Log::Info(fmt::format("current_new_index_{}", current_new_index));

  auto data = std::make_shared<CharactorRecyclableScroller::Data>();
  data->current = charactor_index;
  data->charactors = _charactors_contact_list;
  _charactors_data = data;
  onCharactorsListChanged.Invoke(data, false);
}

}  // namespace skate
