/*
 * Turns the events a race data center raises into lines of text, and builds the objects the tests
 * drive. Center adds the component to an inactive object, hooks the trace to it, lets the test
 * adjust it and only then activates it, so whatever activation raises is already recorded. Each
 * hooked event boxes its arguments, renders them through Text and appends one line to a shared
 * list, which Of filters by event. Started and Restart empty that list, so a test that checks
 * start-up events calls Center and runs the frames itself.
 */
#include "tests/game/race/race_data_center_fixture.h"

#include <fmt/format.h>

#include "engine/reflect/value_traits.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/race/level_manager.h"

namespace skate::testing {
namespace {

std::string Flag(bool b) { return b ? "True" : "False"; }

}  // namespace

// Tries the known record types in turn; a record of another type falls through to ToString, as a
// plain value does.
std::string RaceDataCenterTrace::Text(const engine::Value& v) {
  if (v.isNone()) return "none";
  if (v.kind() == engine::TypeKind::Record) {
    const engine::Record* r = v.asRecord().get();
    if (auto* p = dynamic_cast<const player_data_controller::Data*>(r)) return "player(pause=" + Flag(p->is_pause) + ")";
    if (auto* l = dynamic_cast<const LevelManager::Data*>(r)) return fmt::format("level({})", l->cur_lvl);
    if (auto* n = dynamic_cast<const nitro_controller::Data*>(r))
      return fmt::format("nitro({}, {})", n->nitro_count, n->current_level);
    if (auto* s = dynamic_cast<const settings_ui_controller::Data*>(r))
      return "settings(" + Flag(s->isMusic) + ", " + Flag(s->isSound) + ", " + Flag(s->isHaptic) + ")";
  }
  return v.ToString();
}

template <class Event>
void RaceDataCenterTrace::Watch(Event& event, std::string name) {
  // The closure keeps a raw pointer to the trace, so the trace must stay at its address while the
  // event can still fire. The comma fold runs left to right, so arguments keep their order: a
  // level record with index 2 and then true give "onLevelChanged(level(2), True)".
  auto record = [this, name](auto... args) {
    std::string line = name + "(";
    bool first = true;
    ((line += (first ? "" : ", ") + Text(engine::Box(args)), first = false), ...);
    lines_.push_back(line + ")");
  };
  // Events come in two kinds with different registration calls; the choice is made at compile time
  // from what the event type offers.
  if constexpr (requires { event.Subscribe(typename Event::Handler(record)); })
    event.Subscribe(typename Event::Handler(record));
  else
    event.AddListener(typename Event::Listener(record));
}

void RaceDataCenterTrace::WatchAll(RaceDataCenter& dc) {
// The member's name serves both to reach the event and as its text in the trace. An event left out
// of the list below leaves no line.
#define SKATE_WATCH(e) Watch(dc.e, #e)
  SKATE_WATCH(onStartLoad);
  SKATE_WATCH(onLoaded);
  SKATE_WATCH(onCoinChanged);
  SKATE_WATCH(onBonusCoinChanged);
  SKATE_WATCH(onBoardDetailsChanged);
  SKATE_WATCH(onBoardSpeedUpgradeChanged);
  SKATE_WATCH(onBoardAccUpgradeChanged);
  SKATE_WATCH(onBoardHandleUpgradeChanged);
  SKATE_WATCH(onBoardPrefabChanged);
  SKATE_WATCH(onBoardsListChanged);
  SKATE_WATCH(onPlayerDataChanged);
  SKATE_WATCH(onDaysPlayedChanged);
  SKATE_WATCH(onBoardDataChanged);
  SKATE_WATCH(onBoardDataUpdate);
  SKATE_WATCH(onCurrentBoardUpdateDone);
  SKATE_WATCH(onCharactorPrefabChanged);
  SKATE_WATCH(onCharactorsListChanged);
  SKATE_WATCH(onToggleMusicChanged);
  SKATE_WATCH(onToggleSoundChanged);
  SKATE_WATCH(onToggleHapticChanged);
  SKATE_WATCH(onSettingsChanged);
  SKATE_WATCH(onLevelChanged);
  SKATE_WATCH(onNitroDataChanged);
  SKATE_WATCH(onAnalytics_FirstOpen);
  SKATE_WATCH(onAnalytics_FirstOpenLoading);
  SKATE_WATCH(onAnalytics_SessionStart);
  SKATE_WATCH(onAnalytics_LevelStart);
  SKATE_WATCH(onAnalytics_LevelProgress);
  SKATE_WATCH(onAnalytics_LevelWin);
  SKATE_WATCH(onAnalytics_GoldEarn);
  SKATE_WATCH(onAnalytics_GoldSpend);
  SKATE_WATCH(onNotify_CanUpgrade);
  SKATE_WATCH(onNotify_NotEnoughMoney);
  SKATE_WATCH(_event_not_enough_money);
  SKATE_WATCH(onNotify_NewBoardUnlocked);
  SKATE_WATCH(onNotify_CharactorClearDone);
  SKATE_WATCH(onNotify_CharactorUnlocked);
  SKATE_WATCH(onBuyToUnlockCharactorTrigger);
  SKATE_WATCH(onAdsToUnlockCharactorTrigger);
  SKATE_WATCH(onAdsToAddClear);
  SKATE_WATCH(_onAdsToAddClearDone);
  SKATE_WATCH(onShowUnlockedBooster);
  SKATE_WATCH(onUnlockDailyMission);
  SKATE_WATCH(onGameStart);
  SKATE_WATCH(onGameFinish);
  SKATE_WATCH(onGamePause);
  SKATE_WATCH(onGameUnPause);
  SKATE_WATCH(onUseNitro);
  SKATE_WATCH(onNitroCountZero);
  SKATE_WATCH(onWatchAdsToGetNitroDone);
  SKATE_WATCH(needToHideNitroWatchAds);
#undef SKATE_WATCH
}

std::vector<std::string> RaceDataCenterTrace::Of(const std::string& event) const {
  std::vector<std::string> out;
  // The opening bracket is part of the prefix, so asking for onAnalytics_FirstOpen does not also
  // return the lines of onAnalytics_FirstOpenLoading.
  for (const std::string& line : lines_)
    if (line.rfind(event + "(", 0) == 0) out.push_back(line);
  return out;
}

void RaceDataCenterTest::SetUp() {
  WorldTest::SetUp();
  engine::Clock::SetFixed(kStartTime);
}

Board& RaceDataCenterTest::AddBoard(const std::string& name, int steps, int price) {
  auto b = std::make_unique<Board>();
  b->setName(name);
  b->name = name;
  b->board_max_lvl = 3;
  b->board_cur_speed = 80;
  b->board_cur_acc = 16;
  b->board_cur_handle = 6;
  b->board_upgrade_speed_value = 2;
  b->board_upgrade_acc_value = 1;
  b->board_upgrade_handle_value = 1;
  b->speed_max = b->acc_max = b->handle_max = steps;
  b->speed_upgrade_price = b->acc_upgrade_price = b->handle_upgrade_price = price;
  // The board lives on the heap, so the returned reference and the pointers handed to a data
  // center stay valid when the vector grows.
  boards.push_back(std::move(b));
  return *boards.back();
}

Charactor& RaceDataCenterTest::AddCharactor(const std::string& name, int clears) {
  auto c = std::make_unique<Charactor>();
  c->setName(name);
  c->price = 300;
  c->clear_count = c->max_clear_count = clears;
  charactors.push_back(std::move(c));
  return *charactors.back();
}

RaceDataCenter& RaceDataCenterTest::Center(const std::function<void(RaceDataCenter&)>& setUp) {
  engine::SceneObject& o = Make("RaceDataCenter");
  o.SetActive(false);
  RaceDataCenter* dc = o.AddComponent<RaceDataCenter>();
  for (auto& b : boards) dc->boards.push_back(b.get());
  for (auto& c : charactors) dc->charactors.push_back(c.get());
  trace.Clear();
  trace.WatchAll(*dc);
  if (setUp) setUp(*dc);
  o.SetActive(true);
  return *dc;
}

RaceDataCenter& RaceDataCenterTest::Started(const std::function<void(RaceDataCenter&)>& setUp) {
  RaceDataCenter& dc = Center(setUp);
  Frames(2);
  trace.Clear();
  log.Clear();
  return dc;
}

void RaceDataCenterTest::Restart() {
  // The old world must be gone before the new one is built; a plain assignment would construct the
  // new world first. The log and the trace are emptied last, which also drops what the teardown
  // produced.
  world_.reset();
  world_ = std::make_unique<engine::World>();
  log.Clear();
  trace.Clear();
}

}  // namespace skate::testing
