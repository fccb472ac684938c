// The object pool: prewarm, reuse and growth, the idle limit, unknown, repeated and stale returns,
// and spawn requests reaching IPoolInit before the copy is placed and shown.

#include "game/foundation/pool/pool_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/pool/i_pool_init.h"
#include "tests/support/world_test.h"

namespace {

using engine::SceneObject;
using engine::Value;
using engine::Vec3;

// What a pooled effect saw when the pool initialised it.
struct InitRecord {
  // Kept as a bare address to compare with the request's own array; it does not keep that array
  // alive.
  const engine::ValueList* args;
  // This and the two fields below are read inside Init, so they show how far the pool had got with
  // the copy at that point.
  bool activeAtInit;
  SceneObject* parentAtInit;
  Vec3 positionAtInit;
};

// Records the state of its object at each Init call, from which the tests read the pool's order of
// work: parent first, then Init, then placement and activation.
class PoolTestEffect : public engine::Behaviour, public IPoolInit {
  SKATE_TYPE(PoolTestEffect, engine::Behaviour)

 public:
  DisplayLayer layer = DisplayLayer::MainObject;
  bool failInit = false;
  std::vector<InitRecord> inits;

  DisplayLayer Layer() const override { return layer; }
  void SetLayer(DisplayLayer l) override { layer = l; }
  void Init(const engine::ValueArray& args) override {
    SceneObject& o = sceneObject();
    // Recorded before the possible throw, so a failing call is counted as well.
    inits.push_back({args.get(), o.activeSelf(), o.parent(), o.transform().position()});
    if (failInit) throw std::runtime_error("bad arguments");
  }

  // Declares the interface and the two settings to reflection. The layer tests set layer on the
  // template root and rely on it reaching the copies; inits is a per-object record and stays
  // unbound.
  static void Bind(engine::TypeBuilder<PoolTestEffect>& t) {
    t.Implements<IPoolInit>();
    t.Field("layer", &PoolTestEffect::layer);
    t.Field("failInit", &PoolTestEffect::failInit);
  }
};

class PoolManagerTest : public skate::testing::WorldTest {
 protected:
  engine::Template& MakeTemplate(const std::string& name, bool withInit) {
    engine::Template& t = world().CreateTemplate(name);
    if (withInit) t.root().AddComponent<PoolTestEffect>();
    return t;
  }

  // A manager whose pools are set before its creation step, as a scene sets them.
  PoolManager& MakeManager(std::vector<PoolManager::Pool> pools) {
    SceneObject& o = Make("Pools");
    // Activation waits until the pools are assigned, because a pool added after the creation step
    // gets no queue.
    o.SetActive(false);
    auto* pm = o.AddComponent<PoolManager>();
    pm->pools = std::move(pools);
    o.SetActive(true);
    return *pm;
  }

  // The size is the number of copies made in advance, and maxSize is the most that may wait idle.
  // It does not cap the copies in use: with both at 2, three can be out at once and the third is
  // destroyed on its return.
  static PoolManager::Pool PoolOf(engine::Template& t, int size = 10, int maxSize = 50) {
    PoolManager::Pool p;
    p.prefab = &t;
    p.size = size;
    p.maxSize = maxSize;
    return p;
  }

  // Every request uses the same placement, so tests vary only the parent and the arguments, and
  // both may be null.
  SceneObject* SpawnHit(PoolManager& pm, SceneObject* parent = nullptr, engine::ValueArray args = nullptr) {
    return pm.Spawn_Hit(parent, Vec3(1, 2, 3), engine::math::kIdentity, Vec3(1), std::move(args));
  }

  // The flag includes inactive objects, without which the idle copies would not be counted.
  size_t CopiesNamed(const std::string& name) { return world().FindObjectsByName(name, true).size(); }
};

TEST_F(PoolManagerTest, PrewarmMakesEachPoolsCopiesInactive) {
  engine::Template& hit = MakeTemplate("Hit", true);
  engine::Template& land = MakeTemplate("Land", false);
  PoolManager::Pool empty;  // no template: skipped
  PoolManager& pm = MakeManager({PoolOf(hit), PoolOf(land, 3), empty});

  EXPECT_EQ(pm.IdleCount(hit), 10);
  EXPECT_EQ(pm.IdleCount(land), 3);
  std::vector<SceneObject*> copies = world().FindObjectsByName("Hit(Clone)", true);
  // Ten is the default size in PoolOf, so the objects found in the world agree with the idle
  // count.
  ASSERT_EQ(copies.size(), 10u);
  for (SceneObject* c : copies) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->parent(), nullptr);  // made without a parent
  }
}

