// Live ranking: each racer's progress samples, the manager's passes and their order, the rank label
// and leader icon, registration, finishers keeping their ranks, and references left unset.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "tests/game/race/race_field_fixture.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

// --- the clocks ------------------------------------------------------------------------------

struct PassCase {
  float frameTime;
  std::vector<int> passFrames;  // frames (1-based) whose update ran a pass
};

class RankPassTest : public RaceFieldTest, public ::testing::WithParamInterface<PassCase> {};

// A pass runs on the first frame at or after each 0.1 s; what lies beyond is dropped, so frames of
// 0.07 s rank every 0.14 s (carrying it over would rank in frames 2, 3, 5, 6...).
TEST_P(RankPassTest, RunsOnTheFirstFrameAtOrAfterTheIntervalDroppingTheExcess) {
  const PassCase& c = GetParam();
  AddRacer("A", RacerKind::Computer, 0.2f);
  std::vector<int> passes;
  for (int frame = 1; frame <= 9; ++frame) {
    Frames(1, c.frameTime);
    if (Private<float>(*manager, "timer") == 0.0f) passes.push_back(frame);
  }
  EXPECT_EQ(passes, c.passFrames);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RankPassTest,
                         ::testing::Values(PassCase{0.04f, {3, 6, 9}}, PassCase{0.07f, {2, 4, 6, 8}},
                                           PassCase{0.3f, {1, 2, 3, 4, 5, 6, 7, 8, 9}}));

struct SampleCase {
  float frameTime;
  std::vector<int> sampleFrames;  // frames (1-based) in which the racer took a new sample
};

class ProgressSampleTest : public RaceFieldTest, public ::testing::WithParamInterface<SampleCase> {};

