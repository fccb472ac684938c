// Swapping a child for a fresh copy of a template: the copy takes the child's place in the hierarchy
// and stays off until the next frame, when it is switched on and the change is announced.

#include "game/presentation/child_prefab_replacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "tests/game/presentation/model_probe.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Template;
using engine::Value;
using engine::Vec3;

// Stage / [Left, Model, Right]; the replacer on the stage shows one of two templates in Model's place.
class ChildPrefabReplacerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* name : {"Board_Red", "Board_Blue"}) {
      Template& t = world().CreateTemplate(name);
      t.root().AddComponent<ModelProbe>();
      world().CreateObject(std::string(name) + "_Deck", &t.root());
      templates.push_back(&t);
    }
    stage = &Make("Stage");
    stage->SetActive(false);  // the fields are set before the replacer is created, as in a scene
    Make("Left", stage);
    model = &Make("Model", stage);
    model->transform().SetLocalPositionAndRotation(Vec3(1, 2, 3), engine::math::Euler(0, 90, 0));
    model->transform().setLocalScale(Vec3(0.5f));
    Make("Right", stage);
    replacer = stage->AddComponent<ChildPrefabReplacer>();
    replacer->onPrefabChanged.AddListener([this] { changes.push_back(replacer->TargetChild()); });
  }

  void Set(const char* field, const Value& v) { replacer->type()->FindField(field)->set(replacer, v); }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (const auto& c : stage->children()) names.push_back(c->name());
    return names;
  }

  std::vector<Template*> templates;
  SceneObject* stage = nullptr;
  SceneObject* model = nullptr;
  ChildPrefabReplacer* replacer = nullptr;
  std::vector<SceneObject*> changes;  // the target child at each announcement
};

TEST_F(ChildPrefabReplacerTest, TheCopyTakesTheChildsPlaceAndIsSwitchedOnAFrameLater) {
  Set("targetChild", Value(model));
  stage->SetActive(true);
  Frames(1);
  EXPECT_EQ(replacer->TargetChild(), model) << "no template set: no swap at the first frame";

  const engine::Quat rotation = model->transform().localRotation();
  replacer->ReplaceChild(templates[0]);  // outside a frame the old child goes at once
  SceneObject* copy = replacer->TargetChild();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), stage);
  EXPECT_EQ(copy->siblingIndex(), 1);
  EXPECT_EQ(copy->name(), "Model");
  EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(copy->transform().localRotation(), rotation);
  EXPECT_EQ(copy->transform().localScale(), Vec3(0.5f));
  EXPECT_NE(copy->FindChild("Board_Red_Deck"), nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(replacer->Prefab(), templates[0]);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ChildPrefabReplacer_Stage] Đã thay thế 'Model' bằng prefab 'Board_Red'"));
  // Created under the live stage, the copy's components ran before it was switched off.
  auto* probe = copy->GetComponent<ModelProbe>();
  EXPECT_EQ(probe->creates, 1);
  EXPECT_EQ(probe->enables, 1);

  Frames(1);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Left", "Model", "Right"}));  // the old child is gone
  EXPECT_EQ(stage->child(1), copy);
  EXPECT_EQ(changes, std::vector<SceneObject*>{copy});
  EXPECT_EQ(probe->enables, 2) << "it acts again when switched on";
  Frames(2);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ChildPrefabReplacerTest, SwapsAtTheFirstFrameOnlyWhenBothFieldsAreSet) {
  Set("targetChild", Value(model));
  Set("prefab", Value(templates[1]));
  stage->SetActive(true);
  EXPECT_EQ(replacer->TargetChild(), model);
  Frames(1);
  SceneObject* copy = replacer->TargetChild();
  EXPECT_NE(copy->FindChild("Board_Blue_Deck"), nullptr);
  EXPECT_FALSE(copy->activeSelf());
  Frames(1);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(changes.size(), 1u);
}

// Two swaps in one frame: the second copy takes the first one's place, name and placement; both
// routines switch on the second copy the next frame, and the change is announced twice.
TEST_F(ChildPrefabReplacerTest, TwoSwapsInOneFrameAnnounceTheSecondCopyTwice) {
  Set("targetChild", Value(model));
  stage->SetActive(true);
  Frames(1);
  replacer->ReplaceChild(templates[0]);
  engine::Ref<SceneObject> first = replacer->TargetChild();
  replacer->ReplaceChild(templates[1]);
  SceneObject* second = replacer->TargetChild();
  EXPECT_EQ(second->siblingIndex(), 1);
  EXPECT_EQ(second->name(), "Model");
  EXPECT_EQ(second->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ChildPrefabReplacer_Stage] Đã thay thế 'Model' bằng prefab 'Board_Blue'"));

  Frames(1);
  EXPECT_EQ(first, nullptr);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Left", "Model", "Right"}));
  EXPECT_EQ(changes, (std::vector<SceneObject*>{second, second}));
}

TEST_F(ChildPrefabReplacerTest, AMissingChildOrTemplateWarnsAndChangesNothing) {
  stage->SetActive(true);
  Frames(1);
  replacer->ReplaceChild(templates[0]);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"ChildPrefabReplacer_[Stage] Thiếu targetChild !Board_Red (Template)"});
  log.Clear();
  Set("prefab", Value());
  replacer->ReplaceChildNow();
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"ChildPrefabReplacer_[Stage] Thiếu targetChild !"});

  // An empty template keeps the child and clears the template of the next swap.
  Set("targetChild", Value(model));
  Set("prefab", Value(templates[0]));
  log.Clear();
  replacer->ReplaceChild(nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"ChildPrefabReplacer_[Stage] Thiếu prefab!"});
  EXPECT_EQ(replacer->Prefab(), nullptr);
  EXPECT_EQ(replacer->TargetChild(), model);
  Frames(2);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Left", "Model", "Right"}));
  EXPECT_EQ(stage->child(1), model);
  EXPECT_TRUE(changes.empty());

  // It keeps working: the next call with a template swaps.
  replacer->ReplaceChild(templates[1]);
  Frames(1);
  EXPECT_NE(replacer->TargetChild()->FindChild("Board_Blue_Deck"), nullptr);
  EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
}  // namespace skate::testing