TEST_F(PoolManagerTest, SpawnReusesOldestCopyAndGrowsWhenEmpty) {
  engine::Template& hit = MakeTemplate("Hit", false);
  PoolManager& pm = MakeManager({PoolOf(hit, 2)});
  // The search result is taken to be in creation order, which is also the queue's order, so index
  // 0 is the copy expected first.
  std::vector<SceneObject*> prewarmed = world().FindObjectsByName("Hit(Clone)", true);

  SceneObject* a = SpawnHit(pm);
  SceneObject* b = SpawnHit(pm);
  SceneObject* c = SpawnHit(pm);  // the queue is empty: a new copy
  EXPECT_EQ(a, prewarmed[0]);
  EXPECT_EQ(b, prewarmed[1]);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(CopiesNamed("Hit(Clone)"), 3u);

  // Returning a, b and c in this order leaves the queue as a, b, c, which is why the next spawn
  // must give a.
  for (SceneObject* o : {a, b, c}) pm.Despawn(o);
  EXPECT_EQ(pm.IdleCount(hit), 3);  // the grown copy joins the same queue
  // A copy is parented to the manager on its return, unlike a prewarmed one, which starts without
  // a parent.
  EXPECT_EQ(c->parent(), &pm.sceneObject());
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(SpawnHit(pm), a);  // first in, first out
}

TEST_F(PoolManagerTest, ReturnsBeyondMaximumIdleAreDestroyed) {
  engine::Template& hit = MakeTemplate("Hit", false);
  PoolManager& pm = MakeManager({PoolOf(hit, 2, 2)});
  // The first two requests empty the queue and the third makes the pool grow, so one copy more
  // than the idle limit is in use.
  SceneObject* spawned[3] = {SpawnHit(pm), SpawnHit(pm), SpawnHit(pm)};
  // Returns are made in the same order, so the first two fill the queue up to its limit of 2 and
  // this third one is the copy to be destroyed.
  engine::Ref<SceneObject> third(spawned[2]);

  for (SceneObject* o : spawned) pm.Despawn(o);
  EXPECT_EQ(pm.IdleCount(hit), 2);
  EXPECT_EQ(third, nullptr);  // outside a frame the destroy is immediate
  EXPECT_EQ(CopiesNamed("Hit(Clone)"), 2u);
}

TEST_F(PoolManagerTest, UnknownReturnsAreDestroyedAndRepeatedReturnsIgnored) {
  engine::Template& hit = MakeTemplate("Hit", false);
  PoolManager& pm = MakeManager({PoolOf(hit, 1)});

  // This object came from no pool, so there is no queue to put it in.
  engine::Ref<SceneObject> stranger(&Make("Stranger"));
  pm.Despawn(stranger.get());
  EXPECT_EQ(stranger, nullptr);
  pm.Despawn(nullptr);  // nothing

  SceneObject* a = SpawnHit(pm);
  SceneObject* b = SpawnHit(pm);
  pm.Despawn(a);
  // Cleared so that the warning found below can only belong to the second return.
  log.Clear();
  pm.Despawn(a);  // a second return of the same copy
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Object Hit(Clone) is already back in its pool; the second return is ignored."));
  EXPECT_EQ(pm.IdleCount(hit), 1);

  // Had it been queued twice, two spawns would hand out the same object twice.
  pm.Despawn(b);
  SceneObject* first = SpawnHit(pm);
  SceneObject* second = SpawnHit(pm);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
}

TEST_F(PoolManagerTest, DestroyedCopiesAreForgotten) {
  engine::Template& hit = MakeTemplate("Hit", false);
  PoolManager& pm = MakeManager({PoolOf(hit, 2, 2)});
  SceneObject& holder = Make("Holder");

  // An idle copy destroyed in its queue, and a spawned copy destroyed with its parent.
  std::vector<SceneObject*> idle = world().FindObjectsByName("Hit(Clone)", true);
  // This copy was at the front of the queue, so the next spawn meets a dead entry first and has to
  // pass over it.
  world().Destroy(idle[0]);
  SceneObject* carried = SpawnHit(pm, &holder);
  ASSERT_EQ(carried, idle[1]);  // the destroyed one was skipped
  EXPECT_EQ(carried->parent(), &holder);
  // The spawned copy goes with its parent without being returned, so the pool now has neither an
  // idle copy nor one in use.
  world().Destroy(&holder);
  EXPECT_EQ(pm.IdleCount(hit), 0);

  SceneObject* fresh = SpawnHit(pm);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  pm.Despawn(fresh);
  // The new copy is accepted under an idle limit of 2, so the two destroyed ones no longer count
  // against it.
  EXPECT_EQ(pm.IdleCount(hit), 1);
}

