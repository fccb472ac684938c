// The name-map replacer (the template chosen by another object's name, the copy switched on a frame
// later) and the object and component references kept as paths.

#include "game/foundation/apply/child_prefab_replacer_with_name_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_traits.h"
#include "game/foundation/apply/serializable_object_references.h"
#include "tests/game/foundation/apply/apply_test_kit.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Value;
using FieldApplyKit::ApplyKitBuddy;

// Sets a private field the way a scene or a data file does.
void SetField(engine::Reflected& target, const char* field, const Value& value) {
  // The field is found by name in the object's runtime type, so private members can be written
  // too. ASSERT_NE returns from this helper only: a misspelt name fails the test, but the caller
  // runs on with the field unset.
  const engine::FieldInfo* f = target.type()->FindField(field);
  ASSERT_NE(f, nullptr) << field;
  f->set(&target, value);
}
Value GetField(const engine::Reflected& target, const char* field) {
  // The field must exist here, because the lookup result is used without a check.
  return target.type()->FindField(field)->get(&target);
}

// Garage / [Stand, Model, Light]; the check object's name selects the model's template.
class NameMapReplacerTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Each template holds one child called after it, such as "BlueMesh", so a test can tell from a
    // copy's children which template it was made from.
    for (const char* name : {"Red", "Blue", "BlueAlt"}) {
      engine::Template& t = world().CreateTemplate(name);
      world().CreateObject(std::string(name) + "Mesh", &t.root());
      templates.push_back(&t);
    }
    garage = &Make("Garage");
    // The replacer is added while its object is inactive, which leaves each test free to fill in
    // the fields before the first frame acts on them.
    garage->SetActive(false);
    // The model sits between two siblings, so a copy that was merely appended would show up at
    // index 2 instead of 1.
    Make("Stand", garage);
    model = &Make("Model", garage);
    // Position and scale differ from the defaults, so that a copy which did not take them over
    // from the model is noticed.
    model->transform().setLocalPosition(engine::Vec3(1, 2, 3));
    model->transform().setLocalScale(engine::Vec3(0.5f));
    Make("Light", garage);
    check = &Make("Blue");
    replacer = garage->AddComponent<ChildPrefabReplacerWithNameMap>();
    // The handler reads the target field at the moment of the notice, so the list also proves that
    // the field already points to the new copy by then.
    replacer->onPrefabChanged.Subscribe([this] { changes.push_back(Target()); });
  }

  // Builds the mapping as a boxed list, one NamePrefabPair per entry, and stores it under the
  // reflected vector type. The order of the pairs is kept, which matters when a name occurs twice.
  void Map(std::vector<std::pair<std::string, engine::Template*>> pairs) {
    auto list = std::make_shared<engine::ValueList>();
    for (auto& [name, prefab] : pairs) {
      NamePrefabPair p;
      p.name = name;
      p.prefab = prefab;
      list->push_back(engine::Box(p));
    }
    SetField(*replacer, "prefabMappings", Value::List(engine::TypeOf<std::vector<NamePrefabPair>>(), list));
  }
  // Gives null when the field is empty or holds something other than a scene object.
  SceneObject* Target() const { return dynamic_cast<SceneObject*>(GetField(*replacer, "targetObject").asObject()); }

  // In the order of creation: 0 is Red, 1 is Blue and 2 is BlueAlt.
  std::vector<engine::Template*> templates;
  SceneObject* garage = nullptr;
  SceneObject* model = nullptr;
  SceneObject* check = nullptr;
  ChildPrefabReplacerWithNameMap* replacer = nullptr;
  std::vector<SceneObject*> changes;  // the target at each change notice
};

TEST_F(NameMapReplacerTest, ReplacesAtTheFirstFrameAndSwitchesTheCopyOnAFrameLater) {
  Map({{"Red", templates[0]}, {"Blue", templates[1]}, {"Blue", templates[2]}});
  SetField(*replacer, "checkObject", Value(check));
  SetField(*replacer, "targetObject", Value(model));
  // Activation comes last, since the replacement on the first frame needs the mapping and both
  // references in place.
  garage->SetActive(true);

  Frames(1);  // the first frame: replaced, the copy still off
  SceneObject* copy = garage->child(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Target(), copy);
  EXPECT_EQ(copy->name(), "Model");
  EXPECT_NE(copy->FindChild("BlueMesh"), nullptr);  // the first pair of that name wins
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(copy->transform().localScale(), engine::Vec3(0.5f));
  // Still three children: the old model has left the garage and the copy has taken its slot.
  EXPECT_EQ(garage->childCount(), 3);
  // The notice belongs to switching the copy on, not to making it, so listeners are not told about
  // a copy that is still inactive.
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Garage] Đã thay thế 'Model' bằng prefab 'Blue' dựa trên tên 'Blue'"));

  Frames(1);
  EXPECT_TRUE(copy->activeSelf());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], copy);

  // Again: the copy is replaced in turn.
  check->setName("Red");
  replacer->ReplaceNow();
  // One frame is not enough to see the whole effect, as the new copy is switched on a frame after
  // it is made.
  Frames(2);
  EXPECT_NE(Target(), copy);
  EXPECT_NE(Target()->FindChild("RedMesh"), nullptr);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(NameMapReplacerTest, UnmatchedOrMissingReferencesWarnAndChangeNothing) {
  Map({{"Red", templates[0]}});
  garage->SetActive(true);
  // With both references unset the check object is the one reported; the target is reported once
  // the check object is there.
  replacer->ReplaceByCheckObjectName();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[Garage] Thiếu checkObject!"));
  SetField(*replacer, "checkObject", Value(check));
  replacer->ReplaceByCheckObjectName();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[Garage] Thiếu targetObject!"));

  SetField(*replacer, "targetObject", Value(model));
  log.Clear();
  replacer->ReplaceByCheckObjectName();
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"[Garage] Không tìm thấy prefab tương ứng với tên 'Blue' trong map!"});
  EXPECT_EQ(Target(), model);
  EXPECT_EQ(garage->child(1), model);
  // Running frames also covers the start-up replacement and the delayed switch, neither of which
  // may raise a notice when no name matched.
  Frames(2);
  EXPECT_TRUE(changes.empty());
}

