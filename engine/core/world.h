#pragma once
// The world: the running game's scenes, objects, frame loop, routines and assets. One world is the
// current one (World::Current()) while it exists; components reach time, routines and searches
// through it.
//
// A frame (Step) runs, in this order: first frames of newly enabled behaviours; the fixed steps the
// scaled time calls for (each: fixed updates, the physics step with its contact messages, routines
// waiting for the fixed step); updates; routines waiting for frames, seconds or conditions; late
// updates; end-of-frame routines; scene loads; deferred destroys.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

  // Destroys at the end of the frame (or after `delay` seconds of scaled time); the object stays alive
  // and findable until then. Scene objects, components, templates and data assets.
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
  // True while the destructor clears the scenes (components should send no messages then).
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
  struct PendingLoad {
    std::string name;
    LoadMode mode;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain deferred load
  };

  template <class F>
  void Dispatch(F call);
  void RunPendingStarts();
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
  std::vector<Behaviour*> behaviours_;  // creation order; nullptr where one was removed
  std::vector<ObjectHandle> startQueue_;
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingLoad> loads_;
  uint64_t nextOrder_ = 1;
  bool inFrame_ = false;
  bool quitting_ = false;
  bool tearingDown_ = false;
  World* previous_ = nullptr;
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