TEST_F(PoolManagerTest, SpawnArgumentsReachIPoolInitBeforePlacement) {
  engine::Template& hit = MakeTemplate("Hit", true);
  PoolManager& pm = MakeManager({PoolOf(hit, 1)});
  SceneObject& parent = Make("Parent");
  // The parent stands away from the origin to tell world from local placement: a request for (1,
  // 2, 3) applied locally would end at (11, 2, 3).
  parent.transform().setPosition(Vec3(10, 0, 0));
  engine::ValueArray args = engine::MakeArgs({Value(3), Value("spark")});
  const engine::Quat turn = engine::math::Euler(0, 90, 0);

  SceneObject* copy = pm.Spawn_Hit(&parent, Vec3(1, 2, 3), turn, Vec3(2), args);
  ASSERT_NE(copy, nullptr);
  auto* effect = copy->GetComponent<PoolTestEffect>();
  // Exactly one entry also shows that making the copy in advance did not call Init; only the spawn
  // did.
  ASSERT_EQ(effect->inits.size(), 1u);
  const InitRecord& init = effect->inits[0];
  EXPECT_EQ(init.args, args.get());  // the request's own array
  EXPECT_FALSE(init.activeAtInit);
  EXPECT_EQ(init.parentAtInit, &parent);          // the layer's parent is chosen first
  EXPECT_NE(init.positionAtInit, Vec3(1, 2, 3));  // placed only afterwards

  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->parent(), &parent);
  EXPECT_LT(engine::math::Distance(copy->transform().position(), Vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(engine::math::Angle(copy->transform().rotation(), turn), 1e-3f);
  EXPECT_EQ(copy->transform().localScale(), Vec3(2));

  // A failing set-up is logged; the spawner still gets its object.
  pm.Despawn(copy);
  // The pool holds just this one copy, so the next spawn is sure to meet the flag set on it.
  effect->failInit = true;
  // The exception from Init stops inside the pool: the same copy is returned and shown as if the
  // set-up had succeeded.
  EXPECT_EQ(SpawnHit(pm), copy);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Pooled object Hit(Clone) failed to initialise: bad arguments"));
  EXPECT_TRUE(copy->activeSelf());
}

// Where a spawned copy ends up, by its layer and by what the manager and the request name.
struct LayerCase {
  const char* label;
  // When false, the template has no IPoolInit component and the layer field below plays no part.
  bool hasInit;
  DisplayLayer layer;
  // The two flags say which canvases the manager is given. A UI layer whose canvas is unset leaves
  // the copy under its current parent, even if the request names another.
  bool backCanvas;
  bool frontCanvas;
  bool requestParent;
  const char* expectedParent;  // name, or "" for none; "Pools" is the manager after a return
};
// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.label; }

class PoolLayerTest : public PoolManagerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PoolLayerTest, ParentFollowsLayer) {
  const LayerCase& c = GetParam();
  engine::Template& hit = MakeTemplate("Hit", c.hasInit);
  // The layer must be set on the template before the manager exists, because the copies are made
  // from it in advance.
  if (c.hasInit) hit.root().GetComponent<PoolTestEffect>()->layer = c.layer;
  PoolManager& pm = MakeManager({PoolOf(hit, 1)});
  SceneObject& back = Make("Back");
  SceneObject& front = Make("Front");
  SceneObject& requested = Make("Requested");
  // The canvases are assigned after the manager's creation step, so this relies on their being
  // read at each spawn.
  if (c.backCanvas) pm.backCanvas = &back.transform();
  if (c.frontCanvas) pm.frontCanvas = &front.transform();
  // Once returned, a copy waits under the manager.
  pm.Despawn(SpawnHit(pm));

