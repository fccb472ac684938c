// The race data center's providers: what each writes into its requester before the load, between
// the load and the start-up routine, and afterwards, with their log lines; the field writer's
// conversions and refusals; the bonus hand-out and the result rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/wired_event.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/presentation/you_earned_controller.h"
#include "game/race/level_manager.h"
#include "game/race/ranking_board_controller.h"
#include "tests/game/race/race_data_center_fixture.h"
#include "tests/support/named_members.h"

namespace skate::provider_test {

// Stand-ins for the garage screens that ask for plain values and board records.
class ProbeScreen : public engine::Behaviour {
  SKATE_TYPE(ProbeScreen, engine::Behaviour)
 public:
  // Starts at -1, which no provider hands out here, so reading 120 later proves that a write took
  // place.
  int coin = -1;
  std::shared_ptr<BoardDetails> stats;
  std::shared_ptr<BoardUpgradeStats> statsData;
  engine::Ref<engine::Template> board_prefab;
  engine::Ref<engine::Template> charactor_prefab;
  static void Bind(engine::TypeBuilder<ProbeScreen>& t) {
    t.Field("coin", &ProbeScreen::coin);
    t.Field("stats", &ProbeScreen::stats);
    t.Field("statsData", &ProbeScreen::statsData);
    t.Field("board_prefab", &ProbeScreen::board_prefab);
    t.Field("charactor_prefab", &ProbeScreen::charactor_prefab);
  }
};

class BoardListScreen : public engine::Behaviour {
  SKATE_TYPE(BoardListScreen, engine::Behaviour)
 public:
  // Held as a shared pointer so that a test can compare it with the record the data center pushes,
  // and not just compare their contents.
  std::shared_ptr<BoardsData> _data;
  static void Bind(engine::TypeBuilder<BoardListScreen>& t) { t.Field("_data", &BoardListScreen::_data); }
};

class CharactorListScreen : public engine::Behaviour {
  SKATE_TYPE(CharactorListScreen, engine::Behaviour)
 public:
  std::shared_ptr<CharactorRecyclableScroller::Data> _data;
  static void Bind(engine::TypeBuilder<CharactorListScreen>& t) { t.Field("_data", &CharactorListScreen::_data); }
};

// Members of every kind and access for the field writer.
class ProbeBase : public engine::Behaviour {
  SKATE_TYPE(ProbeBase, engine::Behaviour)
 public:
  static void Bind(engine::TypeBuilder<ProbeBase>& t) {
    // Registered as private on the base type. A write requested through a ValueProbe does not find
    // this field, while the protected one below is found and written.
    t.Field("hidden", &ProbeBase::hidden).Private();
    t.Field("shared", &ProbeBase::shared).Protected();
  }
  int hidden = 0;
  int shared = 0;
};

class ValueProbe : public ProbeBase {
  SKATE_TYPE(ValueProbe, ProbeBase)
 public:
  float asFloat = 0;
  std::string asText;
  // An enum target: the writer turns an Int32 into a float or a string, but not into this type, so
  // the field has to keep Void.
  engine::ListenerMode asMode = engine::ListenerMode::Void;
  std::shared_ptr<BoardUpgradeStats> asUpgrade;
  float Volume() const { return volume; }
  void SetVolume(float v) { volume = v; }
  // Has a getter and no setter. The writer then reports the property as not found, in the same
  // words as for an unknown name.
  int ReadOnlyCount() const { return 7; }
  float volume = 1;
  static void Bind(engine::TypeBuilder<ValueProbe>& t) {
    t.Field("asFloat", &ValueProbe::asFloat);
    t.Field("asText", &ValueProbe::asText);
    t.Field("asMode", &ValueProbe::asMode);
    t.Field("asUpgrade", &ValueProbe::asUpgrade);
    // Registered with both accessors, so a write to "Volume" goes through SetVolume and ends up in
    // volume, and the log line says Property in place of Field.
    t.Property("Volume", &ValueProbe::Volume, &ValueProbe::SetVolume);
    t.Property("ReadOnlyCount", &ValueProbe::ReadOnlyCount);
  }
};

SKATE_REGISTER_TYPE(ProbeScreen)
SKATE_REGISTER_TYPE(BoardListScreen)
SKATE_REGISTER_TYPE(CharactorListScreen)
SKATE_REGISTER_TYPE(ProbeBase)
SKATE_REGISTER_TYPE(ValueProbe)

namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;

class RaceDataCenterProvidersTest : public testing::RaceDataCenterTest {
 protected:
  // Boards and characters are added before Center creates the data center. Street and Kai come
  // first and are the only ones with a template, because the prefab providers are expected to hand
  // out those of the entries at index 0.
  void SetUp() override {
    RaceDataCenterTest::SetUp();
    AddBoard("Street").board_prefab = &world().CreateTemplate("Board_Street");
    AddBoard("Neon");
    AddCharactor("Kai").charactor_prefab = &world().CreateTemplate("Character_Kai");
    // The 2 is the clear count, which the first test reads back from the character list as
    // charactors[1].clear_count.
    AddCharactor("Mia", 2);
    dc = &Center([](RaceDataCenter& dc) { dc.coin = 120; });
  }

