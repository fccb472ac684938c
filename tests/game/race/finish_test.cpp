// The finish: what the finish line does for each kind of entrant, the once-only roll-out of a
// racer's finish, and the rank it reports.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/log/log.h"
#include "game/race/level_finish_trigger.h"
#include "tests/game/race/race_field_fixture.h"
#include "tests/support/callback_recorder.h"

namespace skate::testing {
namespace {

using engine::LogLevel;

// The finish's observable trail on a racer.
struct FinishTrail {
  std::vector<std::string> events;  // in order: "start", "high N", "low N"
  std::vector<float> rolls;         // coasting speeds forced on the mover

  void Watch(RacerRig& r) {
    r.finish->onPlayerStartFinish.AddListener([this] { events.push_back("start"); });
    r.finish->onPlayerStartFinishHighRank += [this](int v) { events.push_back("high " + std::to_string(v)); };
    r.finish->onPlayerStartFinishLowRank += [this](int v) { events.push_back("low " + std::to_string(v)); };
    r.mover->onSpeedRatioWithMaxChanged += [this](float v) { rolls.push_back(v); };  // paused: only the roll
  }
};

class FinishLineTest : public RaceFieldTest {
 protected:
  void SetUp() override {
    RaceFieldTest::SetUp();
    line = &Add<LevelFinishTrigger>("FinishLine");
    line->onLevelFinish += [this] { ++levelFinishes; };
    AddRacer("Player", RacerKind::Player, 0.97f);
    AddRacer("AI 1", RacerKind::PacedComputer, 0.96f);
    Seconds(0.2f);  // a ranking pass: the player 1st, the computer 2nd
    for (RacerRig& r : rigs) trails.emplace_back().Watch(r);
  }
  RacerRig& Player() { return rigs[0]; }
  RacerRig& Computer() { return rigs[1]; }

