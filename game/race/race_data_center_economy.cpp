// The race data center's coins and boards: the coin and bonus announcements, the board pushes of a
// selection, the board list rows and the notices that an upgrade step is affordable.

#include <fmt/format.h>

#include "engine/log/log.h"
#include "game/race/race_data_center.h"

namespace skate {
namespace {

using engine::Log;

// One upgrade track of a board, as the notices and purchases read it.
struct UpgradeTrack {
  const char* kind;  // the notices' track name
  int Board::*price;
  int Board::*bought;
  int Board::*available;
};

constexpr UpgradeTrack kTracks[] = {
    {"speed", &Board::speed_upgrade_price, &Board::speed_current_rate, &Board::speed_max},
    {"acc", &Board::acc_upgrade_price, &Board::acc_current_rate, &Board::acc_max},
    {"handle", &Board::handle_upgrade_price, &Board::handle_current_rate, &Board::handle_max},
};

}  // namespace

void RaceDataCenter::OnCoinChanged() {
  Log::Info(fmt::format("💰 Coin thay đổi: {}", coin));
  onCoinChanged.Raise(coin);
}

void RaceDataCenter::OnBonusCoinChanged() {
  Log::Info(fmt::format("💰 Bonus Coin thay đổi: {}", bonus_coin));
  onBonusCoinChanged.Raise(bonus_coin);
}

void RaceDataCenter::OnBoardChanged() {
  const Board* board = current_board.get();
  if (!board) return;
  onBoardDetailsChanged.Raise(board->ToDetails(), true);
  onBoardSpeedUpgradeChanged.Raise(board->ToBoardSpeedUpgradeStats(), true);
  onBoardAccUpgradeChanged.Raise(board->ToBoardAccUpgradeStats(), true);
  onBoardHandleUpgradeChanged.Raise(board->ToBoardHandleUpgradeStats(), true);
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

}  // namespace skate
