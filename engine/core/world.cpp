/*
 * Drives scene objects through their lives: components are created, enabled, started, updated,
 * disabled and destroyed here, and Step fixes when each of these happens within a frame.
 * Activation spreads from scene to root to child through SetActiveState and Deactivate, which call
 * back into components that may in turn change the same objects and lists. The code therefore sets
 * its flags before each callback, walks by index, leaves empty slots instead of erasing, and
 * compacts at the end of the frame or just before a sort. Destroys and scene loads asked for
 * inside a frame are queued and carried out once the passes are over. Objects are owned by their
 * parent or scene, while the queues hold handles that may have gone stale.
 */
#include "engine/core/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/reflect/type_info.h"

namespace engine {
namespace {
// Set by the constructor and put back by the destructor through previous_, so nested worlds form a
// chain and have to end in reverse order of creation. Step also switches it for the length of a
// frame.
World* g_current = nullptr;
// More fixed steps than this in one frame are dropped (the scaled frame time is also bounded).
constexpr int kMaxFixedStepsPerFrame = 50;

void ReportFailure(const Object& where, const char* phase, const std::exception& e) {
  Log::Error(fmt::format("{} in {} of '{}': {}", "Exception", phase, where.name(), e.what()), &where);
}

// Runs one lifecycle callback; a failure is logged and the frame goes on.
template <class F>
void Guarded(const Object& where, const char* phase, F call) {
  // Only exceptions derived from std::exception stop here; any other type passes on to the caller.
  try {
    call();
  } catch (const std::exception& e) {
    ReportFailure(where, phase, e);
  }
}
}  // namespace

World::World() {
  previous_ = g_current;
  g_current = this;
  // The kept scene is live at once, so objects in it can be active. The template scene is not
  // switched live here, and SetActiveState requires a live scene, which keeps template objects
  // from waking.
  kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", SceneKind::Persistent);
  kept_->live_ = true;
  templates_ = std::make_unique<Scene>(*this, "Templates", SceneKind::TemplateStorage);
  auto first = std::make_unique<Scene>(*this, "Untitled", SceneKind::Normal);
  first->live_ = true;
  active_ = first.get();
  scenes_.push_back(std::move(first));
}

World::~World() {
  // The order matters. Scenes go while routines, assets and physics still exist, because OnDisable
  // and OnDestroy may use them. Assets go before the template scene because a Template holds a
  // plain pointer to a root stored there. Physics goes after all scenes, and the previous world
  // becomes current only at the very end.
  tearingDown_ = true;
  for (auto& s : scenes_) ClearScene(*s);
  ClearScene(*kept_);
  routines_.Clear();
  assets_.Clear();
  ClearScene(*templates_);
  scenes_.clear();
  physics_ = nullptr;
  ownedPhysics_.reset();
  g_current = previous_;
}

// A stepper owned from an earlier call is freed by the assignment. Passing null leaves the world
// without physics, which Step allows for.
void World::adoptPhysics(std::unique_ptr<PhysicsStepper> physics) {
  ownedPhysics_ = std::move(physics);
  physics_ = ownedPhysics_.get();
}

World& World::Current() {
  if (!g_current) throw std::logic_error("No world is running");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

// Marks an object whose lifecycle work is on the stack: freeing it (or an ancestor) now would pull
// it from under that work.
struct World::BusyScope {
  std::vector<const SceneObject*>& busy;
  BusyScope(World& w, const SceneObject& o) : busy(w.busy_) { busy.push_back(&o); }
  ~BusyScope() { busy.pop_back(); }
};

// Climbs from each busy object to its root, so an object counts as busy when it or a descendant
// is. With C under B under A and C busy, A, B and C all give true, while a sibling of C gives
// false. A component stands for its scene object; templates and data assets are not busy.
bool World::IsBusy(const Object& object) const {
  const SceneObject* target = dynamic_cast<const SceneObject*>(&object);
  if (!target)
    if (auto* c = dynamic_cast<const Component*>(&object); c && c->attached()) target = &c->sceneObject();
  if (!target) return false;
  for (const SceneObject* b : busy_)
    for (const SceneObject* o = b; o; o = o->parent())
      if (o == target) return true;
  return false;
}

// Registers a component and, when its object is already active, creates and enables it before
// returning. On an inactive object that work waits for SetActiveState.
void World::NotifyAttached(Component& c) {
  c.order_ = nextOrder_++;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->executionOrder_ = Behaviour::ExecutionOrderOf(b->type());
    // Appending keeps the list in order unless a lower order comes after a higher one.
    if (b->executionOrder_ < highestExecutionOrder_) behavioursUnordered_ = true;
    // This maximum is not lowered when behaviours leave. With orders 0 and 10 present, adding 5
    // marks the list unordered, since 5 < 10. If the 10 has gone by then, the cost is one needless
    // sort.
    highestExecutionOrder_ = std::max(highestExecutionOrder_, b->executionOrder_);
    b->registryIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    b->framePasses_ = Behaviour::FramePassesOf(*b);
    if (!passListsStale_)  // the new place is the last one: each list stays in order
      for (int pass = 0; pass < static_cast<int>(passLists_.size()); ++pass)
        if (b->framePasses_ & (1u << pass)) passLists_[pass].push_back(static_cast<uint32_t>(b->registryIndex_));
  }
  if (c.sceneObject().activeInHierarchy_) CreateAndEnable(c);
}

// Used both for a component added to an active object and for each component of an object being
// activated. False tells SetActiveState to stop its walk, because a callback has switched the
// object off. A destroyed component returns true so that the others still get their turn.
bool World::CreateAndEnable(Component& c) {
  SceneObject& o = c.sceneObject();
  if (c.destroyed_) return true;
  BusyScope busy(*this, o);
  if (!c.created_) {
    // Set before the call, so that reaching this component again from inside OnCreate does not
    // create it twice.
    c.created_ = true;
    Guarded(c, "OnCreate", [&] { c.OnCreate(); });
    if (!o.activeInHierarchy_) return false;  // the object switched itself off
  }
  if (c.enabledSelf() && !c.enabledCalled_) EnableNow(c);
  return o.activeInHierarchy_;
}

// The flag goes up before OnEnable, so a component that switches itself off in there gets its
// matching OnDisable. The start is queued by handle, since the behaviour may be gone before the
// queue runs. Enabling it twice before its first start queues it twice; RunPendingStarts skips the
// second entry through started_.
void World::EnableNow(Component& c) {
  c.enabledCalled_ = true;
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) startQueue_.push_back(b->handle());
}

