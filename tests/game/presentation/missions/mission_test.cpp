/*
 * Builds daily-mission data from short specs, hands it to a controller and records what the
 * controller raises. Data turns the specs into an asset owned by the world, MakeController points
 * a controller at it and subscribes to its events while configuring it, and StartMissions adds the
 * storage afterwards. The events all append to one trace, so a test can check their order across
 * both event families. The helpers that report progress or read the state go through the stored
 * controller pointer, so a controller must be made first.
 */
#include "tests/game/presentation/missions/mission_test.h"

#include <fmt/format.h>

namespace skate::testing {

std::vector<SetSpec> ThreeSets() {
  using enum RewardType;
  // Each sub-mission reads id, target, reward type, amount, and the last two values of a set are
  // its main reward. The amount counts coins or boosters depending on the type, so Set C ends in 3
  // boosters.
  return {
      {"Set A", {{"earn_coins", 150, Coin, 50}, {"upgrade_board", 1, Booster, 1}, {"hit_player", 3, Coin, 80}}, Coin, 300},
      {"Set B", {{"clear_level", 2, Coin, 60}, {"hit_player", 5, Booster, 2}, {"earn_coins", 300, Coin, 100}}, Coin, 500},
      {"Set C", {{"upgrade_board", 2, Coin, 120}, {"clear_level", 3, Coin, 150}, {"earn_coins", 500, Booster, 2}}, Booster, 3},
  };
}

DailyMissionData& MissionTest::Data(const std::vector<SetSpec>& sets) {
  auto data = std::make_unique<DailyMissionData>();
  for (const SetSpec& s : sets) {
    MissionSetDef def;
    def.setName = s.name;
    for (const SubSpec& sub : s.subs) {
      SubMissionDef d;
      d.missionId = sub.id;
      d.description = "Do " + sub.id;
      d.targetCount = sub.target;
      // The type also picks which amount field the next statement assigns; the other one keeps its
      // default.
      d.reward.rewardType = sub.type;
      (sub.type == RewardType::Booster ? d.reward.boosterAmount : d.reward.coinAmount) = sub.amount;
      def.subMissions.push_back(d);
    }
    def.mainReward.rewardType = s.mainType;
    (s.mainType == RewardType::Booster ? def.mainReward.boosterAmount : def.mainReward.coinAmount) = s.mainAmount;
    data->missionSets.push_back(def);
  }
  // The counter gives each call its own path, missions/Test1.json and then Test2.json, so one test
  // can hold several data assets.
  std::string path = fmt::format("missions/Test{}.json", ++dataCount);
  return *static_cast<DailyMissionData*>(world().assets().Add(path, std::move(data)));
}

DailyMissionController& MissionTest::MakeController(DailyMissionData* data, bool startLocked) {
  controller = &AddConfigured<DailyMissionController>("DailyMissionController", [&](DailyMissionController& c) {
    c.data = data;
    c.startLocked = startLocked;
    // The inner lambda copies the name, because it is called long after this configuring function
    // has returned.
    auto note = [this](std::string name) { return [this, name] { trace.push_back(name); }; };
    // A null state is traced as "none", so a test can tell it from a change to a set.
    c.OnStateChanged.Subscribe([this](std::shared_ptr<MissionSetRuntime> s) {
      trace.push_back(s ? fmt::format("OnStateChanged(set {})", s->setIndex) : "OnStateChanged(none)");
    });
    c.OnSubClaimed.Subscribe([this](int i, const SubMissionRuntime&) { trace.push_back(fmt::format("OnSubClaimed({})", i)); });
    c.OnMainClaimed.Subscribe([this](std::shared_ptr<MissionSetRuntime>) { trace.push_back("OnMainClaimed"); });
    c.OnSetAdvanced.Subscribe([this](int i) { trace.push_back(fmt::format("OnSetAdvanced({})", i)); });
    c.onUnlock.AddListener(note("onUnlock"));
    c.onUnlocked.AddListener(note("onUnlocked"));
    c.onStateChanged.AddListener(note("onStateChanged"));
    c.onSubReadyToClaim.AddListener(note("onSubReadyToClaim"));
    c.onSubClaimed.AddListener(note("onSubClaimed"));
    c.onMainReadyToClaim.AddListener(note("onMainReadyToClaim"));
    c.onMainClaimed.AddListener(note("onMainClaimed"));
    c.onSetAdvanced.AddListener(note("onSetAdvanced"));
    c.onWaitingForAds.AddListener(note("onWaitingForAds"));
  });
  return *controller;
}

DailyMissionSaveManager& MissionTest::MakeSaveManager(int saveVersion) {
  return AddConfigured<DailyMissionSaveManager>("DailyMissionSaveManager",
                                                [&](DailyMissionSaveManager& m) { m.saveVersion = saveVersion; });
}

DailyMissionController& MissionTest::StartMissions(bool startLocked, int saveVersion) {
  DailyMissionController& c = MakeController(startLocked);
  MakeSaveManager(saveVersion);
  return c;
}

// Empty when there is no state, so a test can compare the result without a null check.
std::vector<int> MissionTest::Counts() const {
  std::vector<int> out;
  if (state())
    for (const SubMissionRuntime& s : state()->subs) out.push_back(s.currentCount);
  return out;
}

// The amounts equal the targets of set 0 in ThreeSets, so other data needs its own steps. Each
// sub-mission is claimed right after its progress is reported, and the main reward is left
// unclaimed.
void MissionTest::FinishSet0Subs() {
  controller->ReportProgress("earn_coins", 150);
  controller->ClaimSub(0);
  controller->ReportProgress("upgrade_board", 1);
  controller->ClaimSub(1);
  controller->ReportProgress("hit_player", 3);
  controller->ClaimSub(2);
}

}  // namespace skate::testing
