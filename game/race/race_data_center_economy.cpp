// The race data center's coins and boards: coin and bonus changes with their announcements, the
// upgrade steps of the selected board and the board level they give, board selection, the board list
// rows, the unlock chain and the notices that an upgrade step is affordable.

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/log/log.h"
#include "game/race/race_data_center.h"

namespace skate {
namespace {

using engine::Log;
using engine::math::AddSaturated;
using engine::math::SubtractSaturated;

constexpr const char* kWinSource = "level_win";  // the source of coins won in a race

// One upgrade track of a board, as the notices and purchases read it.
struct UpgradeTrack {
  const char* kind;       // the notices' track name
  const char* spendItem;  // the item analytics is told was bought
  int Board::*price;      // coins per step
  int Board::*bought;     // steps bought
  int Board::*available;  // steps on sale
  int Board::*stat;       // the stat the steps raise
  int Board::*gain;       // what one step adds to it
};

constexpr UpgradeTrack kTracks[] = {
    {"speed", "upgrade_speed", &Board::speed_upgrade_price, &Board::speed_current_rate, &Board::speed_max,
     &Board::board_cur_speed, &Board::board_upgrade_speed_value},
    {"acc", "upgrade_acc", &Board::acc_upgrade_price, &Board::acc_current_rate, &Board::acc_max,
     &Board::board_cur_acc, &Board::board_upgrade_acc_value},
    {"handle", "upgrade_handle", &Board::handle_upgrade_price, &Board::handle_current_rate, &Board::handle_max,
     &Board::board_cur_handle, &Board::board_upgrade_handle_value},
};
constexpr size_t kSpeed = 0, kAcc = 1, kHandle = 2;

// A whole number of single precision brought into the int range (an edited save can buy past a
// track's maximum and so push a level beyond it).
int ToIntSaturated(float v) {
  constexpr float kLimit = 2147483648.0f;  // 2^31, exactly representable
  if (v >= kLimit) return std::numeric_limits<int>::max();
  if (v < -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Coins

void RaceDataCenter::OnCoinChanged() {
  Log::Info(fmt::format("💰 Coin thay đổi: {}", coin));
  onCoinChanged.Raise(coin);
}

void RaceDataCenter::OnBonusCoinChanged() {
  Log::Info(fmt::format("💰 Bonus Coin thay đổi: {}", bonus_coin));
  onBonusCoinChanged.Raise(bonus_coin);
}

void RaceDataCenter::setCoin(int value) {
  coin = value;
  OnCoinChanged();
  CheckAndNotifyUpgradeAvailable();
}

void RaceDataCenter::AddCoin(int value) { AddCoinWithSource(value, kWinSource); }

void RaceDataCenter::AddCoinWithSource(int value, std::string source) {
  Log::Info("AddCoin");
  coin = AddSaturated(coin, value);
  OnCoinChanged();
  onAnalytics_GoldEarn.Invoke(source, value, coin);
  Log::Info(fmt::format("[Analytics] Gold Earn - Source: {}, Amount: {}, Remain: {}", source, value, coin));
  CheckAndNotifyUpgradeAvailable();
}

void RaceDataCenter::AddBonusCoin() {
  Log::Info("AddBonusCoin");
  bonus_coin = AddSaturated(bonus_coin, add_bonus_coin);
  OnBonusCoinChanged();
}

void RaceDataCenter::resetBonusCoin() {
  bonus_coin = 0;
  OnBonusCoinChanged();
}

void RaceDataCenter::NotifyNotEnoughMoney(const std::string& kind, const std::string& logLine) {
  onNotify_NotEnoughMoney.Invoke(kind);
  Log::Info(logLine);
  _event_not_enough_money.Invoke();
}

void RaceDataCenter::CheckAndNotifyUpgradeAvailable() {
  const Board* board = current_board.get();
  if (!board) return;
  for (const UpgradeTrack& track : kTracks) {
    if (coin >= board->*track.price && board->*track.bought < board->*track.available) {
      onNotify_CanUpgrade.Invoke(track.kind);
      Log::Info(fmt::format("[Notify] Can upgrade: {}", track.kind));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Upgrades

void RaceDataCenter::UpgradeSpeed() { BuyUpgradeStep(kSpeed); }
void RaceDataCenter::UpgradeAcc() { BuyUpgradeStep(kAcc); }
void RaceDataCenter::UpgradeHandle() { BuyUpgradeStep(kHandle); }

void RaceDataCenter::BuyUpgradeStep(size_t trackIndex) {
  Board* board = current_board.get();
  if (!board) return;
  const UpgradeTrack& track = kTracks[trackIndex];
  const int price = board->*track.price;
  // A track with every step bought is refused as a lack of coins: the panel shows one notice.
  if (coin < price || board->*track.bought >= board->*track.available) {
    NotifyNotEnoughMoney(track.kind, fmt::format("[Notify] Not enough money to upgrade: {}", track.kind));
    return;
  }
  coin = SubtractSaturated(coin, price);
  OnCoinChanged();
  // Judged before the step is applied, so the last step of a track may still be announced.
  CheckAndNotifyUpgradeAvailable();
  board->*track.bought += 1;  // below the steps available, so it cannot overflow
  board->*track.stat = AddSaturated(board->*track.stat, board->*track.gain);
  onAnalytics_GoldSpend.Invoke(track.spendItem, price, coin);
  Log::Info(fmt::format("[Analytics] Gold Spend - Item: {}, Amount: {}, Remain: {}", track.spendItem, price, coin));
  OnBoardUpadated();
}

void RaceDataCenter::OnBoardUpadated() {
  RecalculateLevelFromUpgrades();
  const Board* board = current_board.get();
  if (!board) return;
  PushBoardRecords(*board, false);
  onBoardDataChanged.Invoke();
  onBoardDataUpdate.Invoke();
  checkUnlockNextBoardIfCan();
}

void RaceDataCenter::RecalculateLevelFromUpgrades() {
  Board* board = current_board.get();
  if (!board) return;
  // Summed wide: the steps come from the saved game.
  int64_t bought = 0, available = 0;
  for (const UpgradeTrack& track : kTracks) {
    bought += board->*track.bought;
    available += board->*track.available;
  }
  if (available <= 0) return;
  const float share = static_cast<float>(bought) / static_cast<float>(available);
  const int level = ToIntSaturated(std::floor(share * static_cast<float>(board->board_max_lvl)));
  if (level == board->board_current_lvl) return;
  board->board_current_lvl = level;
  Log::Info(fmt::format("[Level] Upgrade recalc: {}/{} → Level {}", bought, available, level));
  UpdateBoardsContactList();
}

// ---------------------------------------------------------------------------------------------
// Boards

Board* RaceDataCenter::BoardAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= boards.size()) return nullptr;
  return boards[static_cast<size_t>(index)].get();
}

void RaceDataCenter::WarnNoElementAt(const char* operation, const char* what, int index, size_t count) {
  Log::Warning(fmt::format("[RaceDataCenter] {}: there is no {} at index {} (the list holds {}); refused.", operation,
                           what, index, count));
}

void RaceDataCenter::setBoard(int index) {
  if (index == board_index) return;
  Board* board = BoardAt(index);
  if (!board) {
    WarnNoElementAt("setBoard", "board", index, boards.size());
    return;
  }
  board_index = index;
  current_board = board;
  // The chain selects the board it reaches, and this is what unlocks it.
  board->isUnlocked = true;
  OnBoardChanged();
}

void RaceDataCenter::PushBoardRecords(const Board& board, bool isInit) {
  onBoardDetailsChanged.Raise(board.ToDetails(), isInit);
  onBoardSpeedUpgradeChanged.Raise(board.ToBoardSpeedUpgradeStats(), isInit);
  onBoardAccUpgradeChanged.Raise(board.ToBoardAccUpgradeStats(), isInit);
  onBoardHandleUpgradeChanged.Raise(board.ToBoardHandleUpgradeStats(), isInit);
}

void RaceDataCenter::OnBoardChanged() {
  const Board* board = current_board.get();
  if (!board) return;
  PushBoardRecords(*board, true);
  onBoardPrefabChanged.Raise(board->board_prefab.get(), true);
  PushPlayerData(isPause || !IsRaceRunning(), true);
  onBoardDataChanged.Invoke();
}

void RaceDataCenter::UpdateBoardsContactList() {
  _boards_contact_list.clear();
  _boards_contact_list.reserve(boards.size());
  for (const auto& ref : boards) {
    auto row = std::make_shared<BoardContactInfo>();
    if (const Board* board = ref.get()) {
      row->board_thumbnail = board->board_thumbnail;
      row->board_max_lvl = board->board_max_lvl;
      row->board_current_lvl = board->board_current_lvl;
      row->isUnlocked = board->isUnlocked;
    }
    _boards_contact_list.push_back(std::move(row));
  }
  auto data = std::make_shared<BoardsData>();
  data->current = board_index;
  data->boards = _boards_contact_list;
  _boards_data = data;
  onBoardsListChanged.Raise(data, false);
}

void RaceDataCenter::checkUnlockNextBoardIfCan() {
  // The last board the chain reached, whichever is selected.
  const Board* reached = BoardAt(last_board_unlock_index);
  if (reached && reached->isDone()) onCurrentBoardUpdateDone.Invoke();
}

void RaceDataCenter::unlockNextBoard() {
  if (boards.empty() || static_cast<size_t>(last_board_unlock_index) + 1 >= boards.size()) return;
  last_board_unlock_index += 1;
  setBoard(last_board_unlock_index);
  UpdateBoardsContactList();
  onNotify_NewBoardUnlocked.Invoke(last_board_unlock_index);
  Log::Info(fmt::format("[Notify] New board unlocked: index {}", last_board_unlock_index));
}

}  // namespace skate