void World::DisableNow(Component& c) {
  c.enabledCalled_ = false;
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Leaves a null slot rather than erasing: loops over behaviours_ may be under way, and passLists_
// stores places in it. The index of -1 makes a second call do nothing.
void World::NotifyDetached(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->registryIndex_ < behaviours_.size() && behaviours_[b->registryIndex_] == b) {
      behaviours_[b->registryIndex_] = nullptr;
      ++behaviourHoles_;
    }
    b->registryIndex_ = static_cast<size_t>(-1);
  }
}

// A root object takes its parent state from its scene's live_ flag, so nothing wakes in a scene
// that is still being built.
void World::RefreshActivation(SceneObject& o) {
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->live_);
  SetActiveState(o, parentActive);
}

void World::SetActiveState(SceneObject& o, bool parentActive) {
  bool want = parentActive && o.activeSelf_ && o.scene_ && o.scene_->live_;
  // No change here means none below, so the walk can end: children are brought into line whenever
  // their parent's state changes.
  if (want == o.activeInHierarchy_) return;
  if (!want) {
    Deactivate(o);
    return;
  }
  BusyScope busy(*this, o);
  // Set before the callbacks, so a component that one of them adds is enabled at once by
  // NotifyAttached. The loop below meets it again, but created_ and enabledCalled_ prevent a
  // second call. The loops use indices because callbacks can grow both vectors.
  o.activeInHierarchy_ = true;
  for (size_t i = 0; i < o.components_.size(); ++i)
    if (!CreateAndEnable(*o.components_[i])) return;
  // The state is read anew for each child, so if one child switches this object off, the remaining
  // children are not woken.
  for (size_t i = 0; i < o.children_.size(); ++i) SetActiveState(*o.children_[i], o.activeInHierarchy_);
}

