/*
 * Applies a configuration to a scene object in two stages: child replacements at once, then field
 * values. A lifecycle step matching applyTiming, a direct call or Instance leads to Apply, which
 * picks the lists; ApplyEntries runs the replacements and hands the fields to ApplyFieldList. For
 * a component on a live object the fields wait one frame in a routine, while on a template object
 * they follow immediately. A standard exception from one entry is logged and the remaining entries
 * still run.
 */
#include "game/foundation/apply/apply_data.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

using engine::Log;

namespace {

// fmt would print a bool in lower case; the log uses capitalised words.
const char* BoolText(bool b) { return b ? "True" : "False"; }

// The name comes from the reflected enum, so it depends on the ApplyTiming definition at the end
// of the file.
std::string TimingName(ApplyTiming timing) {
  return engine::TypeOf<ApplyTiming>()->EnumName(static_cast<int64_t>(timing));
}

}  // namespace

void ApplyData::OnCreate() { ApplyOnLifecycle("Awake", ApplyTiming::Awake); }
void ApplyData::OnStart() { ApplyOnLifecycle("Start", ApplyTiming::Start); }
void ApplyData::OnEnable() { ApplyOnLifecycle("OnEnable", ApplyTiming::OnEnable); }

// Every step is logged, but only the matching one applies: with timing Start, OnCreate and
// OnEnable just log and OnStart applies. With timing OnEnable the configuration is applied again
// at each enabling.
void ApplyData::ApplyOnLifecycle(const char* step, ApplyTiming timing) {
  Log::Info(fmt::format("[{}] {}() on {}, timing = {}", TAG, step, name(), TimingName(applyTiming)));
  if (IsPlaying() && applyTiming == timing) Apply(&sceneObject(), false);
}

// Template objects count as not playing. They skip the lifecycle applies, and a direct Apply sets
// their fields without waiting a frame.
bool ApplyData::IsPlaying() const { return !sceneObject().isTemplateObject(); }

void ApplyData::Apply(engine::SceneObject* target, bool forceReplace) {
  if (!target) {
    Log::Warning("[📦ApplyData] ⚠️ Target GameObject is null!", this);
    return;
  }
  Log::Info(fmt::format("[{}] ===== APPLY START on '{}' | forceReplace={} =====", TAG, target->name(),
                        BoolText(forceReplace)));
  // Taken now: a configuration swapped or freed before the next frame does not change this apply.
  FieldApplyList fields;
  ReplaceChildList replaces;
  // The asset replaces the local lists as a whole; nothing is merged. An asset with empty lists
  // therefore applies nothing, even if local entries exist.
  if (configAsset) {
    Log::Info("[📦ApplyData] Using config asset '" + configAsset->name() + "'");
    // Copies the list, not the entries: these are shared pointers, so they stay alive until the
    // delayed apply, but an entry edited in place meanwhile is applied as edited.
    fields = configAsset->fieldEntries;
    replaces = configAsset->replaceEntries;
  } else {
    Log::Info(fmt::format("[{}] Using local fieldEntries ({}) and replaceEntries ({})", TAG, fieldEntries.size(),
                          replaceEntries.size()));
    fields = fieldEntries;
    replaces = replaceEntries;
  }
  ApplyEntries(&target->transform(), fields, replaces);
  Log::Info("[📦ApplyData] ===== APPLY END on '" + target->name() + "' =====");
}

// Replacements run before the fields, so the field entries work on the hierarchy the replacements
// leave behind. An END line in the log does not mean the fields are set, since while playing they
// are only scheduled here.
void ApplyData::ApplyEntries(engine::Transform* root, const FieldApplyList& fields, const ReplaceChildList& replaces) {
  if (!root) {
    Log::Warning("[📦ApplyData] ⚠️ Root is null in ApplyEntries()", this);
    return;
  }
  const std::string rootName = root->sceneObject().name();
  Log::Info("[📦ApplyData] --- ApplyEntries START on root '" + rootName + "' ---");

  if (replaces.empty()) {
    Log::Info("[📦ApplyData] No ReplaceChildEntries to process");
  } else {
    Log::Info(fmt::format("[{}] Processing {} ReplaceChildEntries...", TAG, replaces.size()));
    for (const auto& entry : replaces) {
      if (!entry) {
        Log::Warning("[📦ApplyData] ⚠️ Null replace entry", this);
      } else if (entry->IsValid()) {
        Log::Info("[📦ApplyData] Executing ReplaceChildEntry: " + entry->childName);
        // Keeps a failing replacement from stopping the later ones and the field stage. Only
        // exceptions derived from std::exception are caught.
        try {
          entry->Execute(root);
        } catch (const std::exception& e) {
          Log::Error("[📦ApplyData] ❌ ReplaceChildEntry '" + entry->childName + "' failed: " + e.what(), this);
        }
      } else {
        Log::Warning("[📦ApplyData] ⚠️ Invalid ReplaceChildEntry for '" + entry->childName + "'", this);
      }
    }
  }

  if (IsPlaying()) {
    Log::Info("[📦ApplyData] Field entries follow on the next frame on '" + rootName + "'");
    // The routine is started on this component, while root may belong to another object. It is
    // passed as a Ref so that its destruction can be noticed after the wait.
    StartRoutine(ApplyFieldsNextFrame(engine::Ref<engine::SceneObject>(&root->sceneObject()), fields));
  } else {
    Log::Info("[📦ApplyData] Fallback: ApplyFieldList immediately (not playing)");
    ApplyFieldList(&root->sceneObject(), fields);
  }
  Log::Info("[📦ApplyData] --- ApplyEntries END on root '" + rootName + "' ---");
}

