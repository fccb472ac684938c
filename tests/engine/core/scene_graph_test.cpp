// Scene graph: weak handles, transforms in a hierarchy, searches, copies with remapped references,
// scene loads (single, additive, asynchronous) and objects kept across loads.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// The tests grow small object trees in the world of the WorldTest fixture and check handles,
// transforms, searches, component queries, copies and scene loads against them. Pointer and Link
// hold references in the forms the copy test follows: an object, a component, a list and a nested
// record. SceneTest puts scene builders into a catalog by name, and the load tests ask the world
// for those names. KeepsItself and SceneSwitcher call the world from their own callbacks, one
// while its scene wakes, the other during a frame. Outside a frame a synchronous load is complete
// on return; inside one it waits for the frame's end.
struct Link : engine::Record {
  SKATE_TYPE(Link, engine::Record)
  engine::Ref<engine::SceneObject> target;
  std::string label;
  static void Bind(engine::TypeBuilder<Link>& t) {
    t.Field("target", &Link::target);
    t.Field("label", &Link::label);
  }
};

class Pointer : public engine::Behaviour {
  SKATE_TYPE(Pointer, engine::Behaviour)
 public:
  engine::Ref<engine::SceneObject> other;       // inside or outside the copied tree
  engine::Ref<engine::Transform> otherTransform;
  std::vector<engine::Ref<engine::SceneObject>> list;
  std::vector<Link> links;
  int hidden = 0;  // not serialized: a copy starts from the default
  static void Bind(engine::TypeBuilder<Pointer>& t) {
    t.Field("other", &Pointer::other);
    t.Field("otherTransform", &Pointer::otherTransform);
    t.Field("list", &Pointer::list);
    t.Field("links", &Pointer::links);
    // Binding a field does not by itself make copies carry it: the copy test sets 7 on the
    // template and expects 0 in the copy.
    t.Field("hidden", &Pointer::hidden).Private();
  }
};

// Moves its object to the kept scene as soon as it is created, as the kept managers do.
class KeepsItself : public engine::Behaviour {
  SKATE_TYPE(KeepsItself, engine::Behaviour)
 public:
  static void Bind(engine::TypeBuilder<KeepsItself>&) {}

 protected:
  // This runs while the loading scene is still waking its roots, so the root leaves that scene in
  // the middle of the pass.
  void OnCreate() override { engine::World::Current().KeepAcrossLoads(sceneObject()); }
};

}  // namespace

SKATE_REGISTER_TYPE(Link)
SKATE_REGISTER_TYPE(Pointer)
SKATE_REGISTER_TYPE(KeepsItself)