  // Asks the provider by name, as the node adapters and editor-wired events reach it.
  void Ask(const char* provider, engine::Component* requester, const std::string& field) {
    // Looking the method up by its string name means that a renamed or unregistered provider fails
    // the test, which a direct C++ call would not show.
    const engine::MethodInfo* m = dc->type()->FindMethod(provider);
    // A fatal assertion leaves only this helper, not the calling test, so the test goes on and its
    // own checks fail as well. The provider name in the message tells which lookup went wrong.
    ASSERT_NE(m, nullptr) << provider;
    // The requester is passed on even when it is null, because the refusal of a null component is
    // one of the cases under test.
    m->Invoke(dc, {engine::Value(requester), engine::Value(field)});
  }

  // Gives each requester a scene object of its own and returns the new component by reference, so
  // that a test can read its fields directly after asking.
  template <class T>
  T& Screen(const char* name) {
    return *Make(name).AddComponent<T>();
  }

  RaceDataCenter* dc = nullptr;
};

// Asks all fifteen providers in three phases: before any frame, after one frame and after two. The
// requesters live through all phases, so what one phase writes is still there in the next, and the
// log is what shows that a given call wrote something.
TEST_F(RaceDataCenterProvidersTest, EachProviderWritesItsValueOnceThereIsOneAndSaysSo) {
  auto& probe = Screen<ProbeScreen>("Probe");
  auto& boardList = Screen<BoardListScreen>("BoardList");
  auto& charactorList = Screen<CharactorListScreen>("CharactorList");
  auto& player = Screen<player_data_controller>("Player");
  auto& earned = Screen<you_earned_controller>("YouEarned");
  auto& settings = Screen<settings_ui_controller>("Settings");
  auto& level = Screen<LevelManager>("Levels");
  auto& nitro = Screen<nitro_controller>("Nitro");
  auto& ranking = Screen<RankingBoardController>("Ranking");

  // The values 0, 1 and 2 are used as indexes into Row::lines, so their order must match the order
  // of the three lists in each row.
  enum Phase { BeforeLoad, AfterLoad, Started };
  struct Row {
    const char* provider;
    engine::Component* requester;
    const char* field;
    Lines lines[3];  // the information lines in each phase; none when nothing is written
  };
  // Builds the writer's success line. wrote("ProbeScreen", "coin", "120") gives "✅ [ProbeScreen]
  // Field 'coin' updated to: 120". For records the value is the type name, for templates the
  // object name followed by "(Template)".
  auto wrote = [](const char* type, const char* field, const std::string& value) {
    return "✅ [" + std::string(type) + "] Field '" + field + "' updated to: " + value;
  };
  // An empty list demands that no information line at all is logged, which is how a provider with
  // nothing to give yet is recognised.
  const Lines none;
  const Lines coin = {wrote("ProbeScreen", "coin", "120")};
  const Lines details = {wrote("ProbeScreen", "stats", "BoardDetails")};
  const Lines track = {wrote("ProbeScreen", "statsData", "BoardUpgradeStats")};
  const Lines playerData = {wrote("player_data_controller", "_data", "player_data_controller::Data")};
  // This provider logs twice: first the write of the record, then the change of the bonus, which
  // is announced as 0 because the hand-out empties it.
  const Lines bonus = {wrote("you_earned_controller", "_data", "you_earned_controller::Data"),
                       "💰 Bonus Coin thay đổi: 0"};
  const Lines settingsData = {wrote("settings_ui_controller", "_data", "settings_ui_controller::Data")};
  const Lines levelData = {wrote("LevelManager", "_data", "LevelManager::Data")};
  const Lines nitroData = {wrote("nitro_controller", "_data", "nitro_controller::Data")};
  const Lines rankingData = {wrote("RankingBoardController", "_data", "RankingBoardController::Data")};
  // Providers of the center's own values expect the same lines in all phases. Those that depend on
  // a loaded board or character begin with none. The three upgrade providers write to the same
  // statsData field, so only the separate log check per row tells their calls apart.
  const Row rows[] = {
      {"UpdateCoin", &probe, "coin", {coin, coin, coin}},
      {"UpdateBoardDetails", &probe, "stats", {none, details, details}},
      {"updateBoardSpeedUpgradeStats", &probe, "statsData", {none, track, track}},
      {"updateBoardAccUpgradeStats", &probe, "statsData", {none, track, track}},
      {"updateBoardHandleUpgradeStats", &probe, "statsData", {none, track, track}},
      {"updateBoardPrefab", &probe, "board_prefab",
       {none, {wrote("ProbeScreen", "board_prefab", "Board_Street (Template)")},
        {wrote("ProbeScreen", "board_prefab", "Board_Street (Template)")}}},
      {"updateCharactorPrefab", &probe, "charactor_prefab",
       {none, {wrote("ProbeScreen", "charactor_prefab", "Character_Kai (Template)")},
        {wrote("ProbeScreen", "charactor_prefab", "Character_Kai (Template)")}}},
      // Until the start-up routine has built the rows, the list records are empty.
      {"updateBoardsList", &boardList, "_data",
       {none, {wrote("BoardListScreen", "_data", "")}, {wrote("BoardListScreen", "_data", "BoardsData")}}},
      {"updateCharactorList", &charactorList, "_data",
       {none, {wrote("CharactorListScreen", "_data", "")},
        {wrote("CharactorListScreen", "_data", "CharactorRecyclableScroller::Data")}}},
      {"updatePlayerData", &player, "_data", {none, playerData, playerData}},
      {"updateBonusCoin", &earned, "_data", {bonus, bonus, bonus}},
      {"updateSettings", &settings, "_data", {settingsData, settingsData, settingsData}},
      {"updateLevel", &level, "_data", {levelData, levelData, levelData}},
      {"updateNitroData", &nitro, "_data", {nitroData, nitroData, nitroData}},
      {"updateLeaderBoard", &ranking, "_data", {rankingData, rankingData, rankingData}},
  };

  auto askAll = [&](Phase phase) {
    for (const Row& row : rows) {
      // Cleared before each request, so the comparison sees the lines of one provider only and not
      // those of the row before it or of the frames in between.
      log.Clear();
      Ask(row.provider, row.requester, row.field);
      EXPECT_EQ(log.Texts(LogLevel::Info), row.lines[phase]) << row.provider << " in phase " << phase;
    }
  };

  // Screens enabled before the data center's first frame get the component's own values.
  askAll(BeforeLoad);
  EXPECT_EQ(probe.coin, 120);
  // The provider was asked but had no board details yet, so it left the field alone, in line with
  // the none entry for this phase.
  EXPECT_EQ(probe.stats, nullptr);
  EXPECT_EQ(player.GetData().get(), player._default.get()) << "the default record stays";
  // GetData returns a more general type, so each record is cast back to the controller's own Data
  // before its fields are read.
  EXPECT_EQ(std::dynamic_pointer_cast<LevelManager::Data>(level.GetData())->cur_lvl, 0);
  auto s = std::dynamic_pointer_cast<settings_ui_controller::Data>(settings.GetData());
  EXPECT_TRUE(s->isMusic && s->isSound && s->isHaptic);
  EXPECT_EQ(std::dynamic_pointer_cast<nitro_controller::Data>(nitro.GetData())->nitro_count, 0);

  // One frame is enough for the load but not for the start-up routine. Running two here would skip
  // the middle phase, in which the list records are still null.
  Frames(1);
  askAll(AfterLoad);
  EXPECT_EQ(probe.stats->board_name, "Street");
  // In this phase the provider does write, but what it writes is a null record. That is why the
  // expected log line ends with an empty value.
  EXPECT_EQ(boardList._data, nullptr);
  auto p = std::dynamic_pointer_cast<player_data_controller::Data>(player.GetData());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->base_speed, 80.0f);
  EXPECT_EQ(p->acc, 16.0f);
  EXPECT_EQ(p->handle, 6.0f);
  // The player record carries the very templates of the first character and the first board, so
  // the pointers are compared and not the names.
  EXPECT_EQ(p->player_prefab.get(), dc->charactors[0]->charactor_prefab.get());
  EXPECT_EQ(p->board_prefab.get(), dc->boards[0]->board_prefab.get());
  EXPECT_TRUE(p->is_pause) << "no race is running";

