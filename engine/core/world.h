#pragma once
// The world: the running game's scenes, objects, frame loop, routines and assets. One world is the
// current one (World::Current()) while it exists; components reach time, routines and searches
// through it.
//
// A frame (Step) runs, in this order: the frame-begin engine steps (input, pointer events); the
// service pump (answers of outside services and the main-thread dispatch queue); first frames of
// newly enabled behaviours; the fixed steps the scaled time calls for (each: fixed
// updates, the physics step with its contact messages, routines waiting for the fixed step);
// updates; routines waiting for frames, seconds or conditions; the after-update engine steps
// (animators, tweens); late updates; the after-late-update engine steps (particles, trails); the
// render steps (drawing from the frame's state); end-of-frame routines; scene loads; deferred
// destroys. Within each pass behaviours run by their execution order, then creation order
// (behaviour.h).

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"
#include "engine/time/time.h"

namespace engine {

// The physics world plugs in here: stepped after the fixed updates of each fixed step.
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  virtual void Step(float dt) = 0;
};

enum class LoadMode { Single, Additive };

// Where an engine step runs in the frame. Engine systems step here rather than in a behaviour's
// update so that their place does not depend on creation order: animators see every update's
// parameters, effects see every late update's changes, and drawing sees the frame's final state.
// FrameBegin comes before anything else of the frame (after the clocks advance), so that input and
// the pointer events it causes are in place before the first component reads them. Services follows
// it: the one point of the frame where outside services answer and work handed to the main thread
// runs (engine/services), so that no answer ever arrives inside the call that asked for it and every
// component of the frame sees the same answers.
enum class FramePhase { FrameBegin, Services, AfterUpdate, AfterLateUpdate, Render };
inline constexpr int kFramePhaseCount = 5;
using FrameStepId = uint64_t;

// Per-world state of an engine area (render settings, lightmaps, the camera list, ...): made on first
// use, freed with the world after its scenes.
class WorldExtension {
 public:
  virtual ~WorldExtension() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // --- frame loop ---
  void Step(float realDeltaSeconds);
  // Steps frames of `frameTime` until `seconds` of real time have passed.
  void Run(float seconds, float frameTime = 1.0f / 60.0f);
  bool inFrame() const { return inFrame_; }
  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  void setPhysics(PhysicsStepper* physics) { physics_ = physics; }
  PhysicsStepper* physics() const { return physics_; }
  // Calls `step` once a frame in `phase` while `owner` exists (until removed when there is no owner),
  // in the order the steps were added. A step added during its own phase first runs in the next
  // frame; a failure is logged.
  FrameStepId AddFrameStep(FramePhase phase, const Object* owner, std::function<void()> step);
  void RemoveFrameStep(FrameStepId id);
  template <class T>
  T& extension() {
    static_assert(std::is_base_of_v<WorldExtension, T>);
    std::unique_ptr<WorldExtension>& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }
  // Hands the world a physics world that it owns and steps (in place of any set before). It is
  // destroyed after every scene has been cleared, so components leave it while it still exists.
  void adoptPhysics(std::unique_ptr<PhysicsStepper> physics);

  // --- objects ---
  // A new, active object at the top of the active scene (or under `parent`).
  SceneObject& CreateObject(std::string name = "New Object", SceneObject* parent = nullptr);
  // A copy of a template or of any scene object: every component copied, references inside the copied
  // tree pointing to the copies. Its objects are created and enabled during the call when active.
  SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // A private copy of a data asset, kept by the world's asset store.
  DataAsset& InstantiateAsset(const DataAsset& source);
  template <class T>
  T& InstantiateAsset(const T& source) {
    return static_cast<T&>(InstantiateAsset(static_cast<const DataAsset&>(source)));
  }
  // A template made in code, its root object named `name`, kept by the asset store under `path`
  // (or unnamed when empty).
  Template& CreateTemplate(std::string name, const std::string& path = "");
  // The same, owned by the caller (an asset loader hands it to the store).
  std::unique_ptr<Template> MakeTemplate(std::string name);