// The flag drops first, so a nested call for the same object returns at once. Each behaviour's
// routines stop before its OnDisable runs, and the object's own components are disabled before its
// children.
void World::Deactivate(SceneObject& o) {
  if (!o.activeInHierarchy_) return;
  BusyScope busy(*this, o);
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.StopAllOwnedBy(*b);
    if (c.enabledCalled_) DisableNow(c);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) Deactivate(*o.children_[i]);
}

void World::EnableBehaviour(Behaviour& b, bool on) { EnableComponent(b, on); }

// Does nothing while the object is inactive or the component not yet created; CreateAndEnable
// reads enabledSelf when activation comes.
void World::EnableComponent(Component& c, bool on) {
  SceneObject& o = c.sceneObject();
  if (!o.activeInHierarchy_ || !c.created_ || c.destroyed_) return;
  BusyScope busy(*this, o);
  if (on && !c.enabledCalled_)
    EnableNow(c);
  else if (!on && c.enabledCalled_)
    DisableNow(c);
}

// The size is read on each turn, so behaviours enabled by an OnStart are started in this same
// call. One that is disabled by now is dropped from the queue and queued again by EnableNow when
// it is next enabled.
void World::RunPendingStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    auto* b = static_cast<Behaviour*>(startQueue_[i].Get());
    if (!b || b->started_ || !b->enabledCalled_) continue;
    b->started_ = true;
    Guarded(*b, "OnStart", [&] { b->OnStart(); });
  }
  startQueue_.clear();
}

template <class F>
void World::Dispatch(int pass, F call) {
  // Sorted only here, between passes, never while a pass walks the list.
  if (behavioursUnordered_) OrderBehaviours();
  // Has to follow the sort, which marks the lists stale because it changes the places they store.
  if (passListsStale_) RebuildPassLists();
  const std::vector<uint32_t>& list = passLists_[pass];
  size_t n = list.size();  // behaviours added during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[list[i]];
    // Checked at the moment of the call, so a behaviour that an earlier one in this pass removed
    // or disabled is skipped, as is one still waiting for its OnStart.
    if (!b || !b->enabledCalled_ || !b->started_) continue;
    Guarded(*b, "an update", [&] { call(*b); });
  }
}

// Holes are removed first because the comparison dereferences every entry. The stable sort keeps
// creation order among equal execution orders.
void World::OrderBehaviours() {
  CompactBehaviours();
  std::stable_sort(behaviours_.begin(), behaviours_.end(),
                   [](const Behaviour* a, const Behaviour* b) { return a->executionOrder_ < b->executionOrder_; });
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  behavioursUnordered_ = false;
  passListsStale_ = true;
}

// Bit n of framePasses_ stands for list n: a value of 5 puts the behaviour in lists 0 and 2 and
// leaves it out of list 1.
void World::RebuildPassLists() {
  for (auto& list : passLists_) list.clear();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    const Behaviour* b = behaviours_[i];
    if (!b) continue;
    for (int pass = 0; pass < static_cast<int>(passLists_.size()); ++pass)
      if (b->framePasses_ & (1u << pass)) passLists_[pass].push_back(static_cast<uint32_t>(i));
  }
  passListsStale_ = false;
}

// Closes the gaps in place. From [A, null, C], C moves to place 1 and the size becomes 2. This
// changes the places held by the pass lists, so it must not run while a pass is walking them.
void World::CompactBehaviours() {
  if (behaviourHoles_ == 0) return;  // every index is already in place
  behaviourHoles_ = 0;
  size_t j = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    behaviours_[i]->registryIndex_ = j;
    behaviours_[j++] = behaviours_[i];
  }
  behaviours_.resize(j);
  passListsStale_ = true;
}

// Ids start at 1, which leaves 0 free to mark a removed step. Without an owner the handle stays
// empty, and RunFrameSteps tells that apart from an owner that has gone.
FrameStepId World::AddFrameStep(FramePhase phase, const Object* owner, std::function<void()> step) {
  FrameStepId id = nextFrameStep_++;
  frameSteps_[static_cast<int>(phase)].push_back({id, owner ? owner->handle() : ObjectHandle{}, std::move(step)});
  return id;
}

// Only marks the entry, so a step may remove itself or another while RunFrameSteps walks the list.
// CompactFrameSteps erases it at the end of the frame.
void World::RemoveFrameStep(FrameStepId id) {
  if (id == 0) return;
  for (auto& list : frameSteps_)
    for (FrameStep& s : list)
      if (s.id == id) {
        s.id = 0;
        return;
      }
}