  std::shared_ptr<BoardsData> pushed;
  // Subscribed after the load and before the frame that runs the start-up routine, so that the
  // record pushed there is caught. With a later subscription pushed would stay null.
  dc->onBoardsListChanged.Subscribe([&](std::shared_ptr<BoardsData> d, bool) { pushed = d; });
  Frames(1);
  askAll(Started);
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(boardList._data, pushed) << "the pushed record itself is handed out";
  EXPECT_EQ(boardList._data->boards.size(), 2u);
  EXPECT_EQ(charactorList._data->charactors.size(), 2u);
  EXPECT_EQ(charactorList._data->charactors[1].clear_count, 2);
}

TEST_F(RaceDataCenterProvidersTest, TheFieldWriterConvertsBasicValuesAndRefusesWhatDoesNotFit) {
  // Both start-up frames run first, so that each case below logs nothing but the writer's own
  // line. The coin is set afterwards to a value that differs from the fixture's 120.
  Frames(2);
  dc->coin = 250;
  auto& probe = Screen<ValueProbe>("Probe");
  struct Case {
    const char* provider;
    engine::Component* requester;
    const char* field;
    // Picks the level at which the single expected line is looked up: Info for a write, Warning
    // for a refusal, Error for a conversion that failed.
    LogLevel level;
    std::string line;
  };
  // The first four rows write 250 as a float, as text, to an inherited protected field and through
  // a property. The others are refused: an enum, a record of another type, a private base field, a
  // property without a setter, a name that differs only in its first letter's case, and a null
  // component.
  const Case cases[] = {
      {"UpdateCoin", &probe, "asFloat", LogLevel::Info, "✅ [ValueProbe] Field 'asFloat' updated to: 250"},
      {"UpdateCoin", &probe, "asText", LogLevel::Info, "✅ [ValueProbe] Field 'asText' updated to: 250"},
      {"UpdateCoin", &probe, "shared", LogLevel::Info, "✅ [ValueProbe] Field 'shared' updated to: 250"},
      {"UpdateCoin", &probe, "Volume", LogLevel::Info, "✅ [ValueProbe] Property 'Volume' updated to: 250"},
      {"UpdateCoin", &probe, "asMode", LogLevel::Error,
       "❌ Failed to set field 'asMode' on ValueProbe: Invalid cast from 'Int32' to 'ListenerMode'."},
      {"UpdateBoardDetails", &probe, "asUpgrade", LogLevel::Warning,
       "⚠️ Cannot assign value of type BoardDetails to field BoardUpgradeStats"},
      {"UpdateCoin", &probe, "hidden", LogLevel::Warning,
       "⚠️ [ValueProbe] Không tìm thấy field hoặc property 'hidden'"},
      {"UpdateCoin", &probe, "ReadOnlyCount", LogLevel::Warning,
       "⚠️ [ValueProbe] Không tìm thấy field hoặc property 'ReadOnlyCount'"},
      {"UpdateCoin", &probe, "AsFloat", LogLevel::Warning,
       "⚠️ [ValueProbe] Không tìm thấy field hoặc property 'AsFloat'"},
      {"UpdateCoin", nullptr, "coin", LogLevel::Warning, "⚠️ UpdateValue: Component null"},
  };
  for (const Case& c : cases) {
    log.Clear();
    Ask(c.provider, c.requester, c.field);
    EXPECT_EQ(log.Texts(c.level), Lines{c.line}) << c.field;
    // Counts the entries of all levels, so a refused write may not also log a success, and a
    // conversion may not add a warning.
    EXPECT_EQ(log.entries().size(), 1u) << c.field;
  }
  EXPECT_EQ(probe.asFloat, 250.0f);
  EXPECT_EQ(probe.asText, "250");
  EXPECT_EQ(probe.shared, 250);
  // The member began at 1, so 250 shows that the property's setter was called.
  EXPECT_EQ(probe.volume, 250.0f);
  EXPECT_EQ(probe.asMode, engine::ListenerMode::Void) << "a failed write leaves the field";
  EXPECT_EQ(probe.asUpgrade, nullptr);
  EXPECT_EQ(probe.hidden, 0);
}

