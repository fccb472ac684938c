// The stored text of the mission state: its exact layout, a round trip, and what reading takes and
// refuses.

#include <gtest/gtest.h>

#include <string>

#include "game/presentation/missions/mission_state_json.h"

namespace skate {
namespace {

// Gives the two sub-missions contrasting values, so one sample covers both reward kinds, escaped
// quotes, letters beyond ASCII, an empty description and a state that is partly claimed.
MissionSetRuntime SampleState() {
  MissionSetRuntime s;
  s.setIndex = 2;
  SubMissionRuntime a;
  a.missionId = "earn_coins";
  a.description = "Thu thập 150 xu \"nhanh\"";
  a.targetCount = 150;
  a.rewardCoin = 50;
  a.currentCount = 150;
  a.isCompleted = true;
  a.isClaimed = true;
  SubMissionRuntime b;
  b.missionId = "upgrade_board";
  b.targetCount = 1;
  b.rewardType = RewardType::Booster;
  b.rewardBooster = 2;
  // A negative count shows that the sign survives and that neither writing nor reading clamps it
  // to zero.
  b.currentCount = -4;
  s.subs = {a, b};
  s.mainRewardType = RewardType::Booster;
  s.mainRewardBooster = 3;
  s.mainClaimed = true;
  s.waitingForAds = true;
  return s;
}

TEST(MissionStateJson, WritesTheCompactLayoutInFieldOrder) {
  // Compared as one string, so a reordered member, an added space or a left-out default fails.
  // Defaults are written too: the second sub-mission has an empty description and rewardCoin 0.
  // Reward types appear as numbers, Coin as 0 and Booster as 1.
  EXPECT_EQ(MissionStateJson::Write(SampleState()),
            R"({"setIndex":2,"subs":[{"missionId":"earn_coins","description":"Thu thập 150 xu \"nhanh\"",)"
            R"("targetCount":150,"rewardType":0,"rewardCoin":50,"rewardBooster":0,"currentCount":150,"isCompleted":true,)"
            R"("isClaimed":true},{"missionId":"upgrade_board","description":"","targetCount":1,"rewardType":1,)"
            R"("rewardCoin":0,"rewardBooster":2,"currentCount":-4,"isCompleted":false,"isClaimed":false}],)"
            R"("mainRewardType":1,"mainRewardCoin":0,"mainRewardBooster":3,"mainClaimed":true,"waitingForAds":true})");
}

TEST(MissionStateJson, ReadsBackWhatItWrote) {
  std::string text = MissionStateJson::Write(SampleState());
  MissionSetRuntime back = MissionStateJson::Read(text);
  EXPECT_EQ(back.setIndex, 2);
  ASSERT_EQ(back.subs.size(), 2u);
  EXPECT_EQ(back.subs[0].description, "Thu thập 150 xu \"nhanh\"");
  EXPECT_EQ(back.subs[1].rewardType, RewardType::Booster);
  EXPECT_EQ(back.subs[1].currentCount, -4);
  // Writing the result again compares every stored member at once, including those not checked one
  // by one above.
  EXPECT_EQ(MissionStateJson::Write(back), text);
}

TEST(MissionStateJson, AbsentNullAndUnknownMembersAreTolerated) {
  MissionSetRuntime s = MissionStateJson::Read(
      R"({"setIndex":null,"extra":{"deep":[1,2]},"subs":[{"missionId":"hit_player","targetCount":3.0,"color":"red"},null],)"
      R"("waitingForAds":true})");
  EXPECT_EQ(s.setIndex, 0);
  // A null element still makes a sub-mission with default values, so the list keeps its length and
  // positions.
  ASSERT_EQ(s.subs.size(), 2u);
  EXPECT_EQ(s.subs[0].missionId, "hit_player");
  // 3.0 is written as a fraction but is a whole number, so it is accepted, unlike 1.5 in the table
  // below.
  EXPECT_EQ(s.subs[0].targetCount, 3);
  EXPECT_EQ(s.subs[0].rewardType, RewardType::Coin);
  EXPECT_FALSE(s.subs[0].isCompleted);
  EXPECT_EQ(s.subs[1].missionId, "");
  EXPECT_TRUE(s.waitingForAds);
  EXPECT_FALSE(s.mainClaimed);
  EXPECT_TRUE(MissionStateJson::Read("{}").subs.empty());
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Refused {
  const char* name;
  std::string text;
  std::string message;  // the start of the failure's text
};

class MissionStateRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(MissionStateRefused, WithItsReason) {
  try {
    MissionStateJson::Read(GetParam().text);
    // Reached only when reading succeeds. FAIL returns from the test instead of throwing, so the
    // catch below does not take it for a refusal.
    FAIL() << "read";
  } catch (const MissionStateFormatError& e) {
    // Only the start is compared, since the JSON library's own messages go on with details; a
    // failure prints the whole text.
    EXPECT_EQ(std::string(e.what()).substr(0, GetParam().message.size()), GetParam().message) << e.what();
    // The bound matters for LongGarbage: 5000 characters of bad input must not be carried into the
    // message.
    EXPECT_LE(std::string(e.what()).size(), 200u);
  }
}

// The number rows sit at the edges of int: 4294967296 is 2^32, which would wrap to 0 if simply cut
// to 32 bits, and -2147483649 is one below the lowest int. TooDeep puts its 300 arrays under an
// unknown member, so the depth limit holds even for content that is otherwise skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionStateRefused,
    ::testing::Values(
        Refused{"NotJson", "not json", "[json.exception.parse_error"},
        Refused{"LongGarbage", "\"" + std::string(5000, 'x'), "[json.exception.parse_error"},
        Refused{"NotAnObject", "[1,2]", "the text is not a JSON object"},
        Refused{"TextForANumber", R"({"setIndex":"1"})", "'setIndex' is not a number"},
        Refused{"Fraction", R"({"setIndex":1.5})", "'setIndex' is not a whole number"},
        Refused{"Past32Bits", R"({"setIndex":4294967296})", "'setIndex' is out of range"},
        Refused{"BelowInt", R"({"subs":[{"currentCount":-2147483649}]})", "'currentCount' is out of range"},
        Refused{"HugeFloat", R"({"mainRewardCoin":1e300})", "'mainRewardCoin' is out of range"},
        Refused{"SubsNotAList", R"({"subs":{}})", "'subs' is not an array"},
        Refused{"SubNotAnObject", R"({"subs":[1]})", "'subs' holds an element that is not an object"},
        Refused{"NumberForABool", R"({"mainClaimed":1})", "'mainClaimed' is not true or false"},
        Refused{"NumberForAText", R"({"subs":[{"missionId":5}]})", "'missionId' is not a text"},
        Refused{"UnknownRewardType", R"({"subs":[{"rewardType":7}]})", "'rewardType' is 7, not a reward type (0 or 1)"},
        Refused{"TooDeep", R"({"extra":)" + std::string(300, '[') + std::string(300, ']') + "}",
                "the text's arrays and objects nest deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skate