  LevelFinishTrigger* line = nullptr;
  int levelFinishes = 0;
  std::deque<FinishTrail> trails;  // stays in place: the listeners hold its elements
};

// Entrants of the finish line, in turn: each row says what the line raised and started. A racer's
// own children (its rank holder, a collider below it) and unrelated objects are not racers.
TEST_F(FinishLineTest, EachEntrantIsFinishedOnceAndOnlyThePlayerRaisesTheLevelFinish) {
  engine::SceneObject& coin = Make("Coin");
  struct Case {
    const char* what;
    engine::SceneObject* entrant;
    int levelFinishes;       // in total so far
    int playerRolls;         // in total so far
    int computerRolls;
    bool computerSteering;   // the computer racer's lane avoidance still on
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"nothing", nullptr, 0, 0, 0, true, {}},
      {"coin", &coin, 0, 0, 0, true, {"[FinishLine] Gọi sự kiện onLevelFinish!"}},
      {"computer's child", Computer().racer->sceneObject().parent()->FindChild("Racer"), 0, 0, 0, true,
       {"[FinishLine] Gọi sự kiện onLevelFinish!"}},
      {"player's child", Player().root->FindChild("Racer"), 0, 0, 0, true, {"[FinishLine] Gọi sự kiện onLevelFinish!"}},
      {"computer", Computer().root, 0, 0, 1, false,
       {"[FinishLine] SimpleAIAvoid của AI 1 đã bị tắt.", "[AI 1] Dừng di chuyển nhân vật hoàn thành.",
        "[FinishLine] Gọi StartFinish() trên AI 1", "[FinishLine] Gọi sự kiện onLevelFinish!"}},
      {"player", Player().root, 1, 1, 1, false,
       {"[Player] Dừng di chuyển nhân vật hoàn thành.", "[FinishLine] Gọi StartFinish() trên Player",
        "[FinishLine] Gọi sự kiện onLevelFinish!"}},
      {"player again", Player().root, 2, 1, 1, false,
       {"[FinishLine] Gọi StartFinish() trên Player", "[FinishLine] Gọi sự kiện onLevelFinish!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    line->FinishTrigger(c.entrant);
    EXPECT_EQ(levelFinishes, c.levelFinishes);
    EXPECT_EQ(trails[0].rolls.size(), static_cast<size_t>(c.playerRolls));
    EXPECT_EQ(trails[1].rolls.size(), static_cast<size_t>(c.computerRolls));
    EXPECT_EQ(Computer().avoid->enabled(), c.computerSteering);
    EXPECT_EQ(log.Texts(), c.logged);
  }
  // One rank event each; the player raised the level finish before its own finish started.
  EXPECT_EQ(trails[0].events, (std::vector<std::string>{"start", "high 1"}));
  EXPECT_EQ(trails[1].events, (std::vector<std::string>{"start", "high 2"}));
}

TEST_F(FinishLineTest, TheLevelFinishComesBeforeThePlayersFinishAndAnOffFinishMakesNoPlayer) {
  std::vector<std::string> order;
  line->onLevelFinish += [&] { order.push_back("level finish (finished: " + std::to_string(Player().finish->IsFinished()) + ")"); };
  Player().finish->onPlayerStartFinish.AddListener([&] { order.push_back("player finish"); });
  Player().finish->setEnabled(false);
  line->FinishTrigger(Player().root);
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(Player().finish->IsFinished());
  Player().finish->setEnabled(true);
  line->FinishTrigger(Player().root);
  EXPECT_EQ(order, (std::vector<std::string>{"level finish (finished: 0)", "player finish"}));
}

// The line and the node listener both start the finish: one roll, one stop, one rank event.
TEST_F(FinishLineTest, TheZoneAndTheListenerTogetherFinishOnce) {
  engine::Random expected = engine::Random::Shared();
  line->FinishTrigger(Computer().root);
  Computer().finish->StartFinish();
  EXPECT_EQ(trails[1].rolls, std::vector<float>{expected.Range(25.0f, 28.0f)});
  EXPECT_EQ(expected.NextUInt(), engine::Random::Shared().NextUInt());  // a single draw
  EXPECT_EQ(trails[1].events, (std::vector<std::string>{"start", "high 2"}));
  EXPECT_EQ(Computer().mover->TargetSpeed(), 0.0f);
}

// What the roll-out leaves on the racer: zone off, a slowdown lifted (a boost keeps running), the
// coasting speed, the stop command, the pacing off.
TEST_F(FinishLineTest, TheFinishQuietsTheZoneLiftsASlowdownAndStopsThePacing) {
  struct Case {
    const char* what;
    void (*before)(ZIVOMoveWithAccelerationRB&);
    float multiplierAfter;
    bool boostingAfter;
  };
  const Case cases[] = {
      {"slowed", [](ZIVOMoveWithAccelerationRB& m) { m.SetSpeedMultiplier(-40); }, 0.0f, false},
      {"boosting", [](ZIVOMoveWithAccelerationRB& m) { m.BoostSpeed(25); }, 0.25f, true},
  };
  for (size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    RacerRig& r = rigs[i];
    c.before(*r.mover);
    r.finish->StartFinish();
    EXPECT_FALSE(r.zone->isActive);
    EXPECT_TRUE(r.finish->IsFinished());
    EXPECT_FLOAT_EQ(r.mover->SpeedMultiplier(), c.multiplierAfter);
    EXPECT_EQ(r.mover->IsBoosting(), c.boostingAfter);
    EXPECT_GE(r.mover->CurrentSpeed(), 25.0f);
    EXPECT_LE(r.mover->CurrentSpeed(), 28.0f);
    EXPECT_EQ(r.mover->TargetSpeed(), 0.0f);
  }
  EXPECT_FALSE(Computer().pacing->enabled());
  EXPECT_EQ(Computer().pacing->sceneObject().world().routines().CountOwnedBy(*Computer().pacing), 0u);
}

TEST_F(FinishLineTest, WithoutAMoverNothingHappensAndWithoutAZoneTheRestStillRuns) {
  Player().finish->mover.reset();
  Player().finish->StartFinish();
  EXPECT_FALSE(Player().finish->IsFinished());
  EXPECT_TRUE(trails[0].events.empty());

  Computer().finish->triggerZone.reset();
  Computer().finish->StartFinish();
  Computer().finish->StartFinish();
  EXPECT_TRUE(Computer().finish->IsFinished());
  EXPECT_EQ(trails[1].events, (std::vector<std::string>{"start", "high 2"}));
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"[Finish] AI 1: no triggerZone set; no zone is switched off"});
}

// --- the rank reported -----------------------------------------------------------------------

struct RankCase {
  int rank;
  const char* startEvent;   // StartFinish
  const char* finishEvent;  // FinishRace
};

class FinishRankTest : public RaceFieldTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(FinishRankTest, RanksUpToFiveAreHighAndTheRestCarryTenMinusTheRank) {
  const RankCase& c = GetParam();
  RacerRig& r = AddRacer("AI 1", RacerKind::Computer, 0.9f);
  Frame();
  std::vector<std::string> events;
  r.finish->onPlayerStartFinishHighRank += [&](int v) { events.push_back("start high " + std::to_string(v)); };
  r.finish->onPlayerStartFinishLowRank += [&](int v) { events.push_back("start low " + std::to_string(v)); };
  r.finish->onPlayerFinish += [&](int v) { events.push_back("finish high " + std::to_string(v)); };
  r.finish->onPlayerFinishLowRank += [&](int v) { events.push_back("finish low " + std::to_string(v)); };
  r.finish->rank = c.rank;
  r.finish->FinishRace();  // before the finish: nothing
  r.finish->StartFinish();
  r.finish->FinishRace();
  EXPECT_EQ(events, (std::vector<std::string>{c.startEvent, c.finishEvent}));
}

INSTANTIATE_TEST_SUITE_P(Ranks, FinishRankTest,
                         ::testing::Values(RankCase{1, "start high 1", "finish high 1"},
                                           RankCase{5, "start high 5", "finish high 5"},
                                           RankCase{6, "start low 4", "finish low 4"},
                                           RankCase{7, "start low 3", "finish low 3"},
                                           RankCase{10, "start low 0", "finish low 0"}),
                         [](const auto& info) { return "Rank" + std::to_string(info.param.rank); });

}  // namespace
}  // namespace skate::testing