// The first sample comes at the racer's first frame, the next 0.25 s later on the first frame at or
// after it; a change of the interval does not reach the running loop.
TEST_P(ProgressSampleTest, SamplesTheFollowerAtItsFirstFrameThenEveryQuarterSecond) {
  const SampleCase& c = GetParam();
  RacerRig& r = AddRacer("A", RacerKind::Computer, 0.0f);
  std::vector<int> samples;
  for (int frame = 1; frame <= 10; ++frame) {
    const float reported = 0.01f * static_cast<float>(frame);
    SetTrackT(*r.trip, reported);
    Frames(1, c.frameTime);
    if (frame == 1) r.racer->updateInterval = 5;
    if (r.racer->GetProgress() == reported) samples.push_back(frame);
  }
  EXPECT_EQ(samples, c.sampleFrames);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ProgressSampleTest,
                         ::testing::Values(SampleCase{0.05f, {1, 6}}, SampleCase{0.1f, {1, 4, 7, 10}},
                                           SampleCase{0.3f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));

// --- ranking ---------------------------------------------------------------------------------

TEST_F(RaceFieldTest, APassRanksByProgressFurthestFirstAndLeavesTheListInRankOrder) {
  AddRacer("Slow", RacerKind::Computer, 0.10f);
  AddRacer("Player", RacerKind::Player, 0.55f);
  AddRacer("Fast", RacerKind::Computer, 0.60f);
  AddRacer("Unplaced", RacerKind::Computer, -1.0f);  // its follower has no nearest point yet
  AddRacer("Broken", RacerKind::Computer, std::numeric_limits<float>::quiet_NaN());
  Seconds(0.2f);
  EXPECT_EQ(ListedNames(), (Names{"Fast", "Player", "Slow", "Unplaced", "Broken"}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->racers[i]->GetRank(), i + 1) << ListedNames()[i];
  EXPECT_EQ(rigs[0].finish->rank, 3);  // the finish holds the live rank

  // Overtaking shows at the next sample and pass.
  SetTrackT(*rigs[0].trip, 0.9f);
  Seconds(0.4f);
  EXPECT_EQ(ListedNames(), (Names{"Slow", "Fast", "Player", "Unplaced", "Broken"}));
  EXPECT_EQ(rigs[0].racer->GetRank(), 1);
}

TEST_F(RaceFieldTest, AnEmptyListMakesThePassDoNothingAndARankThatStaysRaisesNothing) {
  manager->UpdateRanks();
  EXPECT_TRUE(manager->racers.empty());
  RacerRig& a = AddRacer("A", RacerKind::Computer, 0.5f);
  RacerRig& b = AddRacer("B", RacerKind::Computer, 0.4f);
  std::vector<int> changes;
  a.racer->onRankChanged += [&](int r) { changes.push_back(r); };
  b.racer->onRankChanged += [&](int r) { changes.push_back(10 + r); };
  Seconds(1.0f);
  EXPECT_EQ(changes, std::vector<int>{12});  // A was 1 from the start; B went to 2 once
}

// Label and icon over the pause and the rank, before and after the pause ends: the label shows its
// rank ("2 St") once set; rank 1 keeps the label's own text, as the first rank is no change.
TEST_F(RaceFieldTest, LabelAndIconFollowThePauseAndTheRank) {
  struct Case {
    const char* racer;
    int rank;
    bool paused;
    bool label;
    bool icon;
    const char* text;
  };
  AddRacer("First", RacerKind::Computer, 0.9f);
  AddRacer("Second", RacerKind::Computer, 0.5f);
  AddRacer("Third", RacerKind::Player, 0.1f);
  for (RacerRig& r : rigs) r.label->setText("-");
  const Case cases[] = {
      {"First", 1, true, false, false, "-"}, {"Second", 2, true, false, false, "2 St"},
      {"Third", 3, true, false, false, "3 St"}, {"First", 1, false, true, true, "-"},
      {"Second", 2, false, true, false, "2 St"}, {"Third", 3, false, true, false, "3 St"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.racer) + (c.paused ? " paused" : " racing"));
    if (!c.paused)
      for (RacerRig& r : rigs) r.mover->isPause = false;
    Seconds(0.3f);
    const RacerRig& r = rigs[c.rank - 1];
    ASSERT_EQ(r.racer->RacerObjectName(), c.racer);
    EXPECT_EQ(r.racer->GetRank(), c.rank);
    EXPECT_EQ(r.label->sceneObject().activeSelf(), c.label);
    EXPECT_EQ(r.icon->activeSelf(), c.icon);
    EXPECT_EQ(r.label->text(), c.text);
  }
  // The leader loses the lead while racing: the icon moves with rank 1.
  SetTrackT(*rigs[1].trip, 0.95f);
  Seconds(0.3f);
  EXPECT_FALSE(rigs[0].icon->activeSelf());
  EXPECT_TRUE(rigs[1].icon->activeSelf());
  EXPECT_EQ(rigs[0].label->text(), "2 St");
}

// --- registration ----------------------------------------------------------------------------

TEST_F(RaceFieldTest, TheFirstFrameTakesTheActiveRacersBelowAndLaterRegistrationsAreAdded) {
  AddRacer("A", RacerKind::Computer, 0.3f);
  AddRacer("B", RacerKind::Computer, 0.2f);
  rigs[1].root->SetActive(false);
  // A racer elsewhere that registers before the manager's first frame is dropped by it.
  engine::SceneObject& elsewhere = Make("Elsewhere");
  race = &elsewhere;
  RacerRig& early = AddRacer("Early", RacerKind::Computer, 0.9f);
  RacerRig& late = AddRacer("Late", RacerKind::Computer, 0.1f);
  manager->RegisterRacer(early.racer);
  EXPECT_EQ(ListedNames(), (Names{"Early"}));
  Frame();
  EXPECT_EQ(ListedNames(), (Names{"A"}));

  struct Step {
    const char* what;
    Racer* call;
    bool registering;
    Names listed;
    const char* logged;  // nullptr: nothing logged
  };
  const Step steps[] = {
      {"late", late.racer, true, {"A", "Late"}, "RegisterRacerLate"},
      {"late again", late.racer, true, {"A", "Late"}, nullptr},
      {"nothing", nullptr, true, {"A", "Late"}, nullptr},
      {"early out", early.racer, false, {"A", "Late"}, "UnregisterRacerEarly"},
      {"late out", late.racer, false, {"A"}, "UnregisterRacerLate"},
      {"nothing out", nullptr, false, {"A"}, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    log.Clear();
    if (s.registering)
      manager->RegisterRacer(s.call);
    else
      manager->UnregisterRacer(s.call);
    EXPECT_EQ(ListedNames(), s.listed);
    if (s.logged)
      EXPECT_EQ(log.Texts(), std::vector<std::string>{s.logged});
    else
      EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
  }
  manager->clearRaces();
  EXPECT_TRUE(manager->racers.empty());
}

TEST_F(RaceFieldTest, ARacerAnnouncesItselfAtItsFirstFrameAndWhenDestroyed) {
  std::vector<std::string> events;
  RacerRig& a = AddRacer("A", RacerKind::Computer, 0.3f);
  a.racer->onRacerRegistered += [&](Racer* r) {
    events.push_back("registered " + r->RacerObjectName() + " named '" + r->GetName() + "'");
  };
  a.racer->onRacerUnregistered += [&](Racer* r) { events.push_back("unregistered " + r->GetName()); };
  Frame();
  world().Destroy(a.root);
  Frame();
  // It announces itself before it takes its name.
  EXPECT_EQ(events, (std::vector<std::string>{"registered A named ''", "unregistered A"}));
}

TEST_F(RaceFieldTest, ADestroyedRacerStillListedIsDroppedAtTheNextPass) {
  AddRacer("A", RacerKind::Computer, 0.3f);
  AddRacer("B", RacerKind::Computer, 0.5f);
  AddRacer("C", RacerKind::Computer, 0.1f);
  Seconds(0.2f);
  world().Destroy(rigs[1].root);
  Seconds(0.2f);
  EXPECT_EQ(ListedNames(), (Names{"A", "C"}));
  EXPECT_EQ(rigs[0].racer->GetRank(), 1);
  EXPECT_EQ(rigs[2].racer->GetRank(), 2);
}

// --- finishers -------------------------------------------------------------------------------

// Each racer's loop adds 1 per sample after its finish, each on its own quarter-second phase: of two
// finishers 0.1 s apart, the later one's next sample can come first and read ahead of the earlier
// one. Their ranks stay those they finished with, in later passes and in FinishRace.
TEST_F(RaceFieldTest, TwoFinishersATenthApartKeepTheirRanks) {
  RacerRig& first = AddRacer("First", RacerKind::Computer, 0.95f);  // samples in frames 1, 16, 31...
  Frames(9, kFrame);
  RacerRig& second = AddRacer("Second", RacerKind::Computer, 0.94f);  // ...and this one in 10, 25, 40...
  RacerRig& racing = AddRacer("Racing", RacerKind::Player, 0.90f);
  manager->RegisterRacer(second.racer);  // both came after the manager's first frame
  manager->RegisterRacer(racing.racer);
  Frames(8, kFrame);  // frame 17, just after the first's sample
  ASSERT_EQ(ListedNames(), (Names{"First", "Second", "Racing"}));
  first.finish->StartFinish();
  Frames(6, kFrame);  // 0.1 s later
  second.finish->StartFinish();
  SetTrackT(*racing.trip, 0.99f);
  bool secondReadAhead = false;
  for (int i = 0; i < 60; ++i) {
    Frame();
    secondReadAhead |= second.racer->GetProgress() > first.racer->GetProgress();
    ASSERT_EQ(ListedNames(), (Names{"First", "Second", "Racing"})) << "frame " << i;
    EXPECT_EQ(first.racer->GetRank(), 1);
    EXPECT_EQ(second.racer->GetRank(), 2);
  }
  EXPECT_TRUE(secondReadAhead);  // ranked by progress alone they would have swapped
  EXPECT_FLOAT_EQ(first.racer->GetProgress(), 4.95f);  // still growing by 1 per sample
  std::vector<int> reported;
  first.finish->onPlayerFinish += [&](int r) { reported.push_back(r); };
  second.finish->onPlayerFinish += [&](int r) { reported.push_back(r); };
  first.finish->FinishRace();
  second.finish->FinishRace();
  EXPECT_EQ(reported, (std::vector<int>{1, 2}));
}

// A racer that overtook in the last tenth before the line finishes with the rank of the last pass;
// the one it overtook takes the best rank still free.
TEST_F(RaceFieldTest, RacersStillOnTheTrackTakeTheRanksTheFinishersLeftFree) {
  RacerRig& leader = AddRacer("Leader", RacerKind::Computer, 0.96f);
  RacerRig& chaser = AddRacer("Chaser", RacerKind::Player, 0.95f);
  AddRacer("Last", RacerKind::Computer, 0.50f);
  Seconds(0.3f);
  ASSERT_EQ(chaser.racer->GetRank(), 2);
  chaser.finish->StartFinish();  // crossed before the pass saw it overtake
  Seconds(1.0f);
  EXPECT_EQ(ListedNames(), (Names{"Leader", "Chaser", "Last"}));
  EXPECT_EQ(leader.racer->GetRank(), 1);
  EXPECT_EQ(chaser.racer->GetRank(), 2);
  EXPECT_EQ(rigs[2].racer->GetRank(), 3);
  leader.finish->StartFinish();
  Seconds(1.0f);
  EXPECT_EQ(ListedNames(), (Names{"Leader", "Chaser", "Last"}));
}

// Before the first pass every racer holds rank 1: of two finishing then, the later is ranked anew.
TEST_F(RaceFieldTest, TwoFinishersBeforeTheFirstPassDoNotShareARank) {
  RacerRig& a = AddRacer("A", RacerKind::Computer, 0.99f);
  RacerRig& b = AddRacer("B", RacerKind::Computer, 0.98f);
  AddRacer("C", RacerKind::Computer, 0.5f);
  Frame();
  a.finish->StartFinish();
  b.finish->StartFinish();
  Seconds(0.3f);
  EXPECT_EQ(ListedNames(), (Names{"A", "B", "C"}));
  EXPECT_EQ(b.racer->GetRank(), 2);
  EXPECT_EQ(rigs[2].racer->GetRank(), 3);
}

// --- references left unset -------------------------------------------------------------------

struct MissingCase {
  const char* field;
  void (*unset)(Racer&);
  const char* warning;
};

class MissingRacerReferenceTest : public RaceFieldTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingRacerReferenceTest, IsWarnedAboutOnceAndOnlyItsStepIsSkipped) {
  const MissingCase& c = GetParam();
  AddRacer("Ahead", RacerKind::Computer, 0.9f);
  RacerRig& a = AddRacer("A", RacerKind::Computer, 0.3f);
  a.root->SetActive(false);
  c.unset(*a.racer);
  a.root->SetActive(true);
  for (RacerRig& r : rigs) r.mover->isPause = false;
  Seconds(1.0f);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
  EXPECT_EQ(a.racer->GetRank(), 2);  // ranking goes on
}

INSTANTIATE_TEST_SUITE_P(
    References, MissingRacerReferenceTest,
    ::testing::Values(
        MissingCase{"finish", [](Racer& r) { r.finish.reset(); },
                    "[Racer] A: no finish set; the finish bonus is not added"},
        MissingCase{"trip", [](Racer& r) { r.trip.reset(); },
                    "[Racer] A: no trip (track follower) set; progress is not sampled"},
        MissingCase{"mover", [](Racer& r) { r.mover.reset(); },
                    "[Racer] A: no mover set; the rank label does not follow the pause"},
        MissingCase{"rank_txt", [](Racer& r) { r.rank_txt.reset(); },
                    "[Racer] A: no rank_txt (rank label) set; the rank is not shown"},
        MissingCase{"top_icon", [](Racer& r) { r.top_icon.reset(); },
                    "[Racer] A: no top_icon (leader icon) set; the leader is not marked"}),
    [](const auto& info) { return std::string(info.param.field); });

}  // namespace
}  // namespace skate::testing