// Both parameters are taken by value because the coroutine outlives the call: references to the
// caller's locals would dangle after the first suspension.
engine::Routine ApplyData::ApplyFieldsNextFrame(engine::Ref<engine::SceneObject> root, FieldApplyList fields) {
  Log::Info("[📦ApplyData] Waiting 1 frame before applying fields on '" + (root ? root->name() : std::string()) +
            "'...");
  co_await engine::NextFrame();
  // The object may have been destroyed during the wait; the Ref then tests false.
  if (!root) {
    Log::Warning("[📦ApplyData] Root destroyed before field apply", this);
    co_return;
  }
  Log::Info("[📦ApplyData] Applying fields after delay on '" + root->name() + "'");
  ApplyFieldList(root.get(), fields);
}

// Needs a non-null rootObject, whose name is read at once; both callers see to that.
void ApplyData::ApplyFieldList(engine::SceneObject* rootObject, const FieldApplyList& fields) {
  // An entry may destroy the object while the list runs. Through the Ref the next entry gets null
  // instead of a dangling pointer, and the name copied below keeps the log lines usable.
  engine::Ref<engine::SceneObject> root(rootObject);
  const std::string rootName = rootObject->name();
  if (fields.empty()) {
    Log::Warning("[📦ApplyData] ⚠️ No field entries to apply on '" + rootName + "'", this);
    return;
  }
  Log::Info(fmt::format("[{}] ==== ApplyFieldList START ({} entries) on '{}' ====", TAG, fields.size(), rootName));
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::shared_ptr<FieldApplyEntry>& entry = fields[i];
    // Null and invalid entries are skipped with a warning that gives their index, so the log can
    // be matched to the list.
    if (!entry) {
      Log::Warning(fmt::format("[{}] ⚠️ Entry[{}] is NULL", TAG, i), this);
    } else if (entry->IsValid()) {
      Log::Info(fmt::format("[{}] ▶️ Applying Entry[{}] field='{}' comp='{}' path='{}'", TAG, i, entry->fieldName,
                            entry->componentType, entry->objectReferencePath));
      Log::Info("[📦ApplyData] → ApplyFieldEntry: '" + entry->fieldName + "' on root '" + rootName + "'");
      try {
        entry->ApplyValue(root.get(), nullptr);
      } catch (const std::exception& e) {
        // One entry's failure must not cost the entity the rest of its configuration.
        Log::Error(fmt::format("[{}] ❌ Entry[{}] field='{}' failed: {}", TAG, i, entry->fieldName, e.what()), this);
      }
    } else {
      Log::Warning(fmt::format("[{}] ⚠️ Entry[{}] Invalid for field '{}'", TAG, i, entry->fieldName), this);
    }
  }
  Log::Info(fmt::format("[{}] ==== ApplyFieldList END ({}) on '{}' ====", TAG, fields.size(), rootName));
}

// Copies this object under the same parent with this rotation, hands the configuration to the
// copy's own ApplyData and applies it there. If the copy is playing, its replacements have run on
// return, but its fields arrive on the next frame.
engine::SceneObject* ApplyData::Instance(const engine::Vec3& position) {
  Log::Info(fmt::format("[{}] Instantiating new instance of '{}' at position {}", TAG, name(),
                        engine::math::ToString(position)));
  engine::SceneObject& copy =
      world().Instantiate(sceneObject(), position, transform().rotation(), sceneObject().parent());
  auto* applier = copy.GetComponent<ApplyData>();
  // The copy is still returned, only without any configuration applied.
  if (!applier) {
    Log::Warning("[📦ApplyData] ⚠️ ApplyData not found on instantiated GameObject '" + copy.name() + "'", this);
    return &copy;
  }
  applier->applyTiming = applyTiming;
  if (configAsset) {
    Log::Info("[📦ApplyData] Copying configAsset '" + configAsset->name() + "' to instance");
    // The asset is shared with the copy, whereas local entries are cloned below so that later
    // edits on one object do not reach the other.
    applier->configAsset = configAsset;
  } else {
    Log::Info(fmt::format("[{}] Cloning local entries (fieldEntries={}, replaceEntries={})", TAG, fieldEntries.size(),
                          replaceEntries.size()));
    FieldApplyList fields;
    // Null entries are kept as null, so indices in the copy's log match those of the source list.
    for (const auto& e : fieldEntries) fields.push_back(e ? std::make_shared<FieldApplyEntry>(*e) : nullptr);
    ReplaceChildList replaces;
    for (const auto& e : replaceEntries) replaces.push_back(e ? std::make_shared<ReplaceChildEntry>(*e) : nullptr);
    applier->fieldEntries = std::move(fields);
    applier->replaceEntries = std::move(replaces);
  }
  applier->Apply(&copy, true);
  Log::Info("[📦ApplyData] ✅ Instance created and applied: '" + copy.name() + "'");
  return &copy;
}

void ApplyData::Bind(engine::TypeBuilder<ApplyData>& t) {
  t.Field("applyTiming", &ApplyData::applyTiming);
  t.Field("configAsset", &ApplyData::configAsset);
  t.Field("fieldEntries", &ApplyData::fieldEntries);
  t.Field("replaceEntries", &ApplyData::replaceEntries);
  t.Method("Apply", &ApplyData::Apply, {"target", "forceReplace"});
  t.Method("Instance", &ApplyData::Instance, {"position"});
}

// Manual matches none of the lifecycle steps, so such a component applies only through Apply or
// Instance.
SKATE_DEFINE_ENUM(ApplyTiming, Awake, Start, OnEnable, Manual)
SKATE_REGISTER_TYPE(ApplyData)