TEST_F(RaceDataCenterProvidersTest, TheBonusIsHandedOutOnceAndAnnouncedAsZero) {
  Frames(2);
  // Set directly on the field, so no event is fired by this line. The two announcements checked
  // below come from the two requests.
  dc->bonus_coin = 3;
  auto& earned = Screen<you_earned_controller>("YouEarned");
  trace.Clear();
  Ask("updateBonusCoin", &earned, "_data");
  EXPECT_EQ(std::dynamic_pointer_cast<you_earned_controller::Data>(earned.GetData())->bonus_coin, 3);
  // The second request still writes a record and still announces, but the first one has taken the
  // 3, so this record holds 0.
  Ask("updateBonusCoin", &earned, "_data");
  EXPECT_EQ(std::dynamic_pointer_cast<you_earned_controller::Data>(earned.GetData())->bonus_coin, 0);
  // Neither line shows the 3: the event carries what is left in the data center after the
  // hand-out, not the amount handed out.
  EXPECT_EQ(trace.lines(), (Lines{"onBonusCoinChanged(0)", "onBonusCoinChanged(0)"}));
  EXPECT_EQ(dc->bonus_coin, 0);
}

TEST_F(RaceDataCenterProvidersTest, TheResultRowsFollowTheRankListAndSkipDestroyedRacers) {
  Frames(2);
  auto& ranking = Screen<RankingBoardController>("Ranking");
  // Reads the record anew on each call, because every request to the provider can put a different
  // one into the ranking controller.
  auto result = [&] { return std::dynamic_pointer_cast<RankingBoardController::Data>(ranking.GetData()); };

  log.Clear();
  Ask("updateLeaderBoard", &ranking, "_data");
  // Without a rank manager the provider still writes a record. It has no rows, and a warning gives
  // the reason.
  EXPECT_TRUE(result()->ranks.empty());
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            Lines{"[RaceDataCenter] updateLeaderBoard: no rank manager is set, so the result has no rows."});

  // Created here but not given to the data center until the racers are in place and one of them
  // has been destroyed.
  auto& manager = *Make("Race").AddComponent<RaceRankManager>();
  auto racer = [&](const char* name, int rank) {
    Racer* r = Make(std::string(name) + "_Racer").AddComponent<Racer>();
    // Name and rank are set through the reflected fields, not by direct member access.
    r->type()->FindField("name")->set(r, engine::Value(name));
    r->type()->FindField("rank")->set(r, engine::Value(rank));
    manager.racers.push_back(r);
    return r;
  };
  racer("AI_2", 1);
  Racer* gone = racer("AI_5", 2);
  racer("Player", 3);
  // Destroyed at once and not at the end of a frame, while its entry remains in manager.racers.
  // The provider therefore meets a list of three with a dead racer in the middle.
  world().DestroyImmediate(gone);
  dc->rankManager = &manager;

  log.Clear();
  Ask("updateLeaderBoard", &ranking, "_data");
  auto data = result();
  // Three racers less the destroyed one leaves two rows. The assertion is fatal because the lines
  // below index into the list.
  ASSERT_EQ(data->ranks.size(), 2u);
  EXPECT_EQ(data->ranks[0]->name, "AI_2");
  EXPECT_FALSE(data->ranks[0]->isPlayer);
  // The player moves up to index 1 but keeps rank 3: ranks are copied from the racers and not
  // renumbered when a row is skipped.
  EXPECT_EQ(data->ranks[1]->rank, 3);
  EXPECT_TRUE(data->ranks[1]->isPlayer);
  EXPECT_EQ(data->ranks[1]->bonus, 5);
  EXPECT_FALSE(data->ranks[1]->isClaimed);
  // Kai at index 0 was added without a clear count and Mia at index 1 with 2, so Mia is the next
  // character to unlock. Record and index must name the same entry.
  EXPECT_EQ(data->current_need_to_unlock_charactor.get(), dc->charactors[1].get());
  EXPECT_EQ(data->current_need_to_unlock_charactor_index, 1);
  // One line per row in list order, then the writer's line. AI_5 must not appear, which shows that
  // it is skipped before it is converted.
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (Lines{"Converting racer: AI_2, rank: 1, isPlayer: False", "Converting racer: Player, rank: 3, isPlayer: True",
                   "✅ [RankingBoardController] Field '_data' updated to: RankingBoardController::Data"}));
}