namespace {

using skate::testing::WorldTest;
using engine::Vec3;

TEST_F(WorldTest, WeakHandlesGoMissingAfterDestroyAndSlotsAreNotConfused) {
  engine::SceneObject& a = Make("A");
  engine::Ref<engine::SceneObject> ra(&a);
  // The id is read before the destroy, because the reference `a` dangles afterwards.
  engine::InstanceId id = a.instanceId();
  world().DestroyImmediate(&a);
  EXPECT_TRUE(ra == nullptr);
  engine::SceneObject& b = Make("B");  // may take the freed slot
  EXPECT_TRUE(ra == nullptr);
  // If the id were reused along with the slot, the old handle could take B for A.
  EXPECT_NE(b.instanceId(), id);
  // A reference boxed in a Value is weak too, and reads as null once its object is gone.
  engine::Value boxed(&b);
  world().DestroyImmediate(&b);
  EXPECT_TRUE(boxed.isNull());
  EXPECT_EQ(boxed.asObject(), nullptr);
}

TEST_F(WorldTest, TransformsComposeThroughTheHierarchyAndReparentKeepsWorldPose) {
  engine::SceneObject& parent = Make("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(engine::math::Euler(0, 90, 0));
  parent.transform().setLocalScale({2, 2, 2});
  engine::SceneObject& child = Make("Child", &parent);
  child.transform().setLocalPosition({0, 0, 1});
  // Turning 90 degrees about y takes local +z to world +x; the scale doubles the offset.
  EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(12, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(child.transform().forward(), Vec3(1, 0, 0)), 0, 1e-5f);
  // The point is the child's own world position, so it maps to the child's origin. In the parent's
  // space the same point would be (0, 0, 1).
  EXPECT_NEAR(glm::distance(child.transform().InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0)), 0, 1e-5f);
  // Keeping the world pose means rewriting the local values: the local scale goes from 1 to 2 to
  // take over what the parent contributed.
  child.SetParent(nullptr, true);
  EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(12, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(child.transform().localScale(), Vec3(2, 2, 2)), 0, 1e-5f);
  // Without keeping the pose, the local values stay and the world pose moves. The local position
  // remains (12, 0, 0), which under this parent is (10, 0, -24) in the world.
  child.SetParent(&parent, false);
  EXPECT_NEAR(glm::distance(child.transform().localPosition(), Vec3(12, 0, 0)), 0, 1e-5f);
}

TEST_F(WorldTest, FindsByNameAndPathOnlyActiveObjects) {
  engine::SceneObject& root = Make("Root");
  engine::SceneObject& mid = Make("Mid", &root);
  engine::SceneObject& leaf = Make("Leaf", &mid);
  EXPECT_EQ(world().FindObject("Leaf"), &leaf);
  EXPECT_EQ(world().FindObject("Root/Mid/Leaf"), &leaf);
  EXPECT_EQ(root.Find("Mid//Leaf/"), &leaf);  // empty segments are skipped
  EXPECT_EQ(root.Find("/"), nullptr);          // no segment names no object, not the object itself
  EXPECT_EQ(root.Find("Mid/Nope/Leaf"), nullptr);
  EXPECT_EQ(leaf.HierarchyPath(), "Root/Mid/Leaf");
  EXPECT_EQ(leaf.HierarchyPath(&root), "Mid/Leaf");
  EXPECT_EQ(leaf.HierarchyPath(&leaf), "Root/Mid/Leaf");  // not below itself: the whole path
  EXPECT_EQ(root.transform().Find("Mid/Leaf"), &leaf.transform());
  // Only the middle object is switched off. The leaf's own flag is untouched, yet it counts as
  // inactive because an ancestor is.
  mid.SetActive(false);
  EXPECT_EQ(world().FindObject("Leaf"), nullptr);
  EXPECT_EQ(root.Find("Mid/Leaf"), &leaf);  // a path below an object finds inactive ones too
  EXPECT_EQ(world().FindObjectsByName("Leaf", true).size(), 1u);
}

TEST_F(WorldTest, ComponentQueriesCoverSelfChildrenParentsAndInterfacesOfTypes) {
  engine::SceneObject& root = Make("Root");
  engine::SceneObject& child = Make("Child", &root);
  Pointer* p = child.AddComponent<Pointer>();
  EXPECT_EQ(root.GetComponentInChildren<Pointer>(), p);
  // The search upwards starts at the object itself, so the child's own transform is found before
  // Root's.
  EXPECT_EQ(child.GetComponentInParent<engine::Transform>(), &child.transform());
  EXPECT_EQ(child.GetComponent("Pointer"), p);
  EXPECT_EQ(child.GetComponent(engine::Behaviour::StaticType()), p);
  // Later components of a type by their index among those of the type.
  Pointer* second = child.AddComponent<Pointer>();
  // The index counts only components that match the type, derived ones included. The transform is
  // not among the behaviours, so the two Pointers are 0 and 1.
  EXPECT_EQ(child.GetComponent(engine::Behaviour::StaticType(), 1), second);
  // An index past the last match, or a negative one, gives null.
  EXPECT_EQ(child.GetComponent(Pointer::StaticType(), 2), nullptr);
  EXPECT_EQ(child.GetComponent(Pointer::StaticType(), -1), nullptr);
  EXPECT_EQ(world().FindObjectOfType<Pointer>(), p);
  child.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Pointer>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Pointer>(true), p);
}

TEST_F(WorldTest, CopyRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  engine::SceneObject& outside = Make("Outside");
  engine::Template& t = world().CreateTemplate("Racer");
  // Parenting the board to the template's root makes it part of the copied tree, which is what
  // decides that references to it are remapped.
  engine::SceneObject& board = world().CreateObject("Board", &t.root());
  Pointer* p = t.root().AddComponent<Pointer>();
  p->other = &board;
  p->otherTransform = &board.transform();
  // One list mixes the three cases: an object inside the tree, one outside it, and the root
  // itself. Their order must survive the copy.
  p->list = {&board, &outside, &t.root()};
  Link l;
  l.target = &board;
  l.label = "board";
  p->links = {l};
  p->hidden = 7;

  engine::SceneObject& copy = world().Instantiate(t);
  auto* cp = copy.GetComponent<Pointer>();
  engine::SceneObject* copiedBoard = copy.FindChild("Board");
  ASSERT_NE(cp, nullptr);
  ASSERT_NE(copiedBoard, nullptr);
  EXPECT_EQ(cp->other.get(), copiedBoard);
  EXPECT_EQ(cp->otherTransform.get(), &copiedBoard->transform());
  ASSERT_EQ(cp->list.size(), 3u);
  EXPECT_EQ(cp->list[0].get(), copiedBoard);
  EXPECT_EQ(cp->list[1].get(), &outside);
  EXPECT_EQ(cp->list[2].get(), &copy);  // the template's root becomes the copy's root
  ASSERT_EQ(cp->links.size(), 1u);
  EXPECT_EQ(cp->links[0].target.get(), copiedBoard);
  EXPECT_EQ(cp->links[0].label, "board");
  EXPECT_EQ(cp->hidden, 0);
  EXPECT_EQ(p->other.get(), &board);  // the template is untouched

  // A copy of a live object works the same way.
  engine::SceneObject& second = world().Instantiate(copy);
  // The reference has to lead to the second copy's own board, not to the first copy's, although
  // the first copy was the source.
  EXPECT_EQ(second.GetComponent<Pointer>()->other.get(), second.FindChild("Board"));
}

