// Hierarchy paths of bindings: taking them, resolving them in both modes, and keeping the path of an
// object that is not there yet.

#include <gtest/gtest.h>

#include "game/foundation/binder/binding_paths.h"
#include "tests/game/foundation/binder_test_types.h"

namespace skate::testing {
namespace {

using engine::SceneObject;

// Root / Rig (the reference object) / Body / Wheel, with Sleeping (inactive) / Pillow beside it, a
// second top-level object Other and an object whose name holds a slash.
class BinderPathsTest : public BinderTest {
 protected:
  void SetUp() override {
    BinderTest::SetUp();
    root = &Make("Root");
    rig = &Make("Rig", root);
    body = &Make("Body", rig);
    wheel = &Make("Wheel", body);
    sleeping = &Make("Sleeping", rig);
    pillow = &Make("Pillow", sleeping);
    sleeping->SetActive(false);
    other = &Make("Other");
    slashed = &Make("a/b", rig);
    hiddenTop = &Make("Hidden");
    Make("Inside", hiddenTop);
    hiddenTop->SetActive(false);
  }
  SceneObject *root, *rig, *body, *wheel, *sleeping, *pillow, *other, *slashed, *hiddenTop;
};

TEST_F(BinderPathsTest, HierarchyPathUnderEachMode) {
  EXPECT_EQ(HierarchyPath(wheel, rig, PathBindingMode::Relative), "Body/Wheel");
  EXPECT_EQ(HierarchyPath(wheel, rig, PathBindingMode::SceneAbsolute), "Root/Rig/Body/Wheel");
  EXPECT_EQ(HierarchyPath(wheel, nullptr, PathBindingMode::SceneAbsolute), "Root/Rig/Body/Wheel");
  // Not below the reference object, the reference object itself, no reference, no object.
  EXPECT_EQ(HierarchyPath(other, rig, PathBindingMode::Relative), "");
  EXPECT_EQ(HierarchyPath(root, rig, PathBindingMode::Relative), "");
  EXPECT_EQ(HierarchyPath(rig, rig, PathBindingMode::Relative), "");
  EXPECT_EQ(HierarchyPath(wheel, nullptr, PathBindingMode::Relative), "");
  EXPECT_EQ(HierarchyPath(nullptr, rig, PathBindingMode::SceneAbsolute), "");
}

TEST_F(BinderPathsTest, ResolvesPathsInEachMode) {
  struct Case {
    const char* path;
    PathBindingMode mode;
    const char* expected;  // name of the object found, nullptr for none
  };
  const Case cases[] = {
      {"Body/Wheel", PathBindingMode::Relative, "Wheel"},
      {"", PathBindingMode::Relative, "Rig"},
      {"/Body//Wheel/", PathBindingMode::Relative, "Wheel"},  // empty segments are skipped
      {"Body/Nope", PathBindingMode::Relative, nullptr},
      {"Wheel", PathBindingMode::Relative, nullptr},  // only direct children, step by step
      {"Sleeping/Pillow", PathBindingMode::Relative, "Pillow"},
      {"a/b", PathBindingMode::Relative, nullptr},  // a name holding "/" cannot be addressed
      {"Root/Rig/Body/Wheel", PathBindingMode::SceneAbsolute, "Wheel"},
      {"Root", PathBindingMode::SceneAbsolute, "Root"},
      {"", PathBindingMode::SceneAbsolute, nullptr},
      {"Root/Rig/Sleeping/Pillow", PathBindingMode::SceneAbsolute, "Pillow"},  // inactive further down
      {"Sleeping/Pillow", PathBindingMode::SceneAbsolute, nullptr},  // first object inactive
      {"Hidden/Inside", PathBindingMode::SceneAbsolute, nullptr},
      {"Body/Wheel", PathBindingMode::SceneAbsolute, "Wheel"},  // the first name is searched anywhere
      {"//Root/Other", PathBindingMode::SceneAbsolute, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.mode == PathBindingMode::Relative ? " (Relative)" : " (SceneAbsolute)"));
    SceneObject* found = FindObjectByPath(c.path, rig, c.mode);
    EXPECT_EQ(found ? found->name() : std::string("none"), c.expected ? c.expected : "none");
  }
  EXPECT_EQ(FindObjectByPath("Body", nullptr, PathBindingMode::Relative), nullptr);
}

TEST_F(BinderPathsTest, RefreshReferencesFillsOnlyMissingObjectsWithAPath) {
  BindingData b;
  b.sourceObject = other;
  b.sourcePath = "Body/Wheel";  // present objects are left alone, whatever their path says
  b.targetPath = "Body";
  b.RefreshReferences(rig);
  EXPECT_EQ(b.sourceObject.get(), other);
  EXPECT_EQ(b.targetObject.get(), body);

  BindingData empty;  // an empty path is never resolved, even though it would mean the reference object
  empty.RefreshReferences(rig);
  EXPECT_EQ(empty.sourceObject.get(), nullptr);
  EXPECT_EQ(empty.targetObject.get(), nullptr);
}

TEST_F(BinderPathsTest, ReplacingObjectsRecomputesPathsOnlyOnChange) {
  BindingData b;
  b.sourceObject = wheel;
  b.sourcePath = "kept as authored";
  b.targetObject = body;
  b.targetPathMode = PathBindingMode::SceneAbsolute;
  b.ReplaceSourceObject(wheel, rig);  // the object already held: nothing changes, paths included
  EXPECT_EQ(b.sourcePath, "kept as authored");
  EXPECT_EQ(b.targetPath, "");

  b.ReplaceSourceObject(pillow, rig);
  EXPECT_EQ(b.sourcePath, "Sleeping/Pillow");
  EXPECT_EQ(b.targetPath, "Root/Rig/Body");
}

// Mended: a side whose object is missing keeps its path instead of losing it.
TEST_F(BinderPathsTest, UpdatePathsKeepsThePathOfAMissingObject) {
  BindingData b;
  b.sourceObject = wheel;
  b.targetPath = "Spawned/Later";
  b.UpdatePaths(rig);
  EXPECT_EQ(b.sourcePath, "Body/Wheel");
  EXPECT_EQ(b.targetPath, "Spawned/Later");
}

TEST_F(BinderPathsTest, DescriptionNamesKindObjectsAndPaths) {
  BindingData b = Link(BindingType::EventToMethod, wheel, "BinderEmitter", "onPing", nullptr, "BinderReceiver", "Ping");
  b.sourcePath = "Body/Wheel";
  b.targetPathMode = PathBindingMode::SceneAbsolute;
  b.targetPath = "Root/Gone";
  EXPECT_EQ(b.Describe(false), "EventToMethod: Wheel.BinderEmitter -> [Missing].BinderReceiver");
  EXPECT_EQ(b.Describe(true),
            "EventToMethod: Wheel.BinderEmitter -> [Missing].BinderReceiver\nSource Path (Relative): Body/Wheel"
            "\nTarget Path (SceneAbsolute): Root/Gone");
}

// Mended: at creation the path of an object that does not exist yet is kept, so the fixed-step check
// finds the object once it appears and the binding runs from then on.
TEST_F(BinderPathsTest, PathOfAnObjectSpawnedAfterCreationStillBinds) {
  SceneObject& host = Make("Host");
  SceneObject& source = Make("Source", &host);
  source.AddComponent<BinderValues>()->ratio = 4.0f;
  BindingData b = Link(BindingType::FieldToField, &source, "BinderValues", "ratio", nullptr, "BinderValues", "ratio");
  b.targetPath = "Late";
  ObjectBinder& binder = AddBinder(host, {b}, [](ObjectBinder& o) {
    o.autoCheckMissingReferences = true;
    o.isRealtimeUpdate = true;
    o.enableDetailedLogging = true;
  });
  EXPECT_EQ(binder.bindings[0].targetPath, "Late");
  EXPECT_EQ(binder.bindings[0].sourcePath, "Source");
  Frames(2);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Warning, "[ObjectBinder] Failed to rebind target object at path (Relative): Late"));

  SceneObject& late = Make("Late", &host);
  auto* target = late.AddComponent<BinderValues>();
  Frames(2);
  EXPECT_EQ(binder.bindings[0].targetObject.get(), &late);
  EXPECT_TRUE(log.Has("[ObjectBinder] Rebound target object to Late using path (Relative): Late"));
  EXPECT_EQ(target->ratio, 4.0f);
}

}  // namespace
}  // namespace skate::testing