// The providers and pushes the node adapters and the scene reach by name.
TEST(RaceDataCenterMembers, AreReachableByName) {
  using testing::MemberKind;
  // Each row gives the type, the kind of member, its name and the parameter types as text, with an
  // empty string where there is nothing to compare. A renamed member or a changed parameter breaks
  // its row here.
  const testing::NamedMember members[] = {
      {"RaceDataCenter", MemberKind::Method, "UpdateCoin", "Component, String"},
      {"RaceDataCenter", MemberKind::Method, "UpdateBoardDetails", "Component, String"},
      {"RaceDataCenter", MemberKind::Method, "updateBoardsList", "Component, String"},
      {"RaceDataCenter", MemberKind::Method, "updatePlayerData", "Component, String"},
      {"RaceDataCenter", MemberKind::Method, "updateLeaderBoard", "Component, String"},
      {"RaceDataCenter", MemberKind::Method, "finishGame", ""},
      {"RaceDataCenter", MemberKind::Method, "GetDaysPlayed", ""},
      {"RaceDataCenter", MemberKind::Event, "onCoinChanged", "Int32"},
      {"RaceDataCenter", MemberKind::Event, "onPlayerDataChanged", "Data, Boolean"},
      {"RaceDataCenter", MemberKind::Event, "onBoardsListChanged", "BoardsData, Boolean"},
      {"RaceDataCenter", MemberKind::Event, "onDaysPlayedChanged", "Int32"},
      {"RaceDataCenter", MemberKind::Field, "onGameFinish", ""},
      {"RaceDataCenter", MemberKind::Field, "onCharactorsListChanged", ""},
      {"RaceDataCenter", MemberKind::Field, "boards", ""},
      {"RaceDataCenter", MemberKind::Field, "charactors", ""},
      {"MaxInstances", MemberKind::Method, "UpdateInterCappingByDay", "Int32"},
      {"AudioManager", MemberKind::Method, "SetSFXEnabled", "Boolean"},
      {"VibrateController", MemberKind::Field, "enableVibration", ""},
  };
  for (const auto& m : members) testing::ExpectReachableByName(m);
}

}  // namespace
}  // namespace skate::provider_test