void World::RunFrameSteps(FramePhase phase) {
  std::vector<FrameStep>& list = frameSteps_[static_cast<int>(phase)];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (list[i].id == 0) continue;
    Object* owner = list[i].owner.Get();
    // The handle was set but no longer resolves: the owner has been destroyed, and its step ends
    // with it.
    if (!owner && !list[i].owner.IsNone()) {
      list[i].id = 0;
      continue;
    }
    // Copied: the step may add steps, which can move the list.
    std::function<void()> step = list[i].step;
    try {
      step();
    } catch (const std::exception& e) {
      if (owner)
        ReportFailure(*owner, "an engine step", e);
      else
        Log::Error(fmt::format("Exception in an engine step: {}", e.what()));
    }
  }
}

void World::CompactFrameSteps() {
  for (auto& list : frameSteps_)
    std::erase_if(list, [](const FrameStep& s) { return s.id == 0; });
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void World::Step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  // Lets one world be stepped while another is current; the other is put back at the end.
  World* saved = g_current;
  g_current = this;
  // While this is set, LoadScene and Destroy queue their work instead of doing it in the call.
  inFrame_ = true;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDelta;
  t.unscaledTime += realDelta;
  t.realtimeSinceStartup += realDelta;
  // The cap applies before the scale, and only to scaled time. With a maximum of 0.1 and a
  // timeScale of 2, a real delta of 0.5 gives a deltaTime of 0.2, while unscaledDeltaTime stays
  // 0.5.
  float scaled = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = scaled;
  t.time += scaled;

  RunFrameSteps(FramePhase::FrameBegin);
  RunFrameSteps(FramePhase::Services);  // the service pump: after input, before any component runs
  RunPendingStarts();

  int steps = 0;
  // Fixed time catches up with scaled time in whole steps. With a step of 0.02, fixedTime at 1.00
  // and time at 1.05, it runs to 1.02 and 1.04 and carries the last 0.01 into the next frame. The
  // small tolerance keeps rounding from delaying a step that is due, and the first test prevents
  // an endless loop when the step is zero.
  while (t.fixedDeltaTime > 0 && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
    if (++steps > kMaxFixedStepsPerFrame) {
      // On the 51st turn the backlog is dropped, so a slow frame does not load the following ones
      // with ever more steps.
      t.fixedTime = t.time;
      break;
    }
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    // Code that reads deltaTime during a fixed step sees the fixed length; the frame's value is
    // restored before any OnStart runs.
    t.deltaTime = t.fixedDeltaTime;
    Dispatch(0, [](Behaviour& b) { b.OnFixedStep(); });
    if (physics_) {
      try {
        physics_->Step(t.fixedDeltaTime);
      } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception in the physics step: {}", e.what()));
      }
    }
    routines_.ResumeAfterFixedStep();
    t.inFixedStep = false;
    t.deltaTime = scaled;
    // Behaviours enabled during this step get their OnStart before the next one, so they can take
    // part in it.
    RunPendingStarts();
  }

  RunPendingStarts();
  Dispatch(1, [](Behaviour& b) { b.OnUpdate(); });
  routines_.ResumeFramePhase();
  RunFrameSteps(FramePhase::AfterUpdate);
  Dispatch(2, [](Behaviour& b) { b.OnLateUpdate(); });
  RunFrameSteps(FramePhase::AfterLateUpdate);
  RunFrameSteps(FramePhase::Render);
  routines_.ResumeEndOfFrame();
  // Loads run first, so zero-delay destroys requested while a scene is built or woken still happen
  // this frame. The lists are compacted last, when no pass is walking them.
  ProcessLoads();
  ProcessDestroys(false);
  CompactBehaviours();
  CompactFrameSteps();
  inFrame_ = false;
  g_current = saved ? saved : this;
}

void World::Run(float seconds, float frameTime) {
  if (frameTime <= 0) return;
  // Rounds to the nearest whole frame: 0.1 seconds at 0.03 per frame is 3.33, so 3 frames run.
  long frames = std::lround(seconds / frameTime);
  for (long i = 0; i < frames; ++i) Step(frameTime);
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>();
  o->world_ = this;
  o->setName(std::move(name));
  o->AddComponent<Transform>();
  return Place(std::move(o), parent);
}

