// The pacing of computer racers: its start, the cruising speed by the player's standing (tier, ahead
// or behind, elite, final fifth, distance), the let-win stretch, the push and the occasional boosts.
//
// Fields of six: the ranks come from the live ranking of the progress each racer's follower
// reports; the paced racer stands `distance` metres from the player. Nothing moves (no physics
// steps), so every speed read is the pacing's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "tests/game/race/race_field_fixture.h"

namespace skate::testing {
namespace {

constexpr int kField = 6;
constexpr float kTick = 0.1f;  // frame time of these tests: half a decision interval

struct Standing {
  int playerRank;
  int aiRank;       // the paced racer's
  float distance;   // from the paced racer to the player, metres
  float leader;     // the leader's progress; each rank below is 0.01 behind
};

class PacingTest : public RaceFieldTest {
 protected:
  // The field, racing (or paused), with the paced racer set up by `configure`.
  template <class F>
  RacerFeelingController& Field(const Standing& s, F configure, bool paused = false) {
    AddRacer("Player", RacerKind::Player, Progress(s, s.playerRank), engine::Vec3(0.0f), paused);
    int ai = 0;
    for (int rank = 1; rank <= kField; ++rank) {
      if (rank == s.playerRank) continue;
      const std::string name = "AI " + std::to_string(++ai);
      if (rank == s.aiRank)
        paced = &AddRacer(name, RacerKind::PacedComputer, Progress(s, rank), engine::Vec3(s.distance, 0, 0), paused,
                          configure);
      else
        AddRacer(name, RacerKind::Computer, Progress(s, rank), engine::Vec3(-3.0f * rank, 0, 0), paused);
    }
    return *paced->pacing;
  }
  RacerFeelingController& Field(const Standing& s) {
    return Field(s, [](RacerFeelingController&) {});
  }
  static float Progress(const Standing& s, int rank) { return s.leader - 0.01f * static_cast<float>(rank - 1); }

  void Run(float seconds) { Frames(static_cast<int>(seconds / kTick + 0.5f), kTick); }
  // Runs frames until `done` holds, at most `seconds`; the game time then, or -1.
  template <class P>
  float RunUntil(P done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kTick + 0.5f); ++i) {
      Frames(1, kTick);
      if (done()) return engine::Time::time();
    }
    return -1;
  }
  float Target() const { return Private<float>(*paced->pacing, "targetSpeedMultiplier"); }
  float Current() const { return Private<float>(*paced->pacing, "currentSpeedMultiplier"); }
  int Logged(const std::string& part) const {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t.find(part) != std::string::npos;
    return n;
  }

  RacerRig* paced = nullptr;
};

// --- start and early race ---------------------------------------------------------------------