  // Destroys at the end of the frame (or after `delay` seconds of scaled time); the object stays alive
  // and findable until then. Scene objects, components, templates and data assets. Outside a frame
  // it destroys at once, except an object being created, enabled or disabled at that moment (one
  // destroying itself from OnCreate, say), which waits for the end of the next frame.
  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);
  // Moves a top-level object (the root of the given one) to the scene that survives scene loads.
  void KeepAcrossLoads(SceneObject& object);

  // --- searches over the loaded scenes (the kept scene included) ---
  // The first active object of that name; a path "a/b/c" starts at a top-level object.
  SceneObject* FindObject(std::string_view nameOrPath) const;
  std::vector<SceneObject*> FindObjectsByName(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitLoaded([&](SceneObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return false;
      found = o.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitLoaded([&](SceneObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return false;
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return false;
    });
    return out;
  }
  // Any behaviour that is active and enabled (the first in scene order), or nullptr.
  Behaviour* FindAnyActiveBehaviour() const;
  size_t ObjectCount(bool activeOnly = false) const;

  // --- scenes ---
  Scene& activeScene() { return *active_; }
  void setActiveScene(Scene& s) { active_ = &s; }
  Scene* FindScene(std::string_view name) const;
  std::vector<Scene*> loadedScenes() const;  // normal scenes, then the kept one
  Scene& keptScene() { return *kept_; }
  // Loads a scene by name from the catalog. Inside a frame the load happens at the end of it; outside
  // a frame at once. False (with a logged error) when no scene has that name.
  bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
  // Loads over a few frames; progress stops at 0.9 while allowSceneActivation is false. nullptr (with
  // a logged error) when no scene has that name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  // An empty live scene made in code (tests, tools); becomes the active scene when asked.
  Scene& CreateScene(std::string name, bool makeActive = true);

  // --- application ---
  void SetApplicationPaused(bool paused);
  void Quit();  // application-quit messages; the world is destroyed by its owner afterwards
  bool isQuitting() const { return quitting_; }
  // True while the destructor clears the scenes: nothing new should be made in this world, and
  // components send no messages.
  bool isTearingDown() const { return tearingDown_; }

  AssetStore& assets() { return assets_; }

  // Used by the scene graph.
  void NotifyAttached(Component& c);
  void NotifyDetached(Component& c);
  void RefreshActivation(SceneObject& o);
  void EnableBehaviour(Behaviour& b, bool on);
  // A component with its own switch (see Component::enabledSelf) turned on or off.
  void EnableComponent(Component& c, bool on);
  Scene& templateStorage() { return *templates_; }

 private:
  struct PendingDestroy {
    ObjectHandle handle;
    double due;
  };
  struct FrameStep {
    FrameStepId id = 0;  // 0 once removed
    ObjectHandle owner;  // none: lives until removed
    std::function<void()> step;
  };
  struct PendingLoad {
    std::string name;
    LoadMode mode;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain deferred load
  };

  struct BusyScope;
  bool IsBusy(const Object& object) const;
  template <class F>
  void Dispatch(int pass, F call);  // the behaviours whose class overrides the pass (0, 1, 2: fixed, update, late)
  void RebuildPassLists();
  void RunPendingStarts();
  bool CreateAndEnable(Component& c);  // false when the object was switched off meanwhile
  void EnableNow(Component& c);
  void DisableNow(Component& c);
  void SetActiveState(SceneObject& o, bool parentActive);
  void Deactivate(SceneObject& o);
  void DestroyNow(Object* object);
  void DestroyObjectNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void CallOnDestroy(SceneObject& o);
  void ProcessDestroys(bool all);
  void ProcessLoads();
  void DoLoad(const std::string& name, LoadMode mode);
  void ClearScene(Scene& s);
  SceneObject& Place(std::unique_ptr<SceneObject> o, SceneObject* parent);
  SceneObject& CloneTree(const SceneObject& source, SceneObject* parent, const Vec3* position,
                         const Quat* rotation);
  // Walks the loaded scenes depth-first; stops when visit returns true.
  template <class F>
  void VisitLoaded(F visit) const;
  void CompactBehaviours();
  void OrderBehaviours();  // by execution order, creation order within one
  void RunFrameSteps(FramePhase phase);
  void CompactFrameSteps();

  TimeState time_;
  RoutineScheduler routines_;
  AssetStore assets_{*this};
  PhysicsStepper* physics_ = nullptr;
  std::unique_ptr<PhysicsStepper> ownedPhysics_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // normal scenes in load order
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> templates_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;  // scene being filled by a builder
  std::vector<Behaviour*> behaviours_;  // execution order, then creation order; nullptr where one was removed
  // Per frame pass (fixed step, update, late update): the places in behaviours_ of those whose class
  // overrides it, in list order; rebuilt after the list is compacted or sorted.
  std::array<std::vector<uint32_t>, 3> passLists_;
  bool passListsStale_ = false;
  size_t behaviourHoles_ = 0;           // nullptr slots left in behaviours_ since it was last compacted
  bool behavioursUnordered_ = false;     // a behaviour of lower order was appended after a higher one
  int highestExecutionOrder_ = std::numeric_limits<int>::min();
  std::vector<ObjectHandle> startQueue_;
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingLoad> loads_;
  uint64_t nextOrder_ = 1;
  bool inFrame_ = false;
  bool quitting_ = false;
  bool tearingDown_ = false;
  std::vector<const SceneObject*> busy_;  // objects whose activation or deactivation is under way
  World* previous_ = nullptr;
  std::vector<FrameStep> frameSteps_[kFramePhaseCount];  // by FramePhase
  FrameStepId nextFrameStep_ = 1;
  // Last member: freed first, after the destructor has cleared the scenes.
  std::unordered_map<std::type_index, std::unique_ptr<WorldExtension>> extensions_;
};

template <class F>
void World::VisitLoaded(F visit) const {
  auto walk = [&](auto& self, SceneObject& o) -> bool {
    if (visit(o)) return true;
    for (const auto& c : o.children())
      if (self(self, *c)) return true;
    return false;
  };
  for (Scene* s : loadedScenes())
    for (SceneObject* r : s->rootObjects())
      if (walk(walk, *r)) return;
}

}  // namespace engine
