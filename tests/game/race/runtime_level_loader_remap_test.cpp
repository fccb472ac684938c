// The per-instance copy of a configuration: references into the template, to another placed
// template and to anything else.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/race/runtime_level_loader.h"
#include "tests/game/race/level_loader_fixture.h"

namespace skate::testing {

// A configuration that also holds references, as a richer configuration type might.
class LinkedConfig : public ApplyDataConfig {
  SKATE_TYPE(LinkedConfig, ApplyDataConfig)
 public:
  engine::Ref<engine::SceneObject> self;
  engine::Ref<engine::SceneObject> inside;
  engine::Ref<LevelProbe> probe;
  engine::Ref<engine::Component> second;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<engine::SceneObject> outside;
  std::vector<engine::Ref<engine::SceneObject>> group;
  engine::Ref<engine::Template> prefab;
  // Each reference member is given to the type builder under its own name. A member added above
  // needs its own line here to be known to reflection.
  static void Bind(engine::TypeBuilder<LinkedConfig>& t) {
    t.Field("self", &LinkedConfig::self);
    t.Field("inside", &LinkedConfig::inside);
    t.Field("probe", &LinkedConfig::probe);
    t.Field("second", &LinkedConfig::second);
    t.Field("other", &LinkedConfig::other);
    t.Field("outside", &LinkedConfig::outside);
    t.Field("group", &LinkedConfig::group);
    t.Field("prefab", &LinkedConfig::prefab);
  }
};

namespace {

using engine::SceneObject;
using engine::Transform;

// Builds one level in which the entity "Box" carries a configuration with every kind of reference.
// Each test loads that level and compares the pointers in Box's copy with the placed objects.
class RemapTest : public LevelLoaderTest {
 protected:
  void SetUp() override {
    LevelLoaderTest::SetUp();
    crate = &MakeTemplate("Crate");
    // The lamp sits two levels below the template's root, so its counterpart in an instance is
    // reached by the path "Body/Lamp". It has to exist before the load, because instances are made
    // from the template as it then stands.
    lamp = &world().CreateObject("Lamp", crate->root().FindChild("Body"));
    lamp->AddComponent<LevelProbe>();
    // Two components of one type on the same object: type and path alone can't tell them apart, so
    // the position among them has to count.
    lamp->AddComponent<LevelProbe>();
    barrel = &MakeTemplate("Barrel");
    sun = &Make("Sun");

    auto made = std::make_unique<LinkedConfig>();
    made->setName("Linked");
    // Ownership moves to the world's assets here and `made` is empty afterwards. `config` is only
    // a plain pointer for the tests to use.
    config = static_cast<LinkedConfig*>(world().assets().Keep(std::move(made)));
    config->AddFieldEntry("Body", "LevelProbe", "power", "8", "");
    config->self = &crate->root();
    config->inside = lamp;
    config->probe = crate->root().FindChild("Body")->GetComponent<LevelProbe>();
    config->second = lamp->GetComponents<LevelProbe>()[1];
    config->other = &barrel->root();
    config->outside = sun;
    // Mixes an object of the template, an outside object and null, so that a list is checked
    // element by element.
    config->group = {lamp, sun, nullptr};
    config->prefab = barrel;

    level = &MakeLevel("Level_1");
    // Box comes first although its configuration refers to the barrel. This works because copies
    // are made only after the placing step has finished, when both kegs exist.
    Add(*level, crate, "Box", config);
    Add(*level, barrel, "Keg");
    // A second barrel instance makes the choice for `other` ambiguous, so the test can pin down
    // that the first one wins.
    Add(*level, barrel, "Keg 2");
  }

