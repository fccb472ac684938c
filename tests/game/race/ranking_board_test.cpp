// The result ranking board on the authored result layer: rows laid out in rank order with the player's
// below them, its pulse and climb (the rows passed slide down and are claimed in the order the player
// reaches them, a high rank raised once), the scroll following the player, a restart by a new result,
// a result without the player, and the hand-over to the unlock meter. The claims reach the
// coins-earned panel of the same layer, whose total the layer's wheel multiplies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/presentation/leaderboard_ui_controller.h"
#include "game/presentation/roulette_controller.h"
#include "game/presentation/you_earned_controller.h"
#include "game/race/ranking_board_controller.h"
#include "tests/support/component_test.h"
#include "tests/support/named_members.h"

namespace skate {
namespace {

using engine::LogLevel;
using engine::Value;
using engine::Vec2;
using Row = leaderboard_item_controller::ItemData;

// Stands in for the rest of the game around the board. The board and the coins panel pull their
// data through OnRequestUpdateData, and the listeners set up here answer by writing the named
// field of the component that asked. The board's events are turned into plain records (claims,
// highRanks, starts, ends, highlightedAt) for the tests to compare once the animation is over. The
// usual order is to set `result`, then show the panel, as showing it sets off the pull, then step
// frames until isAnimating drops.
class RankingBoardTest : public testing::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    auto* layerTemplate = world().assets().Load<engine::Template>("ui/ResultLayer.json");
    ASSERT_NE(layerTemplate, nullptr);
    // The board is still inactive after this, so the listeners below are in place before its first
    // pull. Activating the panel earlier would lose that pull and the events it leads to.
    layer = &world().Instantiate(*layerTemplate);
    board = Part<RankingBoardController>("Leaderboard/Panel/Board");
    panel = Part<leaderboard_ui_controller>("Leaderboard");
    earned = Part<you_earned_controller>("Leaderboard/Panel/YouEarned");
    meter = Part<UnlockCharactorUIController>("Leaderboard/Panel/UnlockMeter");
    // The pulls, answered as the race data center would.
    board->OnRequestUpdateData += [this](engine::Component* c, std::string field) {
      // With no result set the field stays as it was. The write goes through the field name the
      // component sends, so it depends on the name and the record type matching, which the
      // compiler does not check.
      if (result) c->type()->FindField(field)->set(c, Value::FromRecord(result));
    };
    earned->OnRequestUpdateData += [this](engine::Component* c, std::string field) {
      c->type()->FindField(field)->set(c, Value::FromRecord(std::make_shared<you_earned_controller::Data>(7)));
    };
    board->OnItemClaimed.AddListener([this](leaderboard_item_controller* row) { claims.push_back(row->data->rank); });
    // Copies the claims made so far, so a test sees when the event came as well as how often: {{6,
    // 5}} means one event, raised after rank 5 was claimed.
    board->OnHighRank.AddListener([this] { highRanks.push_back(claims); });
    board->OnAnimationStart.AddListener([this] { ++starts; });
    board->OnAnimationEnd.AddListener([this] { ++ends; });
    board->OnPlayerHighlight.AddListener([this] { highlightedAt = world().time().time; });
  }
  // Paths are relative to the layer's root. A wrong path fails the test here with the path in the
  // message; an object that lacks the component gives a plain nullptr, which the caller has to
  // notice.
  template <class T>
  T* Part(const std::string& path) {
    engine::SceneObject* o = layer->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  // `racers` rows ranked 1.., the player at `playerRank`, listed in a shuffled order.
  static std::shared_ptr<RankingBoardController::Data> Result(int racers, int playerRank, int charactorIndex = -1) {
    // For six racers the rows are listed with ranks 4, 3, 2, 1, 6, 5, so a board that kept the
    // list's order would fail. Ranks start at 1, so a playerRank of 0 marks no row as the
    // player's.
    auto data = std::make_shared<RankingBoardController::Data>();
    for (int i = 0; i < racers; ++i) {
      int rank = (i * 5 + 3) % racers + 1;  // 5 is prime to the counts used: every rank once
      auto row = std::make_shared<Row>();
      row->rank = rank;
      row->isPlayer = rank == playerRank;
      row->name = row->isPlayer ? "Player" : "Racer " + std::to_string(rank);
      row->bonus = 5;
      data->ranks.push_back(row);
    }
    data->current_need_to_unlock_charactor_index = charactorIndex;
    return data;
  }
  // Shows the result screen, which pulls `r`, and runs the animation to its end.
  void ShowAndRun(std::shared_ptr<RankingBoardController::Data> r) {
    result = std::move(r);
    panel->show();
    RunToEnd();
  }
  void RunToEnd() {
    // The i == 0 test forces one frame even if isAnimating is not set yet. The limit of 600 frames
    // keeps an animation that fails to end from hanging the run; the checks on `ends` then report
    // it.
    for (int i = 0; i < 600 && (board->isAnimating || i == 0); ++i) {
      Frame();
      // Positions from before the highlight are left out, as the view is not yet placed at the
      // player's row.
      if (highlightedAt >= 0 && board->scrollRect) scroll.push_back(board->scrollRect->verticalNormalizedPosition());
    }
  }
  // The rank shown in each slot, from the rows' places.
  std::vector<int> RanksBySlot() {
    // One slot per child, starting at 0, which is no rank. Leftover rows make the list longer, and
    // two rows in one place leave a 0 in another, so either shows up in the comparison.
    std::vector<int> bySlot(board->contentParent->sceneObject().children().size(), 0);
    for (const auto& child : board->contentParent->sceneObject().children()) {
      Vec2 at = engine::RectTransform::Of(*child).anchoredPosition();
      // Rows go downwards, so y is negative: with a spacing of 120, y = -240 gives slot 2.
      // Rounding absorbs small float errors left by the slide. This reads y alone and so suits
      // vertical boards only.
      int slot = static_cast<int>(std::lround(-at.y / board->spacing));
      if (slot >= 0 && slot < static_cast<int>(bySlot.size()))
        bySlot[static_cast<size_t>(slot)] = child->GetComponent<leaderboard_item_controller>()->data->rank;
    }
    return bySlot;
  }

  engine::SceneObject* layer = nullptr;
  RankingBoardController* board = nullptr;
  leaderboard_ui_controller* panel = nullptr;
  you_earned_controller* earned = nullptr;
  UnlockCharactorUIController* meter = nullptr;
  // What the board's pull is answered with; null until a test sets it.
  std::shared_ptr<RankingBoardController::Data> result;
  std::vector<int> claims;
  std::vector<std::vector<int>> highRanks;  // the claims made when each high-rank event came
  std::vector<float> scroll;
  int starts = 0, ends = 0;
  // World time of the player highlight; -1 means it has not come yet.
  double highlightedAt = -1;
};

TEST_F(RankingBoardTest, TheLayerLoadsCleanlyAndTheBoardWaitsForItsScreen) {
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
  ASSERT_NE(board, nullptr);
  // Checked through the hierarchy, because an inactive parent is enough to hold the board back
  // whatever its own flag says.
  EXPECT_FALSE(board->sceneObject().activeInHierarchy());
  EXPECT_EQ(starts, 0);
}

// One result and what its climb should report. highRanks has one entry per event, so an empty list
// means the event must not come.
struct Climb {
  int racers;
  int playerRank;
  std::vector<int> claims;  // in the order the player reaches them
  std::vector<std::vector<int>> highRanks;
};

class RankingBoardClimbs : public RankingBoardTest, public ::testing::WithParamInterface<Climb> {};

// The player's row starts in the last slot whatever its rank. In the case of 6 racers and rank 3
// it goes from index 5 to index 2 and reaches the rows ranked 6, 5 and 4 in that order.
TEST_P(RankingBoardClimbs, ClaimThePassedRowsInTheOrderReached) {
  const Climb& c = GetParam();
  ShowAndRun(Result(c.racers, c.playerRank));
  EXPECT_EQ(starts, 2) << "pulled at the enable and again at the first frame, which starts over";
  // The run that was started over must not report an end, so two starts still give one end.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(claims, c.claims);
  EXPECT_EQ(highRanks, c.highRanks);
  std::vector<int> inOrder(static_cast<size_t>(c.racers));
  for (int i = 0; i < c.racers; ++i) inOrder[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(RanksBySlot(), inOrder) << "every row ends in its rank's slot";
  EXPECT_EQ(board->playerInitialIndex, c.racers - 1);
  EXPECT_EQ(board->playerFinalIndex, c.playerRank - 1);
  // The confetti is tied to the high-rank event: a climb that passes ranks 8, 7 and 6 leaves it
  // off.
  EXPECT_EQ(board->confeti->activeSelf(), !c.highRanks.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Show_EndOfFrame_Animation_end"));
  // Each claim adds its five coins to the panel: 7 bonus + 50 + 5 a row.
  EXPECT_EQ(earned->target_coin, 57 + 5 * static_cast<int>(c.claims.size()));
}

INSTANTIATE_TEST_SUITE_P(RankingBoard, RankingBoardClimbs,
                         ::testing::Values(Climb{6, 3, {6, 5, 4}, {{6, 5}}},  // rank 5 is the first high one
                                           Climb{6, 6, {}, {}},               // last: nothing moves
                                           Climb{8, 5, {8, 7, 6}, {}},        // passes only ranks above 5
                                           Climb{3, 1, {3, 2}, {{3}}}));

// The total is 7 + 50 + 3 × 5 = 72. It is paid in 15 whole-number chunks, and as 72 does not
// divide by 15 they cannot all be equal, so the test checks their sum and count instead of their
// sizes.
TEST_F(RankingBoardTest, ThirdOfSixShowsSeventyTwoCoinsAndPaysThemOut) {
  ShowAndRun(Result(6, 3));
  EXPECT_EQ(earned->txt_total->text(), "72");
  std::vector<int> chunks;
  earned->_takeReward.AddListener([&chunks](int n) { chunks.push_back(n); });
  earned->reward();
  Seconds(2.5f);
  int paid = 0;
  for (int n : chunks) paid += n;
  EXPECT_EQ(paid, 72);
  EXPECT_EQ(chunks.size(), 15u);
}

// The wheel starts from the panel's total and the factor it stands on multiplies it: 72 × 4 = 288.
// The payout still comes through the panel's _takeReward, so the listener sits on the panel and
// not on the wheel.
TEST_F(RankingBoardTest, TheLayersWheelMultipliesTheTotalAndTheRewardIsPaid) {
  ShowAndRun(Result(6, 3));
  auto* wheel = Part<roulette_controller>("Roulette");
  std::vector<int> chunks;
  earned->_takeReward.AddListener([&chunks](int n) { chunks.push_back(n); });
  earned->showXXX();
  ASSERT_TRUE(wheel->sceneObject().activeSelf());
  EXPECT_EQ(wheel->_init_value, 72);
  Seconds(0.9f);  // through the ×2 and ×3 segments to the ×4
  EXPECT_EQ(wheel->txt_total->text(), "288");
  // The click comes before the reward's answer. The wheel is hidden and the payout starts after
  // the answer, so both calls are needed.
  wheel->OnXXXClick();
  wheel->onXXXReward();  // the rewarded ad's answer
  EXPECT_FALSE(wheel->sceneObject().activeSelf());
  Seconds(2.5f);
  int paid = 0;
  for (int n : chunks) paid += n;
  EXPECT_EQ(paid, 288);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

// With no row to pass, the time from the highlight to the end must still be the delay plus the
// full climb duration. A shortcut for a climb of zero slots would fail here.
TEST_F(RankingBoardTest, ThePlayerLastStillClimbsForTheWholeDuration) {
  ShowAndRun(Result(6, 6));
  ASSERT_GE(highlightedAt, 0);
  double climbEnd = world().time().time;
  // The end came a frame after the climb's last step.
  EXPECT_NEAR(climbEnd - highlightedAt, board->delayBeforeClimb + board->climbAnimationDuration, 3 * kFrame);
}

// Seven rows give a content height of 900 in a view of 600, which leaves 300 to scroll. Position 0
// is the bottom of the list and 1 the top.
TEST_F(RankingBoardTest, TheScrollFollowsThePlayerUpTheList) {
  ShowAndRun(Result(7, 2));
  ASSERT_NE(board->scrollRect.get(), nullptr);
  EXPECT_FALSE(board->scrollRect->inertia());
  EXPECT_EQ(board->scrollRect->movementType(), engine::ScrollMovement::Clamped);
  ASSERT_FALSE(scroll.empty());
  EXPECT_NEAR(scroll.front(), 0.0f, 1e-3f) << "the view starts at the player's row at the bottom";
  EXPECT_NEAR(scroll.back(), 1.0f, 1e-3f) << "and ends with it near the top";
  // The view may rest but not go back; the small tolerance allows for float rounding.
  for (size_t i = 1; i < scroll.size(); ++i) EXPECT_GE(scroll[i], scroll[i - 1] - 1e-4f);
  EXPECT_FLOAT_EQ(board->contentParent->rect().height, 120 * 7 + 60);
  EXPECT_FLOAT_EQ(board->scrollViewRect->rect().height, 120 * 5);
}

// The loop stops at the first claim, which shows the climb is under way. Clearing the claims there
// leaves only those of the second result to compare.
TEST_F(RankingBoardTest, ANewResultMidClimbStartsOver) {
  result = Result(6, 3);
  panel->show();
  for (int i = 0; i < 600 && claims.empty(); ++i) Frame();
  ASSERT_FALSE(claims.empty());
  ASSERT_TRUE(board->isAnimating);
  claims.clear();
  // Pushed straight to the board instead of pulled, which makes the third start after the two from
  // showing the panel.
  board->UpdateStats(Result(4, 2), false);
  RunToEnd();
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(claims, (std::vector<int>{4, 3}));
  EXPECT_EQ(RanksBySlot(), (std::vector<int>{1, 2, 3, 4})) << "the first result's rows are gone";
}

// Rank 0 matches no row. The board must log the error, drop isAnimating and leave no rows behind,
// so anything waiting for OnAnimationEnd gets no call in this case.
TEST_F(RankingBoardTest, AResultWithoutThePlayerStopsWithoutItsEndEvent) {
  auto r = Result(5, 0);
  ShowAndRun(r);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No player found!"));
  EXPECT_FALSE(board->isAnimating);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(board->contentParent->sceneObject().children().empty());
}

// An index of -1 means no character is in progress.
TEST_F(RankingBoardTest, NoCharacterInProgressStartsNoMeter) {
  ShowAndRun(Result(4, 2, -1));
  EXPECT_EQ(meter->current_need_to_unlock_charactor_index, -1);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "startAnim"));
  EXPECT_FALSE(meter->sceneObject().activeSelf()) << "the layer hides a meter with nothing to show";
}

// clear_count is what is left to do, not what is done: 2 left of 3 shows (3 - 2) / 3 = 33%, and 1
// left shows 67%.
TEST_F(RankingBoardTest, TheCharacterInProgressFillsTheMeterAndAnAdvertisedClearFillsItFurther) {
  auto zoe = std::make_unique<Charactor>();
  zoe->clear_count = 2;
  zoe->max_clear_count = 3;
  // The asset store takes ownership; the raw pointer is what the record and the meter refer to.
  auto* kept = static_cast<Charactor*>(world().assets().Keep(std::move(zoe)));
  auto withZoe = Result(4, 2, 3);
  withZoe->current_need_to_unlock_charactor = kept;
  ShowAndRun(withZoe);
  EXPECT_EQ(meter->current_need_to_unlock_charactor.get(), kept);
  EXPECT_EQ(meter->current_need_to_unlock_charactor_index, 3);
  Seconds(2);
  EXPECT_EQ(meter->txt->text(), "33%");

  kept->clear_count = 1;  // a clear added by a rewarded ad: the data center pushes the record again
  // The same record is pushed again. It points to the character, so the lowered count is read
  // through it without building a new result.
  board->updateUnlockCharactor(withZoe);
  EXPECT_TRUE(meter->start_anim);
  Seconds(2);
  EXPECT_EQ(meter->txt->text(), "67%");
  EXPECT_TRUE(meter->lastObj->activeSelf()) << "one clear left: the last-clear offer";
}

// Passing rank 5 switches the confetti on; disabling the component, with its object still active,
// has to switch it off.
TEST_F(RankingBoardTest, ConfettiGoesOffWithTheBoard) {
  ShowAndRun(Result(6, 3));
  ASSERT_TRUE(board->confeti->activeSelf());
  board->setEnabled(false);
  EXPECT_FALSE(board->confeti->activeSelf());
}

// The flag is set before the board is shown, as the rows are laid out then. With the player last
// no row changes place, so the order of the children is also the order of the slots.
TEST_F(RankingBoardTest, AHorizontalBoardLaysItsRowsToTheRight) {
  board->isVertical = false;
  ShowAndRun(Result(3, 3));
  std::vector<float> xs;
  for (const auto& child : board->contentParent->sceneObject().children())
    xs.push_back(engine::RectTransform::Of(*child).anchoredPosition().x);
  EXPECT_EQ(xs, (std::vector<float>{0, 120, 240}));
}

using testing::MemberKind;
using testing::NamedMember;

// These members are looked up by name and parameter types at run time. Renaming one or changing
// its signature still compiles, and this test is what catches it.
class RankingBoardReachedByName : public ::testing::TestWithParam<NamedMember> {};

TEST_P(RankingBoardReachedByName, WithItsParameterTypes) { testing::ExpectReachableByName(GetParam()); }

// The last argument builds each test's name from type and member, so a pair may appear only once
// and both parts must be valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    RankingBoard, RankingBoardReachedByName,
    ::testing::Values(NamedMember{"RankingBoardController", MemberKind::Event, "OnRequestUpdateData", "Component, String"},
                      NamedMember{"RankingBoardController", MemberKind::Method, "updateUnlockCharactor", "Data"},
                      NamedMember{"RankingBoardController", MemberKind::Field, "OnItemClaimed", ""},
                      NamedMember{"RankingBoardController", MemberKind::Field, "OnHighRank", ""},
                      NamedMember{"RankingBoardController", MemberKind::Field, "climbCurve", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name; });

}  // namespace
}  // namespace skate
