// Lifecycle order of components across activation, creation, destroy and instantiate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

// Probe writes each of its callbacks as "tag.event" into this one journal, and the tests compare
// the journal with the order they expect. The journal is static and outlives a test, so the
// fixture empties it in SetUp. Tests that care about the per-frame passes read it whole, and
// others go through Events, which leaves those passes out.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Behaviour {
  SKATE_TYPE(Probe, engine::Behaviour)
 public:
  std::string tagName = "p";
  engine::Ref<engine::SceneObject> destroyOnUpdate;
  static void Bind(engine::TypeBuilder<Probe>& t) {
    t.Field("tagName", &Probe::tagName);
    t.Field("destroyOnUpdate", &Probe::destroyOnUpdate);
  }

 protected:
  // The tag is read at the moment of the call, so renaming a probe changes later entries only.
  void Note(const char* what) { Journal().push_back(tagName + "." + what); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    Note("update");
    // The reference turns false once its target is gone, so later frames do not ask for the
    // destroy again.
    if (destroyOnUpdate) world().Destroy(destroyOnUpdate.get());
  }
  void OnFixedStep() override { Note("fixed"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

class Thrower : public engine::Behaviour {
  SKATE_TYPE(Thrower, engine::Behaviour)
 protected:
  void OnUpdate() override { throw std::runtime_error("boom"); }
};

}  // namespace

SKATE_REGISTER_TYPE(Probe)
SKATE_REGISTER_TYPE(Thrower)

namespace {

using skate::testing::WorldTest;

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Journal().clear();
  }
  // The tag is set after AddComponent. On an active object create and enable have run by then and
  // stand in the journal as "p.create" and "p.enable"; on an inactive one they come later and
  // carry the given tag.
  Probe& AddProbe(engine::SceneObject& o, const std::string& tag) {
    Probe* p = o.AddComponent<Probe>();
    p->tagName = tag;
    return *p;
  }
  // Entries that are not per-frame noise.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : Journal())
      if (e.find(".update") == std::string::npos && e.find(".late") == std::string::npos &&
          e.find(".fixed") == std::string::npos)
        out.push_back(e);
    return out;
  }
};