  engine::Template* crate = nullptr;
  engine::Template* barrel = nullptr;
  SceneObject* lamp = nullptr;
  SceneObject* sun = nullptr;
  LinkedConfig* config = nullptr;
  LevelConfigSO* level = nullptr;
};

TEST_F(RemapTest, ReferencesIntoTheTemplateAndToPlacedTemplatesFollowTheInstances) {
  loader->LoadLevelSO(level);
  Step(8);

  SceneObject* box = Placed("Box");
  ASSERT_NE(box, nullptr);
  // The cast succeeds only if the copy kept its derived type; a copy made as a plain
  // ApplyDataConfig would have lost the reference members.
  auto* copy = dynamic_cast<LinkedConfig*>(box->GetComponent<ApplyData>()->configAsset.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, config);
  SceneObject* placedLamp = box->Find("Body/Lamp");
  ASSERT_NE(placedLamp, nullptr);

  EXPECT_EQ(copy->self.get(), box);
  EXPECT_EQ(copy->inside.get(), placedLamp);
  EXPECT_EQ(copy->probe.get(), box->FindChild("Body")->GetComponent<LevelProbe>());
  EXPECT_EQ(copy->second.get(), placedLamp->GetComponents<LevelProbe>()[1]);  // the same place among its kind
  EXPECT_EQ(copy->other.get(), Placed("Keg"));                                 // a placed template: its first instance
  EXPECT_EQ(copy->outside.get(), sun);                                         // anything else is kept
  // Size and order stay the same: the lamp becomes Box's lamp, the sun is kept and null stays
  // null.
  EXPECT_EQ(copy->group, (std::vector<engine::Ref<SceneObject>>{placedLamp, sun, nullptr}));
  EXPECT_EQ(copy->prefab.get(), barrel);  // a template reference is no scene object: left as it is
  EXPECT_EQ(PowerOf("Box"), 8);

  // The shared configuration is untouched.
  EXPECT_EQ(config->self.get(), &crate->root());
  // Were the remapping done in the shared object, it would go on pointing into this one instance,
  // and later copies would start from the wrong references.
  EXPECT_EQ(config->inside.get(), lamp);
}

// A reference into the template whose object the instance no longer has is kept as it was.
TEST_F(RemapTest, AnObjectTheInstanceLacksKeepsItsReference) {
  // Added to the template before the load, so Box is placed with its own "Gone" child, which can
  // then be removed from the instance alone.
  world().CreateObject("Gone", &crate->root());
  config->inside = crate->root().FindChild("Gone");
  // With zero a step handles all its entities in one frame: placing happens in frame 2 and copying
  // in frame 3, which leaves a gap between the two for the removal.
  loader->batchSize = 0;
  loader->LoadLevelSO(level);
  Step(2);  // placed: take the child away before the copy is made
  // Destroyed at once, so the child is already absent when the next frame looks for it.
  world().DestroyImmediate(Placed("Box")->FindChild("Gone"));
  Step();

  auto* copy = dynamic_cast<LinkedConfig*>(Placed("Box")->GetComponent<ApplyData>()->configAsset.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->inside.get(), crate->root().FindChild("Gone"));
}

TEST(RuntimeLevelLoaderPaths, WalkUpAndDownTheHierarchy) {
  engine::World world;
  SceneObject& top = world.CreateObject("Top");
  SceneObject& mid = world.CreateObject("Mid", &top);
  SceneObject& leaf = world.CreateObject("Leaf", &mid);
  SceneObject& apart = world.CreateObject("Apart");
  const Transform& t = top.transform();

  EXPECT_TRUE(RuntimeLevelLoader::IsChildOf(leaf.transform(), t));
  // A transform counts as a child of itself, which matches the empty path it gets below.
  EXPECT_TRUE(RuntimeLevelLoader::IsChildOf(t, t));
  EXPECT_FALSE(RuntimeLevelLoader::IsChildOf(apart.transform(), t));
  EXPECT_EQ(RuntimeLevelLoader::GetPathRelativeTo(leaf.transform(), t), std::optional<std::string>("Mid/Leaf"));
  // An empty path means the ancestor itself, while nullopt means there is no path at all; callers
  // must not treat the two alike.
  EXPECT_EQ(RuntimeLevelLoader::GetPathRelativeTo(t, t), std::optional<std::string>(""));
  EXPECT_EQ(RuntimeLevelLoader::GetPathRelativeTo(apart.transform(), t), std::nullopt);
  EXPECT_EQ(RuntimeLevelLoader::FindChildByPath(top.transform(), "Mid/Leaf"), &leaf.transform());
  EXPECT_EQ(RuntimeLevelLoader::FindChildByPath(top.transform(), ""), &top.transform());
  // "Mid" exists but "Other" does not: a partly matching path gives null, not the deepest object
  // reached.
  EXPECT_EQ(RuntimeLevelLoader::FindChildByPath(top.transform(), "Mid/Other"), nullptr);
  EXPECT_EQ(RuntimeLevelLoader::FindChildByPath(top.transform(), "Leaf"), nullptr);  // direct children only
}

TEST(RuntimeLevelLoaderPaths, AnInstanceIsFoundByItsExactNameOrAsTheFirst) {
  engine::World world;
  std::vector<engine::Ref<SceneObject>> instances{&world.CreateObject("Crate"), &world.CreateObject("Crate B")};
  EXPECT_EQ(RuntimeLevelLoader::FindInstanceByName(instances, ""), instances[0].get());
  EXPECT_EQ(RuntimeLevelLoader::FindInstanceByName(instances, "Crate B"), instances[1].get());
  // The match is case-sensitive, and a name that isn't found does not fall back to the first
  // instance; only an empty name does that.
  EXPECT_EQ(RuntimeLevelLoader::FindInstanceByName(instances, "crate b"), nullptr);
  EXPECT_EQ(RuntimeLevelLoader::FindInstanceByName({}, ""), nullptr);
}

}  // namespace
}  // namespace skate::testing

SKATE_REGISTER_TYPE_NAMED(skate::testing::LinkedConfig, "LinkedConfig")