// Links a finished tree into the world. The parent's scene wins, then the scene being built, then
// the active one. The whole subtree gets its scene before activation, because SetActiveState reads
// it on every object. Activation comes last, so callbacks find the object already in its place.
SceneObject& World::Place(std::unique_ptr<SceneObject> o, SceneObject* parent) {
  SceneObject* raw = o.get();
  Scene* target = parent ? parent->scene_ : (building_ ? building_ : active_);
  auto setScene = [&](auto& self, SceneObject& so) -> void {
    so.scene_ = target;
    so.world_ = this;
    for (auto& c : so.children_) self(self, *c);
  };
  setScene(setScene, *raw);
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(o));
  else
    target->roots_.push_back(std::move(o));
  RefreshActivation(*raw);
  return *raw;
}

// The root is put straight into the template scene without RefreshActivation, so no callbacks run.
// That scene owns the root; the Template only points to it.
std::unique_ptr<Template> World::MakeTemplate(std::string name) {
  auto t = std::make_unique<Template>();
  auto root = std::make_unique<SceneObject>();
  root->world_ = this;
  root->scene_ = templates_.get();
  root->setName(name);
  root->AddComponent<Transform>();
  t->root_ = root.get();
  t->Object::setName(std::move(name));
  templates_->roots_.push_back(std::move(root));
  return t;
}

Template& World::CreateTemplate(std::string name, const std::string& path) {
  std::unique_ptr<Template> t = MakeTemplate(std::move(name));
  Template* raw = t.get();
  if (path.empty())
    assets_.Keep(std::move(t));
  else
    assets_.Add(path, std::move(t));
  return *raw;
}

void World::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay <= 0) object->markDestroyPending();
  // Due times count scaled time: a delay of 2 asked for at time 10 falls due at 12, and waits for
  // as long as timeScale is 0. Negative delays count as zero.
  destroys_.push_back({object->handle(), time_.time + std::max(0.0f, delay)});
  // Outside a frame the destroy is immediate, unless the object (or one below it) is being created,
  // enabled or disabled right now, typically by a callback destroying its own object: freed there, it
  // would vanish under the world's own loop, so it goes at the end of the next frame instead.
  if (!inFrame_ && delay <= 0 && !IsBusy(*object)) ProcessDestroys(false);
}

// Works inside the call, without the queue and without consulting IsBusy, so the caller must know
// that no lifecycle work on the object is under way.
void World::DestroyImmediate(Object* object) {
  if (!object) return;
  DestroyNow(object);
}

void World::DestroyNow(Object* object) {
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(*so);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Can't destroy a transform; destroy its scene object instead", c);
      return;
    }
    DestroyComponentNow(*c);
  } else {
    assets_.Remove(object);
  }
}

// Goes from parent to children. The flag is set before the callback, so OnDestroy runs at most
// once per component. A component that was never created is marked but gets no OnDestroy.
void World::CallOnDestroy(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (!c.created_) continue;
    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  for (size_t i = 0; i < o.children_.size(); ++i) CallOnDestroy(*o.children_[i]);
}

void World::DestroyObjectNow(SceneObject& o) {
  ObjectHandle h = o.handle();
  Deactivate(o);
  // Callbacks can destroy this very object, so the handle is checked after each round of them
  // before o is touched again.
  if (!h.Get()) return;
  CallOnDestroy(o);
  if (!h.Get()) return;
  auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
  if (it == list.end()) return;
  // Taken out of the list before it is freed: the destructor runs on return, when the list no
  // longer holds the object.
  std::unique_ptr<SceneObject> gone = std::move(*it);
  list.erase(it);
}

void World::DestroyComponentNow(Component& c) {
  ObjectHandle h = c.handle();
  SceneObject& o = c.sceneObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.StopAllOwnedBy(*b);
  if (c.enabledCalled_) DisableNow(c);
  if (!h.Get()) return;
  if (!c.destroyed_) {
    c.destroyed_ = true;
    if (c.created_) {
      Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  }
  if (!h.Get()) return;
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == o.components_.end()) return;
  std::unique_ptr<Component> gone = std::move(*it);
  o.components_.erase(it);
  // Must come while the component is still alive, since it reads its registry index.
  NotifyDetached(*gone);
}