// The first decision initialises the pacing whether or not the race is paused: its clock starts
// then, so a race that starts 20 s later has no early phase left.
TEST_F(PacingTest, StartsAtItsFirstDecisionEvenWhilePaused) {
  RacerFeelingController& p = Field({1, 4, 10, 0.5f}, [](RacerFeelingController&) {}, /*paused=*/true);
  Run(0.1f);
  EXPECT_FALSE(Private<bool>(p, "initialized"));
  Run(0.1f);
  EXPECT_TRUE(Private<bool>(p, "initialized"));
  EXPECT_NEAR(Private<float>(p, "raceStartTime"), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(p.originalBaseSpeed, kBaseSpeed);
  Run(21);
  EXPECT_FLOAT_EQ(paced->mover->baseSpeed, kBaseSpeed);  // nothing decided while paused
  for (RacerRig& r : rigs) r.mover->isPause = false;
  Run(0.4f);
  EXPECT_NEAR(Target(), 1.02f, 1e-5f);  // straight to the standing
}

// For 20 s from the start every computer racer runs at 1.3, whatever its standing; then the speed
// eases toward the standing's by the frame time, not by the time between decisions.
TEST_F(PacingTest, RunsTheEarlyRaceAt1Point3ThenEasesByTheFrameTime) {
  Field({5, 3, 10, 0.5f}, [](RacerFeelingController& c) { c.pushDistanceThreshold = -1; });
  Run(19.8f);
  EXPECT_FLOAT_EQ(paced->mover->baseSpeed, 1.3f * kBaseSpeed);
  EXPECT_FLOAT_EQ(Current(), 1.3f);
  const float leftEarly = RunUntil([&] { return Target() != 1.3f; }, 1);
  EXPECT_NEAR(leftEarly, 0.2f + 20, kTick + 1e-3f);
  EXPECT_NEAR(Target(), 0.88f, 1e-5f);
  EXPECT_NEAR(Current(), 1.3f + (0.88f - 1.3f) * 1.5f * kTick, 1e-5f);
  EXPECT_NEAR(paced->mover->baseSpeed, Current() * kBaseSpeed, 1e-3f);
}

TEST_F(PacingTest, WithoutItsReferencesItStaysUninitialised) {
  RacerFeelingController& p = Field({1, 4, 10, 0.5f}, [](RacerFeelingController& c) { c.player.reset(); });
  Run(25);
  EXPECT_FALSE(Private<bool>(p, "initialized"));
  EXPECT_FLOAT_EQ(paced->mover->baseSpeed, kBaseSpeed);
  EXPECT_EQ(Logged("Single Boost"), 0);
}

// --- cruising speed by standing ---------------------------------------------------------------

struct SpeedCase {
  const char* what;
  Standing standing;
  float target;
  bool elite;
};

class StandingSpeedTest : public PacingTest, public ::testing::WithParamInterface<SpeedCase> {};

// Past the early race, no push and no let-win: the tier of the player's rank over the field, the
// racer ahead or behind, the floors of elite racers and of leaders in the final fifth, and catch-up
// from 30 m behind (full at 80 m).
TEST_P(StandingSpeedTest, TakesTheSpeedOfItsStanding) {
  const SpeedCase& c = GetParam();
  RacerFeelingController& p = Field(c.standing, [](RacerFeelingController& r) {
    r.pushDistanceThreshold = -1;
    r.letPlayerWinChance = 0;
  });
  Run(21);
  EXPECT_NEAR(Target(), c.target, 1e-5f);
  EXPECT_EQ(Private<bool>(p, "isEliteBot"), c.elite);
}

INSTANTIATE_TEST_SUITE_P(
    Standings, StandingSpeedTest,
    ::testing::Values(
        // player 1st of 6: the top tier
        SpeedCase{"TopBehind", {1, 4, 10, 0.5f}, 1.02f, false},
        SpeedCase{"TopBehindElite", {1, 2, 10, 0.5f}, 1.02f, true},
        SpeedCase{"TopBehind55", {1, 4, 55, 0.5f}, 1.15f, false},
        SpeedCase{"TopBehind100", {1, 4, 100, 0.5f}, 1.3f, false},
        SpeedCase{"TopBehindEliteFinalFifth", {1, 2, 10, 0.83f}, 1.02f, true},
        // player 4th: the middle tier
        SpeedCase{"MidAhead", {4, 3, 10, 0.5f}, 0.93f, false},
        SpeedCase{"MidAheadElite", {4, 1, 10, 0.5f}, 1.0f, true},
        SpeedCase{"MidAheadFinalFifth", {4, 3, 10, 0.83f}, 0.98f, false},
        SpeedCase{"MidBehind", {4, 5, 10, 0.5f}, 1.03f, false},
        // player 5th: the bottom tier
        SpeedCase{"BottomAhead", {5, 3, 10, 0.5f}, 0.88f, false},
        SpeedCase{"BottomAheadFar", {5, 4, 100, 0.5f}, 0.88f, false},  // no catch-up ahead
        SpeedCase{"BottomAheadFinalFifth", {5, 3, 10, 0.83f}, 0.98f, false},
        SpeedCase{"BottomAheadElite", {5, 2, 10, 0.5f}, 1.0f, true},
        SpeedCase{"BottomBehind", {5, 6, 10, 0.5f}, 1.05f, false},
        SpeedCase{"BottomBehind55", {5, 6, 55, 0.5f}, 1.15f, false}),
    [](const auto& info) { return std::string(info.param.what); });

// --- let-win ----------------------------------------------------------------------------------

struct LetWinCase {
  const char* what;
  Standing standing;
  float chance;
  float speed;  // the multiplier: set at once when letting the player win
  const char* decision;
};

class LetWinTest : public PacingTest, public ::testing::WithParamInterface<LetWinCase> {};

// The roll is made once, when a progress first reaches 0.75; past 0.833 a racer letting the player
// win keeps 5 m behind (9 m: 1.0, 2 m: 0.85, 5 m: 0.95) or, ahead in the final fifth, runs at 1.0.
TEST_P(LetWinTest, ARacerLettingThePlayerWinFollowsAtItsDistance) {
  const LetWinCase& c = GetParam();
  Field(c.standing, [&](RacerFeelingController& r) {
    r.letPlayerWinChance = c.chance;
    r.pushDistanceThreshold = -1;
  });
  Run(21);
  EXPECT_NEAR(Target(), c.speed, 1e-5f);
  if (c.chance > 0) {  // set at once, without easing
    EXPECT_NEAR(Current(), c.speed, 1e-5f);
    EXPECT_NEAR(paced->mover->baseSpeed, c.speed * kBaseSpeed, 1e-3f);
  }
  EXPECT_EQ(Logged("Final stretch: "), 1);
  EXPECT_EQ(Logged(c.decision), 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, LetWinTest,
                         ::testing::Values(LetWinCase{"Behind9", {3, 4, 9, 0.87f}, 100, 1.0f, "LET WIN"},
                                           LetWinCase{"Behind2", {3, 4, 2, 0.87f}, 100, 0.85f, "LET WIN"},
                                           LetWinCase{"Behind5", {3, 4, 5, 0.87f}, 100, 0.95f, "LET WIN"},
                                           LetWinCase{"Ahead", {5, 3, 5, 0.87f}, 100, 1.0f, "LET WIN"},
                                           LetWinCase{"Competing", {3, 4, 9, 0.87f}, 0, 1.03f, "COMPETE"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PacingTest, AnEliteRacerNeverLetsThePlayerWin) {
  RacerFeelingController& p = Field({3, 2, 9, 0.87f}, [](RacerFeelingController& r) { r.letPlayerWinChance = 100; });
  Run(21);
  EXPECT_TRUE(Private<bool>(p, "isEliteBot"));
  EXPECT_EQ(Logged("Final stretch: "), 0);
  EXPECT_NEAR(Target(), 1.0f, 1e-5f);  // the middle tier's 0.93, at least 1.0
}

// --- push -------------------------------------------------------------------------------------

// A non-elite racer ahead of a player ranked 3rd or worse, within 50 m: from 20 s after the start a
// decision tries a push; half the rolls fail and wait a full cooldown; one that passes holds the
// racer at -40 % for 3 s, during which no speed is decided, then lifts it to 0.
TEST_F(PacingTest, APushWaitsItsTurnHoldsTheRacerBackThreeSecondsThenLetsGo) {
  engine::Random::Shared().InitState(5);  // its first push roll fails, the second passes
  RacerFeelingController& p = Field({5, 3, 20, 0.5f}, [](RacerFeelingController& r) { r.startBoostCooldown = 1e9f; });
  engine::Random rolls = engine::Random::Shared();  // from here the push rolls are the only draws
  ASSERT_LT(rolls.value(), 0.5f);
  ASSERT_GE(rolls.value(), 0.5f);
  const float start = 0.2f;  // the first decision

  const float skipped = RunUntil([&] { return Logged("Push skipped") > 0; }, 60);
  EXPECT_NEAR(skipped, start + 20, kTick + 1e-3f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).back(), "[AI 3] Push skipped (50% roll failed), next try in 20s");
  const float pushed = RunUntil([&] { return Logged("PUSH ACTIVATED") > 0; }, 60);
  EXPECT_NEAR(pushed, skipped + 20, kTick + 1e-3f);
  EXPECT_EQ(Logged("[AI 3] *** PUSH ACTIVATED *** Dist:20.0 Hold:3s SlowPercent:-40%"), 1);
  EXPECT_EQ(Logged("[AI 3] PushCoroutine START | SlowPercent:-40% | holding 3s"), 1);
  const float cruising = paced->mover->baseSpeed;
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Private<bool>(p, "isWaitingForPush"));
    EXPECT_FLOAT_EQ(paced->mover->SpeedMultiplier(), -0.4f);
    EXPECT_FLOAT_EQ(paced->mover->baseSpeed, cruising);
    Run(kTick);
  }
  Run(0.3f);
  EXPECT_FALSE(Private<bool>(p, "isWaitingForPush"));
  EXPECT_FLOAT_EQ(paced->mover->SpeedMultiplier(), 0.0f);
  EXPECT_EQ(Logged("[AI 3] PushCoroutine END | speed restored"), 1);
  EXPECT_EQ(Logged("Push skipped"), 1);
}

class NoPushTest : public PacingTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(NoPushTest, NeverPushes) {
  Field(GetParam());
  Run(60);
  EXPECT_EQ(Logged("Push"), 0);
}

INSTANTIATE_TEST_SUITE_P(Standings, NoPushTest,
                         ::testing::Values(Standing{5, 2, 20, 0.5f},   // elite
                                           Standing{2, 3, 20, 0.5f},   // behind
                                           Standing{2, 1, 20, 0.5f},   // the player 2nd
                                           Standing{5, 3, 60, 0.5f}),  // too far ahead
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- occasional boosts ------------------------------------------------------------------------

// A racer behind the player, sure to boost on every check it may: none in the first 3 s, then one
// every 4 s; none while it is past 0.833 and not elite, until the player has finished.
TEST_F(PacingTest, BoostsAfterItsCooldownsAndOnlyWhileTheGateIsOpen) {
  Field({1, 4, 10, 0.5f}, [](RacerFeelingController& r) { r.boostChanceBehind = 1; });
  Run(3.2f);
  EXPECT_EQ(Logged("Single Boost fired"), 0);
  Run(0.6f);
  EXPECT_EQ(Logged("[AI 3] Single Boost fired: 35% | Progress: 0.47 | Elite: False"), 1);
  EXPECT_FLOAT_EQ(paced->mover->SpeedMultiplier(), 0.35f);
  Run(8.0f);
  EXPECT_EQ(Logged("Single Boost fired"), 3);

  // Past the threshold, behind the player and the two leading computer racers.
  SetTrackT(*player->trip, 0.9f);
  SetTrackT(*rigs[1].trip, 0.88f);
  SetTrackT(*rigs[2].trip, 0.87f);
  SetTrackT(*paced->trip, 0.85f);
  Run(12);
  EXPECT_EQ(Logged("Single Boost fired"), 3);
  SetTrackT(*player->trip, 0.99f);
  player->finish->StartFinish();  // the player's progress grows past 1
  Run(3);
  EXPECT_EQ(Logged("Single Boost fired"), 4);
}

}  // namespace
}  // namespace skate::testing
