// The authoring workflow of the prop placer: a preview of the layout as children of its object, which
// can be locked for hand edits, kept as the layout used at run time, baked into permanent children,
// or spawned from in play.

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/track/advanced_spline_instantiate.h"

namespace skate {

using engine::Log;

namespace {

// Tag at the start of each preview copy's name. ClearPreviewInternal finds leftover copies by the
// same text, spelled out there without the trailing space, so a change here has to be made there
// too.
constexpr const char* kPreviewPrefix = "[PREVIEW] ";

}  // namespace

// Recomputes the layout as data only and makes no objects. With invalid settings it leaves the
// list empty.
void AdvancedSplineInstantiate::CalculatePreviewData() {
  previewData_.clear();
  if (!ValidateSettings()) return;
  // Must come before the draws in the loop, so that a fixed non-zero seed repeats the same layout.
  Seed();
  const engine::Spline& spline = *CurrentSpline();
  // Each point draws its template first and its pose second, from one shared random sequence.
  // Changing that order, or adding a draw, changes the layout a given seed produces. A point for
  // which no template is picked gets no entry.
  for (float t : CalculateTValues(spline))
    if (const engine::Template* prefab = PickWeightedPrefab()) previewData_.push_back(CalculateInstanceData(spline, t, *prefab));
}

// The index only ends the copy's name, as in "[PREVIEW] Cone_3" for a template named Cone.
void AdvancedSplineInstantiate::CreatePreviewInstance(const PreviewData& data, int index) {
  if (!data.prefab) return;
  previewInstances_.push_back(&MakeCopy(*data.prefab, data.position, data.rotation, data.scale,
                                        fmt::format("{}{}_{}", kPreviewPrefix, data.prefab->name(), index)));
}

void AdvancedSplineInstantiate::ClearPreviewInternal() {
  size_t cleared = previewInstances_.size();
  for (const engine::Ref<engine::SceneObject>& o : previewInstances_)
    if (o) world().DestroyImmediate(o.get());
  previewInstances_.clear();
  // Copies left over from an earlier session (not in the list) go too.
  for (int i = sceneObject().childCount() - 1; i >= 0; --i) {
    engine::SceneObject* child = sceneObject().child(i);
    if (child && child->name().rfind("[PREVIEW]", 0) == 0) {
      world().DestroyImmediate(child);
      ++cleared;
    }
  }
  if (cleared > 0) Log::Info(fmt::format("🗑️ Cleared {} preview objects", cleared), this);
}

void AdvancedSplineInstantiate::UpdatePreview() {
  if (IsPlaying()) {
    Log::Warning("Cannot update preview in Play mode!", this);
    return;
  }
  if (lockPreview) {
    Log::Warning("⚠️ Preview is LOCKED! Unlock it first to regenerate.", this);
    return;
  }
  // A hidden preview or invalid settings remove the copies but leave the saved layout alone. Only
  // the full regeneration below discards it.
  if (!showPreview || !ValidateSettings()) {
    ClearPreviewInternal();
    return;
  }
  Log::Info("🔄 Regenerating preview...", this);
  // The old copies have to go before new ones are made, since the clearing also sweeps children by
  // name and would take the new ones with it.
  ClearPreviewInternal();
  // A regenerated layout replaces hand edits kept by ApplyEditsAndUnlock, so those are dropped
  // here.
  serializedPreviewData_.clear();
  hasEditedPreview_ = false;
  CalculatePreviewData();
  for (size_t i = 0; i < previewData_.size(); ++i) CreatePreviewInstance(previewData_[i], static_cast<int>(i));
  Log::Info(fmt::format("✓ Created {} preview objects", previewInstances_.size()), this);
}

void AdvancedSplineInstantiate::ClearPreview() {
  if (lockPreview) {
    Log::Warning("⚠️ Preview is LOCKED! Unlock it first to clear.", this);
    return;
  }
  ClearPreviewInternal();
}

void AdvancedSplineInstantiate::LockPreview() {
  if (previewInstances_.empty()) {
    Log::Warning("⚠️ No preview objects to lock! Generate preview first.", this);
    return;
  }
  // From here on UpdatePreview and ClearPreview refuse to run, which keeps hand-moved copies from
  // being replaced.
  lockPreview = true;
  Log::Info(fmt::format("🔒 Preview LOCKED - You can now edit {} objects directly in Scene view!",
                        previewInstances_.size()),
            this);
}

// Leaves the lock without keeping the edits. The flag has to be cleared before the UpdatePreview
// call, which returns early while it is set.
void AdvancedSplineInstantiate::UnlockPreview() {
  lockPreview = false;
  hasEditedPreview_ = false;
  serializedPreviewData_.clear();
  Log::Info("🔓 Preview UNLOCKED - Regenerating...", this);
  UpdatePreview();
}

// Reads the poses back from the copies in the scene and stores them as the saved layout. Copy i is
// paired with previewData_[i], which supplies the template that the scene object itself is not
// asked for.
void AdvancedSplineInstantiate::ApplyEditsAndUnlock() {
  if (!lockPreview) {
    Log::Warning("⚠️ Preview is not locked!", this);
    return;
  }
  std::vector<PreviewData> kept;
  std::vector<engine::Ref<engine::SceneObject>> survivors;
  size_t dropped = 0;
  for (size_t i = 0; i < previewInstances_.size(); ++i) {
    engine::SceneObject* copy = previewInstances_[i].get();
    // A copy deleted by hand leaves an empty reference in the list, and this drops its entry from
    // the layout.
    if (!copy || i >= previewData_.size() || !previewData_[i].prefab) {
      ++dropped;
      continue;
    }
    PreviewData d;
    d.prefab = previewData_[i].prefab;
    // World position and rotation but local scale, the same mix that PreviewData holds and
    // MakeCopy is given.
    d.position = copy->transform().position();
    d.rotation = copy->transform().rotation();
    d.scale = copy->transform().localScale();
    kept.push_back(d);
    survivors.push_back(copy);
  }
  // Both lists are replaced together so that their indices match again. With five copies and
  // number 1 deleted, four remain and the former number 4 is now number 3 in both.
  previewData_ = std::move(kept);
  previewInstances_ = std::move(survivors);
  SavePreviewDataToSerialized();
  hasEditedPreview_ = true;
  lockPreview = false;
  Log::Info(fmt::format("✓ Applied edits and unlocked - {} objects saved", previewData_.size()), this);
  if (dropped > 0) Log::Info(fmt::format("🗑️ Removed {} deleted objects from save data", dropped), this);
  Log::Info("💾 Changes saved to prefab - will restore correctly when reopening", this);
}

// Turns the preview copies into ordinary children by renaming them and forgetting them; no object
// is created or destroyed.
void AdvancedSplineInstantiate::BakeLockedPreview() {
  if (!lockPreview) {
    Log::Warning("⚠️ Preview is not locked!", this);
    return;
  }
  if (previewInstances_.empty()) {
    Log::Warning("⚠️ No preview objects to bake!", this);
    return;
  }
  size_t baked = 0;
  for (const engine::Ref<engine::SceneObject>& o : previewInstances_) {
    if (!o) continue;
    std::string name = o->name();
    // Without the new name, the name sweep in ClearPreviewInternal would delete the baked object.
    // "[PREVIEW] Cone_3" becomes "Baked_Cone_3".
    if (name.rfind(kPreviewPrefix, 0) == 0) name = "Baked_" + name.substr(std::string(kPreviewPrefix).size());
    o->setName(std::move(name));
    ++baked;
  }
  previewInstances_.clear();
  previewData_.clear();
  serializedPreviewData_.clear();
  lockPreview = false;
  hasEditedPreview_ = false;
  Log::Info(fmt::format("✓ Baked {} edited preview objects to permanent children!", baked), this);
  Log::Info("💡 Tip: These objects will now be saved with your prefab/scene.", this);
}

void AdvancedSplineInstantiate::SpawnFromLockedPreview() {
  if (!IsPlaying()) {
    Log::Warning("⚠️ Spawn Runtime chỉ hoạt động trong Play mode! Use 'Bake Edits' instead.", this);
    return;
  }
  if (!lockPreview) {
    Log::Warning("⚠️ Preview is not locked! Lock it first or use normal Spawn.", this);
    return;
  }
  if (previewInstances_.empty()) {
    Log::Warning("⚠️ No preview objects to spawn from!", this);
    return;
  }
  // Copies from an earlier spawn go first, so repeated calls do not pile up.
  ClearInstances();
  for (size_t i = 0; i < previewInstances_.size(); ++i) {
    engine::SceneObject* copy = previewInstances_[i].get();
    // Skipped entries leave gaps in the names: if copy 1 of three is gone, the spawned names end
    // in _0 and _2.
    if (!copy || i >= previewData_.size() || !previewData_[i].prefab) continue;
    const engine::Template& prefab = *previewData_[i].prefab;
    runtimeInstances_.push_back(&MakeCopy(prefab, copy->transform().position(), copy->transform().rotation(),
                                          copy->transform().localScale(), fmt::format("{}_{}", prefab.name(), i)));
  }
  Log::Info(fmt::format("✓ Spawned {} runtime instances from locked preview", runtimeInstances_.size()), this);
  lockPreview = false;
  // The preview copies can go only now, because the loop above read their poses.
  for (const engine::Ref<engine::SceneObject>& o : previewInstances_)
    if (o) world().DestroyImmediate(o.get());
  previewInstances_.clear();
  previewData_.clear();
  Log::Info("🔓 Auto-unlocked and destroyed preview objects", this);
}

// Brings the preview back, preferring the saved layout to a new one. Copies already in the list
// are left as they are.
void AdvancedSplineInstantiate::RestoreOrGeneratePreview() {
  if (!previewInstances_.empty()) {
    Log::Info("ℹ️ Preview already exists, skipping restore", this);
    return;
  }
  if (!serializedPreviewData_.empty() && showPreview) {
    Log::Info(fmt::format("📥 Restoring preview from {} saved entries...", serializedPreviewData_.size()), this);
    LoadPreviewDataFromSerialized();
    for (size_t i = 0; i < previewData_.size(); ++i) {
      if (!previewData_[i].prefab) {
        Log::Warning(fmt::format("⚠️ Prefab is null at index {}, skipping", i), this);
        continue;
      }
      CreatePreviewInstance(previewData_[i], static_cast<int>(i));
    }
    if (!previewInstances_.empty())
      Log::Info(fmt::format("✓ Restored {} preview objects from saved data", previewInstances_.size()), this);
    // Returns even when no copy could be made, for instance with all templates missing. Going on
    // to UpdatePreview would erase the saved entries.
    return;
  }
  if (serializedPreviewData_.empty() && showPreview && ValidateSettings()) {
    Log::Info("🔄 Auto-generating new preview...", this);
    UpdatePreview();
  }
}

// Replaces the saved layout with previewData_, entry by entry in the same order.
void AdvancedSplineInstantiate::SavePreviewDataToSerialized() {
  serializedPreviewData_.clear();
  for (const PreviewData& d : previewData_) {
    SerializedPreviewData s;
    s.prefab = d.prefab;
    s.position = d.position;
    s.rotation = d.rotation;
    s.scale = d.scale;
    serializedPreviewData_.push_back(s);
  }
}

// The reverse of the save: previewData_ is overwritten, and entries with a null template are kept
// for the caller to skip.
void AdvancedSplineInstantiate::LoadPreviewDataFromSerialized() {
  previewData_.clear();
  for (const SerializedPreviewData& s : serializedPreviewData_)
    previewData_.push_back(PreviewData{s.prefab, s.position, s.rotation, s.scale});
}

}  // namespace skate