// OnDestroy may ask for further destroys, so due entries are handled in up to 16 rounds; what is
// left stays queued for the next call. Entries whose object has already gone, with its parent for
// example, no longer resolve and are skipped.
void World::ProcessDestroys(bool all) {
  for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const auto& d : destroys_) (all || d.due <= time_.time ? due : later).push_back(d);
    if (due.empty()) return;
    // Replaced before any callback runs, so new requests land in the queue rather than in the list
    // being walked.
    destroys_ = std::move(later);
    for (const auto& d : due)
      if (Object* o = d.handle.Get()) DestroyNow(o);
  }
}

// Only changes the owner and the scene pointers of the tree; no callback runs and the activation
// state stays as it is. A root that is already kept, or that belongs to a template, is left alone.
void World::KeepAcrossLoads(SceneObject& object) {
  SceneObject* r = object.root();
  if (r->scene_ == kept_.get()) return;
  if (r->isTemplateObject()) return;
  auto& list = r->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == r; });
  if (it == list.end()) return;
  std::unique_ptr<SceneObject> moved = std::move(*it);
  list.erase(it);
  auto setScene = [&](auto& self, SceneObject& so) -> void {
    so.scene_ = kept_.get();
    for (auto& c : so.children_) self(self, *c);
  };
  setScene(setScene, *moved);
  kept_->roots_.push_back(std::move(moved));
}

// ---------------------------------------------------------------------------------------------
// Searches

SceneObject* World::FindObject(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  size_t slash = nameOrPath.find('/');
  // Any slash makes this a path from the top level: "/Level/Door/Handle" splits into "Level" and
  // "Door/Handle". So "/Door" matches only root objects, while "Door" matches at any depth.
  if (slash != std::string_view::npos) {
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : loadedScenes())
      for (SceneObject* r : s->rootObjects()) {
        if (!r->activeInHierarchy() || r->name() != first) continue;
        if (rest.empty()) return r;
        SceneObject* found = r->Find(rest);
        // If the rest of the path is missing or inactive under this root, the search goes on to
        // other roots of the same name.
        if (found && found->activeInHierarchy()) return found;
      }
    return nullptr;
  }
  SceneObject* found = nullptr;
  VisitLoaded([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.name() == nameOrPath) {
      found = &o;
      return true;
    }
    return false;
  });
  return found;
}

std::vector<SceneObject*> World::FindObjectsByName(std::string_view name, bool includeInactive) const {
  std::vector<SceneObject*> out;
  VisitLoaded([&](SceneObject& o) {
    if ((includeInactive || o.activeInHierarchy()) && o.name() == name) out.push_back(&o);
    // Returning false keeps the walk going, so every match is collected.
    return false;
  });
  return out;
}

Behaviour* World::FindAnyActiveBehaviour() const {
  Behaviour* found = nullptr;
  VisitLoaded([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) {
        found = b;
        return true;
      }
    return false;
  });
  return found;
}

