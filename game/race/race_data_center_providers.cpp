// The race data center's side of the pull protocol: each provider answers a request (the requester
// and the name of one of its fields) by writing one value into that field through reflection, in the
// requester's own call, and the requester then refreshes itself. A provider whose guard fails (no
// current board or character yet) writes nothing and says nothing; every failure of a write is
// logged and leaves the requester's field as it was.

#include <fmt/format.h>

#include <string_view>

#include "engine/core/component.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "game/foundation/save/saved_value_conversion.h"
#include "game/presentation/leaderboard_item_controller.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/presentation/you_earned_controller.h"
#include "game/race/level_manager.h"
#include "game/race/race_data_center.h"
#include "game/race/ranking_board_controller.h"

namespace skate {
namespace {

using engine::Log;
using engine::TypeInfo;
using engine::TypeKind;
using engine::Value;

constexpr const char* kPlayerName = "Player";  // the player's racer object is named so
constexpr int kRowBonus = 5;                   // coins a result row adds when claimed

// The log texts of one kind of member.
struct MemberTexts {
  const char* kind;          // "field" / "property" in the cannot-assign warning and the failure
  const char* updatedTitle;  // "Field" / "Property" in the success line
};
constexpr MemberTexts kFieldTexts{"field", "Field"};
constexpr MemberTexts kPropertyTexts{"property", "Property"};

// The basic types a value of another type is converted to, rather than assigned: numbers, bool,
// text and enumerations.
bool IsConvertibleBasic(const TypeInfo* t) {
  switch (t->kind()) {
    case TypeKind::Bool:
    case TypeKind::Int:
    case TypeKind::Long:
    case TypeKind::Float:
    case TypeKind::Double:
    case TypeKind::String:
    case TypeKind::Enum:
      return true;
    default:
      return false;
  }
}

// A member of that exact name on the component's own type (any access), or inherited as public or
// protected; nearest class first.
template <class Info, class Declared>
const Info* FindMember(const TypeInfo* type, std::string_view name, Declared declared) {
  for (const TypeInfo* t = type; t; t = t->base())
    for (const Info& m : declared(*t))
      if (m.name == name && (t == type || m.access != engine::Access::Private)) return &m;
  return nullptr;
}

// Converts or checks the value for a member of `memberType` and writes it with `set`.
template <class Set>
void WriteMember(engine::Component& component, const std::string& name, const TypeInfo* memberType,
                 const Value& value, const MemberTexts& texts, Set set) {
  const std::string& typeName = component.type()->name();
  try {
    Value stored = value;
    if (!value.isNone() && value.type() != memberType) {
      if (IsConvertibleBasic(memberType)) {
        stored = ConvertSavedValue(value, memberType);
      } else if (!memberType->IsAssignableFrom(value.type())) {
        Log::Warning(fmt::format("⚠️ Cannot assign value of type {} to {} {}", value.type()->name(), texts.kind,
                                 memberType->name()));
        return;
      }
    }
    set(stored);
    Log::Info(fmt::format("✅ [{}] {} '{}' updated to: {}", typeName, texts.updatedTitle, name, stored.ToString()));
  } catch (const std::exception& e) {
    Log::Error(std::string("❌ Failed to set ") + texts.kind + " '" + name + "' on " + typeName + ": " + e.what());
  }
}

}  // namespace

void RaceDataCenter::UpdateValue(engine::Component* component, const std::string& fieldName, const Value& value) {
  if (!component) {
    Log::Warning("⚠️ UpdateValue: Component null");
    return;
  }
  const TypeInfo* type = component->type();
  if (const auto* field = FindMember<engine::FieldInfo>(
          type, fieldName, [](const TypeInfo& t) -> const auto& { return t.declaredFields(); })) {
    WriteMember(*component, fieldName, field->type, value, kFieldTexts,
                [&](const Value& v) { field->set(component, v); });
    return;
  }
  const auto* property = FindMember<engine::PropertyInfo>(
      type, fieldName, [](const TypeInfo& t) -> const auto& { return t.declaredProperties(); });
  if (!property || !property->set) {
    Log::Warning("⚠️ [" + type->name() + "] Không tìm thấy field hoặc property '" + fieldName + "'");
    return;
  }
  WriteMember(*component, fieldName, property->type, value, kPropertyTexts,
              [&](const Value& v) { property->set(component, v); });
}

std::shared_ptr<player_data_controller::Data> RaceDataCenter::NewPlayerData(bool pause) const {
  const Board* board = current_board.get();
  if (!board) return nullptr;
  const Charactor* charactor = current_charactor.get();
  return std::make_shared<player_data_controller::Data>(
      static_cast<float>(board->board_cur_speed), static_cast<float>(board->board_cur_acc),
      static_cast<float>(board->board_cur_handle), charactor ? charactor->charactor_prefab : nullptr,
      board->board_prefab, pause);
}

void RaceDataCenter::PushPlayerData(bool pause, bool isInit) {
  // Before the load there is no current board, and so no player data to push.
  if (auto data = NewPlayerData(pause)) onPlayerDataChanged.Raise(std::move(data), isInit);
}

// ---------------------------------------------------------------------------------------------
// Providers

void RaceDataCenter::UpdateCoin(engine::Component* requester, std::string fieldName) {
  UpdateValue(requester, fieldName, Value(coin));
}

void RaceDataCenter::UpdateBoardDetails(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(current_board->ToDetails()));
}

