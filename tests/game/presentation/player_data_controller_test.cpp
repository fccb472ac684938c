// The racer's player data: a push or an answered pull swaps the character and board models, re-applies
// the racer's authored field values, writes the board's stats and the pause flag into the mover and
// announces it; a computer racer's base speed gets a fresh small spread at every push.

#include "game/presentation/player_data_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/foundation/apply/apply_data.h"
#include "game/foundation/data_controller/template_data_controller.h"
#include "game/presentation/child_prefab_replacer.h"
#include "tests/game/presentation/model_probe.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Template;
using engine::Value;
using Record = player_data_controller::Data;

// Racer [body, mover] / Model [character and board replacers, applier, player data] / [Character, Board]
class PlayerDataControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* name : {"Character_Kai", "Character_Mia", "Board_Red", "Board_Blue"}) {
      Template& t = world().CreateTemplate(name);
      t.root().AddComponent<ModelProbe>();
      models.push_back(&t);
    }
    racer = &Make("Racer");
    racer->SetActive(false);
    racer->AddComponent<engine::Rigidbody>();
    mover = racer->AddComponent<ZIVOMoveWithAccelerationRB>();
    SceneObject& model = Make("Model", racer);
    SceneObject& character = Make("Character", &model);
    SceneObject& board = Make("Board", &model);
    charactorReplacer = model.AddComponent<ChildPrefabReplacer>();
    boardReplacer = model.AddComponent<ChildPrefabReplacer>();
    Set(*charactorReplacer, "targetChild", Value(&character));
    Set(*boardReplacer, "targetChild", Value(&board));
    applier = model.AddComponent<ApplyData>();
    applier->applyTiming = ApplyTiming::Manual;
    // The racer's authored value for whichever character it shows.
    applier->fieldEntries.push_back(std::make_shared<FieldApplyEntry>("Character", "ModelProbe", "level", "3"));
    data = model.AddComponent<player_data_controller>();
    data->mover = mover;
    data->charactor_replacer = charactorReplacer;
    data->board_replacer = boardReplacer;
    data->_apply_data = applier;
    data->onUpdateComplete.Subscribe([this] {
      ++completions;
      logAtCompletion = log.Texts().size();
    });
  }

  static void Set(engine::Reflected& target, const char* field, const Value& v) {
    target.type()->FindField(field)->set(&target, v);
  }
  void Start(bool npc = false) {
    Set(*data, "isNPC", Value(npc));
    racer->SetActive(true);
    Frames(2);  // the first frame's pull, and the models it swapped switched on
    log.Clear();
    completions = 0;
  }
  static std::shared_ptr<Record> MakeRecord(float speed, Template* character, Template* board, bool pause = false) {
    return std::make_shared<Record>(speed, 20, 8, character, board, pause);
  }
  // Texts of the log lines that begin with one of the prefixes, in order.
  std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (const std::string& t : log.Texts())
      if (std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return t.rfind(p, 0) == 0; }))
        out.push_back(t);
    return out;
  }
  ModelProbe* Shown(ChildPrefabReplacer* r) const { return r->TargetChild()->GetComponent<ModelProbe>(); }

  std::vector<Template*> models;  // Kai, Mia, Red, Blue
  SceneObject* racer = nullptr;
  ZIVOMoveWithAccelerationRB* mover = nullptr;
  ChildPrefabReplacer* charactorReplacer = nullptr;
  ChildPrefabReplacer* boardReplacer = nullptr;
  ApplyData* applier = nullptr;
  player_data_controller* data = nullptr;
  int completions = 0;
  size_t logAtCompletion = 0;
};