size_t World::ObjectCount(bool activeOnly) const {
  size_t n = 0;
  VisitLoaded([&](SceneObject& o) {
    if (!activeOnly || o.activeInHierarchy()) ++n;
    return false;
  });
  return n;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* World::FindScene(std::string_view name) const {
  // Scene names may repeat; the one loaded first is returned.
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  if (kept_->name() == name) return kept_.get();
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  out.push_back(kept_.get());
  return out;
}

// Live from the start, unlike a scene in DoLoad, so objects placed in it wake one by one as they
// are made.
Scene& World::CreateScene(std::string name, bool makeActive) {
  auto s = std::make_unique<Scene>(*this, std::move(name), SceneKind::Normal);
  s->live_ = true;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (makeActive) active_ = raw;
  return *raw;
}

bool World::LoadScene(const std::string& name, LoadMode mode) {
  // Checked before queuing, so the caller learns of an unknown name at once even when the load
  // itself is deferred.
  if (!SceneCatalog::Find(name)) {
    Log::Error(fmt::format("Scene '{}' couldn't be loaded: no scene of that name is known", name));
    return false;
  }
  if (inFrame_)
    loads_.push_back({name, mode, nullptr});
  else
    DoLoad(name, mode);
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadMode mode) {
  if (!SceneCatalog::Find(name)) {
    Log::Error(fmt::format("Scene '{}' couldn't be loaded: no scene of that name is known", name));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  // Queued outside a frame too, so the operation advances only when Step is called.
  loads_.push_back({name, mode, op});
  return op;
}

void World::ProcessLoads() {
  // Taken out first, so loads requested by a builder or a callback wait for the next frame instead
  // of extending this loop.
  std::vector<PendingLoad> pending = std::move(loads_);
  loads_.clear();
  std::vector<PendingLoad> keep;
  for (auto& l : pending) {
    if (l.operation) {
      AsyncOperation& op = *l.operation;
      // Progress goes 0.3, 0.6, 0.9 over three frames, and the scene is loaded in the fourth at
      // the earliest. The tolerance covers a float sum that ends just short of 0.9.
      if (op.progress < 0.9f - 1e-4f) {  // reading the scene: three frames to 0.9
        op.progress = std::min(0.9f, op.progress + 0.3f);
        keep.push_back(std::move(l));
        continue;
      }
      op.progress = 0.9f;
      if (!op.allowSceneActivation) {
        keep.push_back(std::move(l));
        continue;
      }
      DoLoad(l.name, l.mode);
      op.progress = 1.0f;
      // Set before the event, so listeners already see the operation as finished.
      op.isDone = true;
      op.completed.Raise();
    } else {
      DoLoad(l.name, l.mode);
    }
  }
  for (auto& l : loads_) keep.push_back(std::move(l));
  loads_ = std::move(keep);
}

// Repeats until the scene is empty, because OnDestroy can add new roots. If DestroyObjectNow
// leaves the same root at the back, it is popped here so that the loop moves on.
void World::ClearScene(Scene& s) {
  while (!s.roots_.empty()) {
    SceneObject* r = s.roots_.back().get();
    DestroyObjectNow(*r);
    if (!s.roots_.empty() && s.roots_.back().get() == r) s.roots_.pop_back();  // guard against a refusal
  }
}

void World::DoLoad(const std::string& name, LoadMode mode) {
  std::optional<SceneBuilder> builder = SceneCatalog::Find(name);
  if (!builder) {
    Log::Error(fmt::format("Scene '{}' couldn't be loaded: no scene of that name is known", name));
    return;
  }
  // The old scenes are emptied before the new one is built; the kept scene is not touched.
  // Clearing active_ makes the new scene the active one below, whereas an additive load keeps the
  // current one.
  if (mode == LoadMode::Single) {
    for (auto& s : scenes_) ClearScene(*s);
    scenes_.clear();
    active_ = nullptr;
  }
  auto scene = std::make_unique<Scene>(*this, name, SceneKind::Normal);
  Scene* s = scene.get();
  scenes_.push_back(std::move(scene));
  if (!active_) active_ = s;
  // While this is set, Place puts parentless objects into the new scene. The earlier value is
  // restored so that one load can run inside another.
  Scene* savedBuilding = building_;
  building_ = s;
  try {
    (*builder)(*this, *s);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Scene '{}' failed while loading: {}", name, e.what()));
  }
  building_ = savedBuilding;
  // Set even when the builder failed, so whatever it had made so far still wakes. Until now its
  // objects stayed inactive, so their first callbacks find the whole scene built.
  s->live_ = true;
  // The roots as they stand before any of them wakes: one that moves itself to the kept scene (or
  // goes) while it is switched on must not shift the next one out of the walk.
  std::vector<Ref<SceneObject>> roots;
  roots.reserve(s->roots_.size());
  for (const auto& r : s->roots_) roots.emplace_back(r.get());
  for (const Ref<SceneObject>& r : roots)
    if (SceneObject* o = r.get()) RefreshActivation(*o);
}

// ---------------------------------------------------------------------------------------------
// Application

void World::SetApplicationPaused(bool paused) {
  // The count is taken once, so behaviours added by these callbacks are not called. Disabled
  // behaviours are, as long as they were created and their object is active.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->created_ || !b->sceneObject().activeInHierarchy()) continue;
    Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  }
}

void World::Quit() {
  // Set before the messages go out, so that isQuitting is already true inside OnApplicationQuit.
  quitting_ = true;
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->created_ || !b->sceneObject().activeInHierarchy()) continue;
    Guarded(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  }
}

}  // namespace engine