void RaceDataCenter::updateBoardSpeedUpgradeStats(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(current_board->ToBoardSpeedUpgradeStats()));
}

void RaceDataCenter::updateBoardAccUpgradeStats(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(current_board->ToBoardAccUpgradeStats()));
}

void RaceDataCenter::updateBoardHandleUpgradeStats(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(current_board->ToBoardHandleUpgradeStats()));
}

void RaceDataCenter::updateBoardPrefab(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value(current_board->board_prefab));
}

void RaceDataCenter::updateCharactorPrefab(engine::Component* requester, std::string fieldName) {
  if (!current_charactor) return;
  UpdateValue(requester, fieldName, Value(current_charactor->charactor_prefab));
}

void RaceDataCenter::updateBoardsList(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(_boards_data));
}

void RaceDataCenter::updateCharactorList(engine::Component* requester, std::string fieldName) {
  if (!current_charactor) return;
  UpdateValue(requester, fieldName, Value::FromRecord(_charactors_data));
}

void RaceDataCenter::updatePlayerData(engine::Component* requester, std::string fieldName) {
  if (!current_board) return;
  UpdateValue(requester, fieldName, Value::FromRecord(NewPlayerData(isPause || !IsRaceRunning())));
}

void RaceDataCenter::updateBonusCoin(engine::Component* requester, std::string fieldName) {
  UpdateValue(requester, fieldName, Value::FromRecord(std::make_shared<you_earned_controller::Data>(bonus_coin)));
  // The bonus is handed out once: the end-of-race screen now holds it.
  bonus_coin = 0;
  OnBonusCoinChanged();
}

void RaceDataCenter::updateSettings(engine::Component* requester, std::string fieldName) {
  UpdateValue(requester, fieldName,
              Value::FromRecord(std::make_shared<settings_ui_controller::Data>(isMusic, isSound, isHaptic)));
}

void RaceDataCenter::updateLevel(engine::Component* requester, std::string fieldName) {
  UpdateValue(requester, fieldName, Value::FromRecord(std::make_shared<LevelManager::Data>(current_lvl)));
}

void RaceDataCenter::updateNitroData(engine::Component* requester, std::string fieldName) {
  UpdateValue(requester, fieldName,
              Value::FromRecord(std::make_shared<nitro_controller::Data>(nitro_count, current_lvl)));
}

void RaceDataCenter::updateLeaderBoard(engine::Component* requester, std::string fieldName) {
  auto data = std::make_shared<RankingBoardController::Data>();
  if (const RaceRankManager* ranking = rankManager.get()) {
    for (const auto& ref : ranking->racers) {
      const Racer* racer = ref.get();
      if (!racer) continue;  // destroyed and not yet unregistered
      auto row = std::make_shared<leaderboard_item_controller::ItemData>();
      row->rank = racer->GetRank();
      row->name = racer->GetName();
      row->isClaimed = false;
      row->isPlayer = row->name == kPlayerName;
      row->bonus = kRowBonus;
      Log::Info(fmt::format("Converting racer: {}, rank: {}, isPlayer: {}", row->name, row->rank,
                            row->isPlayer ? "True" : "False"));
      data->ranks.push_back(std::move(row));
    }
  } else {
    Log::Warning("[RaceDataCenter] updateLeaderBoard: no rank manager is set, so the result has no rows.");
  }
  if (current_new_index >= 0 && static_cast<size_t>(current_new_index) < charactors.size())
    data->current_need_to_unlock_charactor = charactors[static_cast<size_t>(current_new_index)];
  data->current_need_to_unlock_charactor_index = current_new_index;
  UpdateValue(requester, fieldName, Value::FromRecord(std::move(data)));
}

}  // namespace skate