TEST_F(LifecycleTest, ActiveObjectCreatesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  engine::SceneObject& o = Make("A");
  Probe& p = *o.AddComponent<Probe>();
  p.tagName = "a";  // named after creation: the first two entries carry the default tag
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.create", "p.enable"}));
  Journal().clear();
  // A step of 0.02 s is long enough for one fixed step, so "a.fixed" appears exactly once.
  Frames(1, 0.02f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedOnFirstActivationOnly) {
  engine::SceneObject& o = Make("A");
  o.SetActive(false);
  AddProbe(o, "a");
  // Nothing is logged for an inactive object, not even its creation.
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  o.SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create", "a.enable"}));
  // Going off and on again gives disable and enable, with no second create.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.create", "a.enable", "a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, ActivatingParentReachesChildrenButNotSwitchedOffOnes) {
  engine::SceneObject& parent = Make("P");
  parent.SetActive(false);
  engine::SceneObject& a = Make("A", &parent);
  engine::SceneObject& b = Make("B", &parent);
  // b is off by its own switch, so activating the parent leaves it uncreated and none of its
  // entries appear.
  b.SetActive(false);
  AddProbe(a, "a");
  AddProbe(b, "b");
  // The object's own switch is on, but an inactive parent makes it inactive in the hierarchy.
  EXPECT_FALSE(a.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(b.activeInHierarchy());
  parent.SetActive(false);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
}

TEST_F(LifecycleTest, DisablingBehaviourCallsDisableAndStopsUpdatesButStartWaitsForEnable) {
  engine::SceneObject& o = Make("A");
  o.SetActive(false);
  Probe& p = AddProbe(o, "a");
  // Only the behaviour is off. Activating the object still creates it, while enable and start wait
  // until it is switched on.
  p.setEnabled(false);
  o.SetActive(true);
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create"}));
  p.setEnabled(true);
  Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.create", "a.enable", "a.start"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToEndOfFrame) {
  engine::SceneObject& victim = Make("Victim");
  AddProbe(victim, "v");
  engine::SceneObject& killer = Make("Killer");
  Probe& k = AddProbe(killer, "k");
  k.destroyOnUpdate = &victim;
  engine::Ref<engine::SceneObject> ref(&victim);
  Frames(1);  // victim updates before killer (creation order), both late-update, then victim goes
  std::vector<std::string> j = Journal();
  // Gives the position of an entry's first appearance, so comparing two positions compares their
  // order in time.
  auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
  EXPECT_LT(at("k.update"), at("v.late"));  // still alive for the rest of the frame
  EXPECT_LT(at("v.late"), at("v.disable"));
  EXPECT_LT(at("v.disable"), at("v.destroy"));
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(world().FindObject("Victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRunsDisableAndDestroyNowAndHandlesGoMissing) {
  engine::SceneObject& o = Make("A");
  engine::SceneObject& child = Make("Child", &o);
  Probe& p = AddProbe(child, "c");
  engine::Ref<Probe> pref(&p);
  engine::Ref<engine::SceneObject> cref(&child);
  // Drops the create and enable entries, leaving only what the destroy causes.
  Journal().clear();
  // Destroying the parent takes the child along, and the child's callbacks run inside this call
  // with no frame needed.
  world().DestroyImmediate(&o);
  EXPECT_EQ(Events(), (std::vector<std::string>{"c.disable", "c.destroy"}));
  EXPECT_TRUE(pref == nullptr);
  EXPECT_TRUE(cref == nullptr);
  EXPECT_FALSE(static_cast<bool>(cref));
  // Tells a reference whose target has gone from one that was never set; both compare equal to
  // null.
  EXPECT_TRUE(cref.wasAssigned());
}

TEST_F(LifecycleTest, DestroyingComponentAloneKeepsObject) {
  engine::SceneObject& o = Make("A");
  Probe& p = AddProbe(o, "a");
  // Only the component goes, and at once, since no frame or callback is running.
  world().Destroy(&p);
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(world().FindObject("A"), &o);
}

TEST_F(LifecycleTest, InstantiatingActiveTemplateCreatesCopiesDuringTheCall) {
  engine::Template& t = world().CreateTemplate("Racer");
  // Templates run no callbacks, so the tag is in place before the first entry is written.
  AddProbe(t.root(), "t");
  engine::SceneObject& wheel = world().CreateObject("Wheel", &t.root());
  (void)wheel;
  Frames(1);
  EXPECT_TRUE(Journal().empty());  // a template never runs
  engine::SceneObject& copy = world().Instantiate(t, engine::Vec3(1, 2, 3), engine::math::kIdentity);
  // The copy logs under "t" already in its create callback, so the template's field values must
  // reach it before its callbacks run.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"t.create", "t.enable"}));
  // Only the root's name gets the suffix; the child below is still plain "Wheel".
  EXPECT_EQ(copy.name(), "Racer(Clone)");
  EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
  ASSERT_EQ(copy.childCount(), 1);
  EXPECT_EQ(copy.child(0)->name(), "Wheel");
  EXPECT_NE(copy.GetComponent<Probe>(), t.root().GetComponent<Probe>());
}

TEST_F(LifecycleTest, CallbackOrderFollowsCreationOrder) {
  // B is made before A, so ordering by name would give a different journal.
  engine::SceneObject& b = Make("B");
  engine::SceneObject& a = Make("A");
  AddProbe(b, "b");
  AddProbe(a, "a");
  Journal().clear();
  Frames(1, 0.02f);
  // Each pass goes through both objects before the next pass begins, so "a.start" comes before
  // "b.fixed".
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.start", "a.start", "b.fixed", "a.fixed", "b.update",
                                                 "a.update", "b.late", "a.late"}));
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndOthersStillRun) {
  // Made first, so its exception comes before the probe's turn, and "a.update" shows that the pass
  // carried on.
  Make("T").AddComponent<Thrower>();
  AddProbe(Make("A"), "a");
  Journal().clear();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "a.update"), Journal().end());
}

}  // namespace
