/*
 * Swaps a scene object for an instance of prefabReference. The automatic start, with or without a
 * delay, and the end-of-frame request all lead to Replace, which reads the old object's placement,
 * builds the instance, raises the events and destroys the old object last. hasReplaced and
 * spawnedInstance carry the outcome to later calls and decide whether these are refused or spawn
 * again.
 */
#include "game/foundation/placeholder/prefab_placeholder.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

using engine::Log;

void PrefabPlaceholder::OnStart() {
  // hasReplaced is already true when other code called Replace before this first frame; the
  // automatic replacement is then skipped.
  if (!autoReplaceAtRuntime || hasReplaced) return;
  // A delay of zero or less replaces at once, inside OnStart.
  if (replaceDelay > 0)
    StartRoutine(ReplaceAfter(replaceDelay));
  else
    Replace();
}

engine::Routine PrefabPlaceholder::ReplaceAfter(float seconds) {
  co_await engine::Seconds(seconds);
  Replace();
}

engine::Routine PrefabPlaceholder::ReplaceAtEndOfFrame() {
  co_await engine::EndOfFrame();
  Replace();
}

void PrefabPlaceholder::ReplaceVoid() {
  if (!IsPlaying()) {
    Log::Warning("⚠️ [" + name() + "] ReplaceVoid only works in Play mode!", this);
    return;
  }
  // The routine waits before it replaces anything, so the caller gets no instance back and must
  // read SpawnedInstance later.
  StartRoutine(ReplaceAtEndOfFrame());
}

engine::SceneObject* PrefabPlaceholder::Replace() {
  const bool respawn = hasReplaced;
  if (hasReplaced) {
    if (!allowMultipleReplace) {
      Log::Warning("⚠️ [" + name() +
                       "] Already replaced! Enable 'Allow Multiple Replace' or use SpawnedInstance to get reference.",
                   this);
      return spawnedInstance.get();
    }
    // The previous instance is normally the replace target itself, replaced (and destroyed) below.
    if (spawnedInstance && spawnedInstance != replaceTarget) world().Destroy(spawnedInstance.get());
    spawnedInstance = nullptr;
  }
  if (!prefabReference) {
    Log::Warning("⚠️ [" + name() + "] Cannot replace: prefabReference is null!", this);
    return nullptr;
  }

  const bool hasTarget = replaceTarget != nullptr;
  // This reference stays bound to the old object even after replaceTarget is pointed at the new
  // instance below.
  engine::SceneObject& replaced = hasTarget ? *replaceTarget : sceneObject();
  engine::SceneObject* parent = replaced.parent();
  const engine::Vec3 position = replaced.transform().position();
  const engine::Quat rotation = replaced.transform().rotation();
  const engine::Vec3 localScale = replaced.transform().localScale();
  const int siblingIndex = replaced.siblingIndex();
  const std::string oldName = replaced.name();
  const std::string ownName = name();

  // Held in a local because the placeholder may be gone by the time the old object is destroyed at
  // the end.
  engine::World& world = this->world();
  engine::SceneObject& instance = world.Instantiate(*prefabReference, position, rotation, parent);
  // Instantiate is given no scale, so it is copied here; under the same parent, the same local
  // scale fits.
  instance.transform().setLocalScale(localScale);
  instance.setName(oldName);
  // Takes the old object's place in the order: in A, X, B the instance goes to index 1, and once X
  // is destroyed it stands between A and B.
  instance.setSiblingIndex(siblingIndex);
  // Makes the instance active even when the template's own object is switched off.
  instance.SetActive(true);
  // Stored before the events, so that a listener reading SpawnedInstance gets the new object.
  spawnedInstance = &instance;

  if (hasTarget) {
    Log::Info("✅ Runtime replaced target '" + oldName + "' with prefab '" + prefabReference->name() + "' " +
                  (respawn ? "(re-spawned)" : "") + " (triggered by '" + ownName + "')",
              &instance);
    // The next replacement then takes its placement from this instance and destroys it. The check
    // near the top relies on this: it spares an instance that is also the target, which is still
    // needed to copy from.
    replaceTarget = &instance;
  } else {
    Log::Info("✅ Runtime replaced '" + oldName + "' with prefab '" + prefabReference->name() + "'", &instance);
  }

  // Set before the events, so that a listener calling Replace again meets the guard at the top
  // and, without allowMultipleReplace, gets this instance instead of spawning another.
  hasReplaced = true;
  // Listeners may destroy the placeholder, the old object or the instance. These references then
  // become empty, so each is checked before its object is used again.
  engine::Ref<PrefabPlaceholder> self(this);
  engine::Ref<engine::SceneObject> replacedRef(&replaced);
  engine::Ref<engine::SceneObject> instanceRef(&instance);
  onReplaceSuccess.Invoke(&instance);
  if (self) onReplaced.Invoke();
  // Destroyed after the events, so that it still exists for their listeners even when the replacement
  // runs outside a frame (where a destroy would take effect at once). Replacing the placeholder's own
  // object destroys the placeholder with it.
  if (replacedRef) world.Destroy(replacedRef.get());
  // Null when a listener destroyed the new instance during the events.
  return instanceRef.get();
}