  // The earlier spawn and return left the copy under Pools, so an expected parent of Pools means
  // that this request did not move it.
  SceneObject* copy = SpawnHit(pm, c.requestParent ? &requested : nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent() ? copy->parent()->name() : std::string(), c.expectedParent);
  if (c.hasInit) {
    // One Init for the spawn that warmed up the pool and one for the spawn under test: a reused
    // copy is initialised again.
    EXPECT_EQ(copy->GetComponent<PoolTestEffect>()->inits.size(), 2u);
  }
}

// The UI layers look only at their own canvas, so BackWithoutCanvas stays under Pools although it
// asks for Requested. MainObject and copies without IPoolInit do the reverse: they ignore both
// canvases and follow the request.
INSTANTIATE_TEST_SUITE_P(
    Layers, PoolLayerTest,
    ::testing::Values(LayerCase{"BackWithCanvas", true, DisplayLayer::UI_Back, true, false, true, "Back"},
                      LayerCase{"BackWithoutCanvas", true, DisplayLayer::UI_Back, false, false, true, "Pools"},
                      LayerCase{"FrontWithCanvas", true, DisplayLayer::UI_Front, false, true, true, "Front"},
                      LayerCase{"FrontWithoutCanvasKeepsParent", true, DisplayLayer::UI_Front, false, false, true,
                                "Pools"},
                      LayerCase{"MainWithParent", true, DisplayLayer::MainObject, true, true, true, "Requested"},
                      LayerCase{"MainWithoutParent", true, DisplayLayer::MainObject, true, true, false, "Pools"},
                      LayerCase{"NoInitWithParent", false, DisplayLayer::MainObject, true, true, true, "Requested"},
                      LayerCase{"NoInitWithoutParent", false, DisplayLayer::MainObject, true, true, false, "Pools"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.label); });

TEST_F(PoolManagerTest, MissingPoolsWarnAndSpawnNothing) {
  engine::Template& hit = MakeTemplate("Hit", false);
  PoolManager& pm = MakeManager({PoolOf(hit, 1)});

  // Only one pool is listed, and it does not serve this request, so there is no template to spawn
  // from.
  EXPECT_EQ(pm.Spawn_GroundFromHigh(nullptr, Vec3(0), engine::math::kIdentity, Vec3(1), nullptr), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Prefab GroundFromHigh not assigned in PoolManager pools list."));

  // A pool listed after the manager was created has no queue.
  engine::Template& late = MakeTemplate("Late", false);
  // The request picks this second entry whatever its template is called, so the refusal changes
  // from an unassigned prefab to a missing queue, and the warning names Late.
  pm.pools.push_back(PoolOf(late));
  EXPECT_EQ(pm.Spawn_GroundFromHigh(nullptr, Vec3(0), engine::math::kIdentity, Vec3(1), nullptr), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Pool for prefab Late does not exist!"));

  PoolManager& bare = MakeManager({});
  EXPECT_EQ(SpawnHit(bare), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Prefab Hit not assigned in PoolManager pools list."));
}

TEST_F(PoolManagerTest, SpawnRequestsReachThePoolByName) {
  // The node adapters call the pool through its registered methods.
  engine::Template& hit = MakeTemplate("Hit", true);
  PoolManager& pm = MakeManager({PoolOf(hit, 1)});
  // A null result here would mean that the method is not registered under this name, which the
  // asserts catch before Invoke is used.
  const engine::MethodInfo* spawn = pm.type()->FindMethod("Spawn_Hit");
  const engine::MethodInfo* despawn = pm.type()->FindMethod("Despawn");
  ASSERT_NE(spawn, nullptr);
  ASSERT_NE(despawn, nullptr);
  engine::ValueArray args = engine::MakeArgs({Value(1.5f)});

  // The values follow the order of the spawn method's parameters, and the empty first one stands
  // for no parent.
  Value result = spawn->Invoke(
      &pm, {Value(), Value(Vec3(4, 5, 6)), Value(engine::math::kIdentity), Value(Vec3(1)), Value::Array(args)});
  // The result comes back as a general object, so the cast also checks that it really is a scene
  // object.
  auto* copy = dynamic_cast<SceneObject*>(result.asObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<PoolTestEffect>()->inits.at(0).args, args.get());
  despawn->Invoke(&pm, {Value(copy)});
  EXPECT_EQ(pm.IdleCount(hit), 1);
}

}  // namespace

SKATE_REGISTER_TYPE(PoolTestEffect)