// ---------------------------------------------------------------------------------------------
// References kept as paths

class PathReferenceTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root = &Make("Root");
    body = &Make("Body", root);
    arm = &Make("Arm", body);
  }
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  SceneObject* arm = nullptr;
};

TEST_F(PathReferenceTest, ObjectReferenceResolvesOnAnInstance) {
  SerializableGameObjectReference ref;
  EXPECT_EQ(ref.Get(root), root);  // an empty path: the root itself
  SetField(ref, "hierarchyPath", Value("Body/Arm"));
  EXPECT_EQ(ref.Get(root), arm);
  // The path is followed from the object passed in: Body has no child called Body, so nothing is
  // found.
  EXPECT_EQ(ref.Get(body), nullptr);
  EXPECT_EQ(ref.Get(nullptr), nullptr);

  // The recorded path leaves out the topmost object, which is why Root is missing from it and the
  // same path works on another instance.
  ref.Set(arm);  // recording is the tools' work
  EXPECT_EQ(GetField(ref, "hierarchyPath").asString(), "Body/Arm");
  ref.Set(nullptr);
  EXPECT_EQ(GetField(ref, "hierarchyPath").asString(), "");

  EXPECT_EQ(SerializableGameObjectReference::GetFullPath(&arm->transform()), "Root/Body/Arm");
  EXPECT_EQ(SerializableGameObjectReference::GetFullPath(nullptr), "NULL");
  EXPECT_EQ(SerializableGameObjectReference::GetRelativePath(&arm->transform(), &root->transform()), "Body/Arm");
  EXPECT_TRUE(log.Has("    ✅ Final path: 'Body/Arm'"));
  // An empty path means the root itself, while std::nullopt means that the target does not lie
  // below the root. Callers must keep the two apart.
  EXPECT_EQ(SerializableGameObjectReference::GetRelativePath(&root->transform(), &root->transform()), "");
  EXPECT_TRUE(log.Has("    → Target == Root, returning empty"));
  SceneObject& stranger = Make("Stranger");
  EXPECT_EQ(SerializableGameObjectReference::GetRelativePath(&stranger.transform(), &root->transform()), std::nullopt);
  EXPECT_TRUE(log.Has(LogLevel::Error, "    ❌ Target is not a child of root!"));
}

TEST_F(PathReferenceTest, ComponentReferenceTakesTheRecordedPosition) {
  // Two components of one type on one object, told apart by their level, show which index was
  // taken.
  arm->AddComponent<ApplyKitBuddy>()->level = 1;
  arm->AddComponent<ApplyKitBuddy>()->level = 2;
  SerializableComponentReference ref;
  SetField(ref, "hierarchyPath", Value("Body/Arm"));
  EXPECT_EQ(ref.Get(root), nullptr);  // no type recorded
  SetField(ref, "componentTypeName", Value("FieldApplyKit::ApplyKitBuddy"));

  // The -1 stands for no component found; neither component has that level.
  auto levelAt = [&](int index) {
    SetField(ref, "componentIndex", Value(index));
    auto* c = dynamic_cast<ApplyKitBuddy*>(ref.Get(root));
    return c ? c->level : -1;
  };
  EXPECT_EQ(levelAt(1), 2);
  EXPECT_EQ(levelAt(3), 1);  // past the end: the first
  EXPECT_EQ(levelAt(-1), 1);

  SetField(ref, "componentTypeName", Value("ApplyKitBuddy"));  // only the full name is looked up
  EXPECT_EQ(ref.Get(root), nullptr);
  SetField(ref, "componentTypeName", Value("FieldApplyKit::ApplyKitBuddy"));
  SetField(ref, "hierarchyPath", Value("Body"));
  EXPECT_EQ(ref.Get(root), nullptr);  // no such component there

  // The index was left at -1 by the lookups above, so reading 0 shows that clearing really resets
  // it.
  ref.Set(nullptr);
  EXPECT_EQ(GetField(ref, "componentTypeName").asString(), "");
  EXPECT_EQ(GetField(ref, "componentIndex").asInt(), 0);

  SceneObject& stranger = Make("Stranger");
  SceneObject& inner = Make("Inner", &stranger);
  EXPECT_EQ(SerializableComponentReference::GetRelativePath(&arm->transform(), &root->transform()), "Body/Arm");
  // Unlike the object reference, this one does not fail for a target outside the root: the path
  // runs up to the topmost object and includes its name.
  EXPECT_EQ(SerializableComponentReference::GetRelativePath(&inner.transform(), &root->transform()), "Stranger/Inner");
}

}  // namespace