void PrefabPlaceholder::Bind(engine::TypeBuilder<PrefabPlaceholder>& t) {
  t.Field("prefabReference", &PrefabPlaceholder::prefabReference);
  t.Field("autoReplaceAtRuntime", &PrefabPlaceholder::autoReplaceAtRuntime);
  t.Field("replaceDelay", &PrefabPlaceholder::replaceDelay);
  t.Field("replaceTarget", &PrefabPlaceholder::replaceTarget);
  t.Field("allowMultipleReplace", &PrefabPlaceholder::allowMultipleReplace);
  t.Field("onReplaceSuccess", &PrefabPlaceholder::onReplaceSuccess);
  t.Field("onReplaced", &PrefabPlaceholder::onReplaced);
  t.Field("spawnedInstance", &PrefabPlaceholder::spawnedInstance).Private().Serialized().Attr("ReadOnly");
  t.Field("showPreview", &PrefabPlaceholder::showPreview);
  t.Field("previewAlpha", &PrefabPlaceholder::previewAlpha).Range(0.0f, 1.0f);
  t.Field("showWireframe", &PrefabPlaceholder::showWireframe);
  t.Field("previewTint", &PrefabPlaceholder::previewTint);
  t.Field("showCameraPreview", &PrefabPlaceholder::showCameraPreview);
  t.Field("cameraFrustumColor", &PrefabPlaceholder::cameraFrustumColor);
  t.Field("cameraPreviewDistance", &PrefabPlaceholder::cameraPreviewDistance).Range(0.5f, 5.0f);
  t.Field("lockRelativePosition", &PrefabPlaceholder::lockRelativePosition);
  t.Field("referenceObject", &PrefabPlaceholder::referenceObject);
  t.Field("relativePosition", &PrefabPlaceholder::relativePosition);
  t.Field("relativeRotation", &PrefabPlaceholder::relativeRotation);
  t.Field("lastReferencePosition", &PrefabPlaceholder::lastReferencePosition);
  t.Field("lastReferenceRotation", &PrefabPlaceholder::lastReferenceRotation);
  t.Field("isInitialized", &PrefabPlaceholder::isInitialized);
  t.Field("hasReplaced", &PrefabPlaceholder::hasReplaced).Private();
  t.Method("Replace", &PrefabPlaceholder::Replace);
  t.Method("ReplaceVoid", &PrefabPlaceholder::ReplaceVoid);
  t.Property("SpawnedInstance", &PrefabPlaceholder::SpawnedInstance);
}

SKATE_REGISTER_TYPE(PrefabPlaceholder)