class SceneTest : public WorldTest {
 protected:
  static void RegisterScenes() {
    engine::SceneCatalog::Register("TestA", [](engine::World& w, engine::Scene&) {
      w.CreateObject("A1");
      w.CreateObject("A2").AddComponent<Pointer>();
    });
    engine::SceneCatalog::Register("TestB", [](engine::World& w, engine::Scene&) { w.CreateObject("B1"); });
  }
  // The base fixture is set up first. Registration runs again before each test, so the catalog
  // must accept a name it already has when several tests share a process.
  void SetUp() override {
    WorldTest::SetUp();
    RegisterScenes();
  }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsKeptObjects) {
  ASSERT_TRUE(world().LoadScene("TestA"));
  engine::SceneObject& keeper = Make("Keeper");
  // The keeper was made after TestA loaded, so without this call it would go away with the
  // replaced scenes.
  world().KeepAcrossLoads(keeper);
  EXPECT_NE(world().FindObject("A2"), nullptr);
  ASSERT_TRUE(world().LoadScene("TestB"));
  EXPECT_EQ(world().FindObject("A2"), nullptr);
  EXPECT_NE(world().FindObject("B1"), nullptr);
  // Comparing addresses shows that the same object survived, not a copy of it.
  EXPECT_EQ(world().FindObject("Keeper"), &keeper);
  ASSERT_TRUE(world().LoadScene("TestA", engine::LoadMode::Additive));
  EXPECT_NE(world().FindObject("B1"), nullptr);
  EXPECT_NE(world().FindObject("A1"), nullptr);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(world().activeScene().name(), "TestB");
}

TEST_F(SceneTest, ARootKeptWhileTheSceneWakesLeavesEveryOtherRootAwake) {
  // Keepers stand between plain roots and next to each other because each one leaves the list
  // while it is walked. With a plain index, removing Keeper 1 at 0 would shift After 1 into its
  // place, and the step to 1 would pass over it.
  engine::SceneCatalog::Register("TestKeepers", [](engine::World& w, engine::Scene&) {
    w.CreateObject("Keeper 1").AddComponent<KeepsItself>();
    w.CreateObject("After 1");
    w.CreateObject("Keeper 2").AddComponent<KeepsItself>();
    w.CreateObject("Keeper 3").AddComponent<KeepsItself>();
    w.CreateObject("After 3");
  });
  ASSERT_TRUE(world().LoadScene("TestKeepers"));
  // A search by name finds only active objects, in the kept scene as well as the loaded one.
  for (const char* name : {"Keeper 1", "After 1", "Keeper 2", "Keeper 3", "After 3"})
    EXPECT_NE(world().FindObject(name), nullptr) << name << " is asleep";
  EXPECT_EQ(world().keptScene().rootObjects().size(), 3u);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  Make("Here");
  EXPECT_FALSE(world().LoadScene("Nowhere"));
  // The asynchronous form reports an unknown name with a null operation, so callers must test the
  // result before using it.
  EXPECT_EQ(world().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded: no scene of that name is known"));
  EXPECT_NE(world().FindObject("Here"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = world().LoadSceneAsync("TestB");
  ASSERT_NE(op, nullptr);
  // This has to be set before the first frame runs, or the load could activate the scene within
  // the six frames below.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.Subscribe([&] { ++completed; });
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    progress.push_back(op->progress);
  }
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world().FindObject("B1"), nullptr);
  // Progress may stand still while the load is held, but it must not go back.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  op->allowSceneActivation = true;
  // One frame after permission is given, progress goes from 0.9 to 1, the scene's objects exist
  // and the completion event has fired once.
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_NE(world().FindObject("B1"), nullptr);
}

}  // namespace

namespace {

class SceneSwitcher : public engine::Behaviour {
  SKATE_TYPE(SceneSwitcher, engine::Behaviour)
 public:
  bool stillHereAfterRequest = false;

 protected:
  void OnUpdate() override {
    // The request comes from an object that the load will destroy, so the world puts it off until
    // the frame's end and this call can finish on a live component.
    world().LoadScene("TestB");
    stillHereAfterRequest = world().FindObject("Switcher") != nullptr;
  }
};

TEST_F(SceneTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
  engine::SceneObject& o = Make("Switcher");
  auto* s = o.AddComponent<SceneSwitcher>();
  // The weak handle is taken before the frame, since the load inside it destroys the object and
  // leaves `o` and `s` dangling.
  engine::Ref<engine::SceneObject> ref(&o);
  Frames(1);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_NE(world().FindObject("B1"), nullptr);
  (void)s;
}

}  // namespace

SKATE_REGISTER_TYPE(SceneSwitcher)