TEST_F(PlayerDataControllerTest, AnInitPushSwapsCharacterThenBoardThenAppliesThenWritesTheStats) {
  Start();
  data->UpdateStats(MakeRecord(120, models[1], models[3]), true);
  EXPECT_EQ(Lines({"UpdateStats_", "[ChildPrefabReplacer_", "[📦ApplyData] ===== APPLY START"}),
            (std::vector<std::string>{
                "UpdateStats_______________________UpdateStats______True",
                "UpdateStats_______________________Racer (SceneObject)INIT______Character_Mia (Template)___Board_Blue "
                "(Template)",
                "[ChildPrefabReplacer_Model] Đã thay thế 'Character' bằng prefab 'Character_Mia'",
                "[ChildPrefabReplacer_Model] Đã thay thế 'Board' bằng prefab 'Board_Blue'",
                "[📦ApplyData] ===== APPLY START on 'Model' | forceReplace=False =====",
                "UpdateStats_______________________Racer (SceneObject)____Character_Mia (Template)____False____Board_Blue "
                "(Template)",
            }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(logAtCompletion, log.Texts().size()) << "the announcement comes last";
  EXPECT_EQ(mover->baseSpeed, 120);
  EXPECT_EQ(mover->acceleration, 20);
  EXPECT_EQ(mover->handle, 8);
  EXPECT_FALSE(mover->isPause);
  EXPECT_FALSE(charactorReplacer->TargetChild()->activeSelf());

  // A frame later the new models show, and the racer's authored value has reached the new character.
  Frames(1);
  EXPECT_TRUE(charactorReplacer->TargetChild()->activeSelf());
  EXPECT_TRUE(boardReplacer->TargetChild()->activeSelf());
  EXPECT_EQ(charactorReplacer->Prefab(), models[1]);
  EXPECT_EQ(boardReplacer->Prefab(), models[3]);
  EXPECT_EQ(Shown(charactorReplacer)->level, 3);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u)
      << ::testing::PrintToString(log.Texts(LogLevel::Warning));
}

TEST_F(PlayerDataControllerTest, APushWithoutInitChangesOnlyTheStatsAndThePause) {
  Start();
  data->UpdateStats(MakeRecord(100, models[0], models[2]), true);
  Frames(1);
  SceneObject* character = charactorReplacer->TargetChild();
  SceneObject* board = boardReplacer->TargetChild();
  log.Clear();
  completions = 0;

  data->UpdateStats(MakeRecord(90, models[1], models[3], true), false);
  Frames(1);
  EXPECT_EQ(charactorReplacer->TargetChild(), character);
  EXPECT_EQ(boardReplacer->TargetChild(), board);
  EXPECT_TRUE(Lines({"[ChildPrefabReplacer_", "UpdateStats_______________________Racer (SceneObject)INIT"}).empty());
  EXPECT_EQ(mover->baseSpeed, 90);
  EXPECT_TRUE(mover->isPause);
  EXPECT_EQ(completions, 1);
}

// The player rides at the record's speed; a computer racer at that speed times a factor from 0.99 to
// 1.01, drawn anew from the shared generator at every push: one seed, one series of draws.
TEST_F(PlayerDataControllerTest, AComputerRacersSpeedIsSpreadAnewAtEveryPush) {
  struct Case {
    bool npc;
    std::vector<float> speeds;
  };
  auto pushes = [&](int n) {
    std::vector<float> speeds;
    for (int i = 0; i < n; ++i) {
      data->UpdateStats(MakeRecord(120, models[0], models[2]), false);
      speeds.push_back(mover->baseSpeed);
    }
    return speeds;
  };
  Start(true);
  engine::Random::Shared().InitState(42);
  const std::vector<float> first = pushes(20);
  for (float s : first) {
    EXPECT_GE(s, 118.8f - 1e-4f);
    EXPECT_LE(s, 121.2f + 1e-4f);
  }
  for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]) << i;
  engine::Random::Shared().InitState(42);
  EXPECT_EQ(pushes(20), first);

  Set(*data, "isNPC", Value(false));
  EXPECT_EQ(pushes(3), (std::vector<float>{120, 120, 120}));
}

TEST_F(PlayerDataControllerTest, ARecordOfAnotherTypeOrAMissingMoverWritesNothing) {
  Start();
  engine::Ref<SceneObject> character = charactorReplacer->TargetChild();
  mover->baseSpeed = 55;
  data->UpdateStats(std::make_shared<TemplateDataController::Data>(), true);
  Frames(1);
  EXPECT_EQ(Lines({"UpdateStats_", "[ChildPrefabReplacer_"}),
            std::vector<std::string>{"UpdateStats_______________________UpdateStats______True"});
  EXPECT_EQ(charactorReplacer->TargetChild(), character);
  EXPECT_EQ(mover->baseSpeed, 55);
  EXPECT_EQ(completions, 0);

  // Without a mover the models still change, but no stats are written and nothing is announced.
  data->mover = nullptr;
  data->UpdateStats(MakeRecord(120, models[1], models[3]), true);
  EXPECT_EQ(character, nullptr) << "swapped (outside a frame the old model goes at once)";
  EXPECT_EQ(mover->baseSpeed, 55);
  EXPECT_EQ(completions, 0);
}

// Nothing answers the pull: the stored default record applies (80, 16, 6, paused), and the replacers,
// handed no template, warn and keep their children, at the enable and again at the first frame.
TEST_F(PlayerDataControllerTest, AnUnansweredPullAppliesTheDefaultRecord) {
  data->_apply_data = nullptr;  // skipped without a message
  mover->baseSpeed = 5;
  mover->acceleration = 5;
  mover->handle = 7;
  mover->isPause = false;
  SceneObject* character = charactorReplacer->TargetChild();
  racer->SetActive(true);
  EXPECT_EQ(data->_data, data->_default) << "the stored record itself, not a copy";
  Frames(2);
  EXPECT_EQ(mover->baseSpeed, 80);
  EXPECT_EQ(mover->acceleration, 16);
  EXPECT_EQ(mover->handle, 6);
  EXPECT_TRUE(mover->isPause);
  EXPECT_EQ(charactorReplacer->TargetChild(), character);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>(4, "ChildPrefabReplacer_[Model] Thiếu prefab!"));
  EXPECT_EQ(completions, 2);
}

// The scene routes the pull to a provider, which writes the record into the named field in the call.
TEST_F(PlayerDataControllerTest, AnAnsweredPullAppliesTheWrittenRecordAtOnce) {
  data->OnRequestUpdateData.Subscribe([this](engine::Component* requester, std::string field) {
    Set(*requester, field.c_str(), Value::FromRecord(MakeRecord(110, models[1], models[2], true)));
  });
  racer->SetActive(true);
  EXPECT_EQ(mover->baseSpeed, 110);
  EXPECT_EQ(charactorReplacer->Prefab(), models[1]);
  EXPECT_EQ(boardReplacer->Prefab(), models[2]);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace skate::testing
