/*
 * Drives a level load as one routine that can be replaced at any wait. The public load calls meet
 * in StartLoad, which stops the previous routine, gives the new load a number and starts
 * LoadLevelAsync. PlaceEntity records every instance in prefabToInstanceMap and allInstances; the
 * copy and apply steps find their instance again through the map, the enabling step walks the
 * list. After each wait the routine compares its number with loadSerial_ and ends if a newer load
 * has begun.
 */
#include "game/race/runtime_level_loader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/apply/apply_data.h"
#include "game/race/config_copy_owner.h"

namespace skate {

using engine::Log;
using engine::Ref;
using engine::SceneObject;

namespace {

// Names come from level files: a message shows at most this much of one.
constexpr size_t kShownNameLength = 80;
// A rotation shorter than this cannot be turned into a direction: it was left unset, not authored.
constexpr float kMinRotationLength = 1e-4f;

std::string Shown(std::string_view name) { return engine::TextExcerpt(name, kShownNameLength); }

// The name of an instance that keeps its template's name: the copy's own, without "(Clone)".
std::string WithoutCloneMarks(std::string name) {
  constexpr std::string_view kClone = "(Clone)";
  // The search goes on from the same index because erasing moves the rest of the name there:
  // "Rail(Clone)(Clone)" loses both marks and becomes "Rail".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) name.erase(at, kClone.size());
  return std::string(engine::TrimSpace(name));
}

// One frame, or nothing for a load in one call. It resumes with true when a newer load has begun
// meanwhile (one started from this load's own events), which ends this one there.
struct StepWait {
  bool skip;
  // A pointer to the loader's counter, so that the comparison sees its value on resuming rather
  // than the one from when the wait was made.
  const uint64_t* currentSerial;
  uint64_t serial;
  engine::detail::WaitAwaiter next = engine::NextFrame();
  // Being ready skips only the suspension; await_resume still runs, so a load in one call also
  // notices a newer one.
  bool await_ready() const noexcept { return skip; }
  void await_suspend(engine::Routine::Handle h) { next.await_suspend(h); }
  bool await_resume() const noexcept { return *currentSerial != serial; }
};

// Throws out of the routine, so nothing after the failing step runs. Being noreturn, it lets the
// callers dereference right after their check.
[[noreturn]] void FailLoad(const char* what) { throw std::runtime_error(what); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Starting a load

void RuntimeLevelLoader::OnStart() {
  if (loadOnStart) LoadLevel();
}

void RuntimeLevelLoader::LoadLevel() { StartLoad(levelConfig.get(), false); }

void RuntimeLevelLoader::LoadLevelSO(LevelConfigSO* config) {
  if (!config) {
    Log::Error("❌ Missing LevelConfigSO!", this);
    return;
  }
  // Remembered, so a later LoadLevel loads this configuration again; LoadLevelImmediate leaves the
  // field as it was.
  levelConfig = config;
  StartLoad(config, false);
}

void RuntimeLevelLoader::LoadLevelImmediate(LevelConfigSO* config) { StartLoad(config, true); }

void RuntimeLevelLoader::StartLoad(LevelConfigSO* config, bool immediate) {
  // Checked before anything is stopped, so a call without a configuration leaves the load under
  // way alone.
  if (!config) {
    Log::Error("❌ Missing LevelConfigSO!", this);
    return;
  }
  if (currentLoadCoroutine) StopRoutine(currentLoadCoroutine);
  currentLoadCoroutine = {};
  // Needed besides StopRoutine: a listener of the start events can begin load 5 while load 4 is
  // still inside StartRoutine and has no stored handle to stop. Load 4 then finds 5 in the counter
  // at its next wait and ends.
  const uint64_t serial = ++loadSerial_;
  // The parent is resolved once, here, so changing spawnParent during a load affects only the next
  // one. Both objects go in as Ref because they may be destroyed between frames.
  engine::RoutineHandle handle =
      StartRoutine(LoadLevelAsync(Ref<LevelConfigSO>(config), Ref<SceneObject>(&TargetParent()), immediate, serial));
  // A load that ended within the call (one without waits, or one that failed at once) has already
  // forgotten itself; a later one started from its events owns the handle.
  if (serial == loadSerial_) currentLoadCoroutine = handle;
}

SceneObject& RuntimeLevelLoader::TargetParent() {
  if (engine::Transform* parent = spawnParent.get()) return parent->sceneObject();
  return sceneObject();
}

bool RuntimeLevelLoader::BatchDone(int count) const {
  // Must come first, since a remainder by 0 is undefined. Sizes 5 and -5 both give true at counts
  // 5, 10 and so on.
  if (batchSize == 0) return false;
  const int64_t size = std::llabs(static_cast<int64_t>(batchSize));  // INT_MIN has no int magnitude
  return count % size == 0;
}

// ---------------------------------------------------------------------------------------------
// The loading routine

engine::Routine RuntimeLevelLoader::LoadLevelAsync(Ref<LevelConfigSO> config, Ref<SceneObject> parent, bool immediate,
                                                   uint64_t serial) {
  // Capturing by reference works across waits because the parameters live in the routine's own
  // frame.
  auto wait = [&] { return StepWait{immediate, &loadSerial_, serial}; };
  // Looks the configuration up again on every call instead of keeping a reference to its list,
  // since the asset may vanish during any wait.
  auto entities = [&config]() -> const std::vector<LevelConfigSO::LevelEntity>& {
    if (!config) FailLoad("the level configuration was destroyed during the load");
    return config->entities;
  };
  auto target = [&parent]() -> SceneObject& {
    if (!parent) FailLoad("the spawn parent was destroyed during the load");
    return *parent;
  };

  onLevelOnStart.Raise();
  onLevelOnStartObj.Raise(&sceneObject());
  if (co_await wait()) co_return;

  Log::Info("🗑️ Clearing old children...", this);
  ClearChildren(target(), immediate);
  if (co_await wait()) co_return;

  prefabToInstanceMap.clear();
  allInstances.clear();

  Log::Info("📦 STEP 1: Spawning all entities (inactive)...", this);
  int count = 0;
  // The conditions run left to right, so only a placed entity raises the count and only a full
  // batch waits. With a batch size of 5 and 12 entities, one of them without a prefab, 11 are
  // counted and the waits come after the 5th and the 10th.
  for (size_t k = 0; k < entities().size(); ++k)
    if (PlaceEntity(entities()[k], k, target()) && BatchDone(++count) && co_await wait()) co_return;
  if (co_await wait()) co_return;

  Log::Info("🔧 STEP 2: Cloning and remapping configs...", this);
  count = 0;
  for (size_t k = 0; k < entities().size(); ++k)
    if (CopyConfig(entities()[k]) && BatchDone(++count) && co_await wait()) co_return;
  if (co_await wait()) co_return;

  // Instances are switched on only after all copies are made, so an applier that applies by itself
  // once active finds its copy in place.
  Log::Info("✅ STEP 3: Enabling all objects...", this);
  count = 0;
  for (size_t k = 0; k < allInstances.size(); ++k)
    if (EnableInstance(allInstances[k]) && BatchDone(++count) && co_await wait()) co_return;
  if (co_await wait()) co_return;

  Log::Info("🔧 STEP 4: Applying configs to active objects...", this);
  count = 0;
  for (size_t k = 0; k < entities().size(); ++k)
    if (ApplyConfig(entities()[k]) && BatchDone(++count) && co_await wait()) co_return;

  onLevelStart.Raise();
  Log::Info(fmt::format("✅ Loaded level with {} entities", entities().size()), this);
  if (co_await wait()) co_return;

  onLevelStarted.Raise();
  onLevelStartedObj.Raise(&sceneObject());
  // A listener of the last two events may have started another load, whose handle must not be
  // wiped here.
  if (serial == loadSerial_) currentLoadCoroutine = {};
}

// Destroys every child of the parent, whoever put it there; without a spawnParent these are the
// loader's own children.
void RuntimeLevelLoader::ClearChildren(SceneObject& parent, bool immediate) {
  std::vector<Ref<SceneObject>> children;
  children.reserve(parent.children().size());
  // Taken as a list of Ref first, because destroying changes the child list and may take another
  // listed child along, which the null check then skips.
  for (const auto& child : parent.children()) children.emplace_back(child.get());
  for (const auto& child : children) {
    if (!child) continue;
    if (immediate) world().DestroyImmediate(child.get());
    else world().Destroy(child.get());
  }
  if (!children.empty())
    Log::Info(fmt::format("🗑️ Cleared {} old children from {}", children.size(), Shown(parent.name())), this);
}

// ---------------------------------------------------------------------------------------------
// The steps, item by item

bool RuntimeLevelLoader::PlaceEntity(const LevelConfigSO::LevelEntity& entity, size_t index, SceneObject& parent) {
  engine::Template* prefab = entity.prefab.get();
  if (!prefab) {
    Log::Warning(fmt::format("  ⚠️ Entity {} '{}' has no prefab; skipped", index, Shown(entity.name)), this);
    return false;
  }
  engine::Quat rotation = entity.rotation;
  const float length = std::sqrt(rotation.w * rotation.w + rotation.x * rotation.x + rotation.y * rotation.y +
                                 rotation.z * rotation.z);
  // Written as a negated comparison so that a NaN length also counts as unset; a plain less-than
  // would let it through to the division. A rotation of all zeros becomes the identity, and one
  // with w = 2 and zeros elsewhere is divided by 2.
  if (!(length >= kMinRotationLength)) {
    Log::Warning(fmt::format("  ⚠️ Entity {} '{}' has no rotation (all components near 0); placed unrotated", index,
                             Shown(entity.name.empty() ? prefab->name() : entity.name)),
                 this);
    rotation = engine::math::kIdentity;
  } else {
    rotation = rotation / length;
  }

  SceneObject& instance = world().Instantiate(*prefab, entity.position, rotation, &parent);
  instance.transform().setLocalScale(entity.scale);
  // An entity without a name takes its template's, so the instance can still be told apart in the
  // log.
  instance.setName(entity.name.empty() ? WithoutCloneMarks(instance.name()) : entity.name);
  // Stays off until the enabling step, by which time its configuration has been copied.
  instance.SetActive(false);

  PlacedTemplate* placed = FindPlaced(prefab);
  if (!placed) {
    prefabToInstanceMap.push_back({Ref<engine::Template>(prefab), {}});
    // Taken after the push_back, which may move the whole vector; the pointer is good only until
    // the next one.
    placed = &prefabToInstanceMap.back();
  }
  placed->instances.emplace_back(&instance);
  allInstances.emplace_back(&instance);
  Log::Info("  ✓ Spawned (inactive): " + Shown(prefab->name()) + " → " + Shown(instance.name()), this);
  return true;
}

bool RuntimeLevelLoader::CopyConfig(const LevelConfigSO::LevelEntity& entity) {
  // An entity whose instance cannot be found is not counted toward the batch, while one with
  // nothing to copy is.
  SceneObject* instance = InstanceFor(entity);
  if (!instance) return false;
  auto* applier = instance->GetComponent<ApplyData>();
  if (applier && entity.configAsset) {
    Log::Info("  🔧 Cloning and remapping config for: " + Shown(instance->name()), this);
    // The prefab can be dereferenced here because InstanceFor finds nothing for an entity without
    // one.
    applier->configAsset = RemapConfigReferences(entity.configAsset.get(), *entity.prefab, *instance);
  }
  return true;
}

bool RuntimeLevelLoader::EnableInstance(const Ref<SceneObject>& instance) {
  // One that its own creation code destroyed meanwhile has nothing left to switch on.
  if (!instance) return false;
  instance->SetActive(true);
  Log::Info("  ✓ Enabled: " + Shown(instance->name()), this);
  return true;
}

bool RuntimeLevelLoader::ApplyConfig(const LevelConfigSO::LevelEntity& entity) {
  SceneObject* instance = InstanceFor(entity);
  if (!instance) return false;
  auto* applier = instance->GetComponent<ApplyData>();
  // Tests the applier's own configuration, not the entity's, so one that came with the template is
  // applied even when the entity names none.
  if (applier && applier->configAsset) {
    // Kept as text before Apply, so the closing message does not have to read the instance again.
    const std::string name = Shown(instance->name());
    Log::Info("  🔧 Applying config '" + Shown(applier->configAsset->name()) + "' to: " + name, this);
    applier->Apply(instance, false);
    Log::Info("  ✅ Config applied successfully to: " + name, this);
  }
  return true;
}

SceneObject* RuntimeLevelLoader::InstanceFor(const LevelConfigSO::LevelEntity& entity) const {
  const PlacedTemplate* placed = entity.prefab ? FindPlaced(entity.prefab.get()) : nullptr;
  return placed ? FindInstanceByName(placed->instances, entity.name) : nullptr;
}

RuntimeLevelLoader::PlacedTemplate* RuntimeLevelLoader::FindPlaced(const engine::Template* prefab) {
  // Templates are matched by identity, so two with the same name keep separate entries.
  for (PlacedTemplate& p : prefabToInstanceMap)
    if (p.prefab.get() == prefab) return &p;
  return nullptr;
}

const RuntimeLevelLoader::PlacedTemplate* RuntimeLevelLoader::FindPlaced(const engine::Template* prefab) const {
  // Casting const away is harmless here, as the other overload only searches and changes nothing.
  return const_cast<RuntimeLevelLoader*>(this)->FindPlaced(prefab);
}

std::vector<Ref<SceneObject>> RuntimeLevelLoader::InstancesOf(const engine::Template* prefab) const {
  const PlacedTemplate* placed = FindPlaced(prefab);
  // Hands out a copy, so the caller's list outlives the clearing of the map by the next load.
  return placed ? placed->instances : std::vector<Ref<SceneObject>>{};
}

SceneObject* RuntimeLevelLoader::FindInstanceByName(const std::vector<Ref<SceneObject>>& instances,
                                                    const std::string& name) {
  if (name.empty()) return instances.empty() ? nullptr : instances.front().get();
  // Destroyed instances are passed over, and the name has to match exactly, including case.
  for (const auto& instance : instances)
    if (instance && instance->name() == name) return instance.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registration

void RuntimeLevelLoader::Bind(engine::TypeBuilder<RuntimeLevelLoader>& t) {
  t.Field("levelConfig", &RuntimeLevelLoader::levelConfig).Header("🔧 Level Config");
  t.Field("loadOnStart", &RuntimeLevelLoader::loadOnStart).Header("⚙️ Runtime Options");
  t.Field("spawnParent", &RuntimeLevelLoader::spawnParent);
  t.Field("batchSize", &RuntimeLevelLoader::batchSize);
  t.Event("onLevelStart", &RuntimeLevelLoader::onLevelStart);
  t.Event("onLevelOnStart", &RuntimeLevelLoader::onLevelOnStart);
  t.Event("onLevelStarted", &RuntimeLevelLoader::onLevelStarted);
  t.Event("onLevelOnStartObj", &RuntimeLevelLoader::onLevelOnStartObj);
  t.Event("onLevelStartedObj", &RuntimeLevelLoader::onLevelStartedObj);
  t.Method("LoadLevel", &RuntimeLevelLoader::LoadLevel);
  t.Method("LoadLevelSO", &RuntimeLevelLoader::LoadLevelSO, {"config"});
  t.Method("LoadLevelImmediate", &RuntimeLevelLoader::LoadLevelImmediate, {"config"});
}

SKATE_REGISTER_TYPE(RuntimeLevelLoader)

}  // namespace skate
