// The guarded application of a field entry and its single attempt. Addressing, conversion and
// writing live in the field_apply_*.cpp files beside this one.

#include "game/foundation/apply/field_apply_entry.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

using engine::Log;

// Ends an application when the waiting routine ends, however it ends (done, stopped with its host,
// or destroyed with the world), unless a newer application has begun meanwhile.
struct FieldApplyScope {
  // A plain pointer: it relies on the entry's destructor stopping the routine first.
  FieldApplyEntry* entry;
  // The number this routine was started with. If application 4 is stopped for a new one,
  // EndApplication moves the counter to 5, so the old scope sees 4 against 5 and leaves the
  // entry's state alone.
  uint64_t application;
  ~FieldApplyScope() {
    if (entry->application_ != application) return;
    entry->isApplying = false;
    entry->waitRoutine_ = {};
    entry->waitHost_ = nullptr;
  }
};

FieldApplyEntry::FieldApplyEntry(std::string relativePath_, std::string componentType_, std::string fieldName_,
                                 std::string stringValue_, std::string objectReferencePath_,
                                 ReferencePathMode referencePathMode_)
    : relativePath(std::move(relativePath_)),
      componentType(std::move(componentType_)),
      fieldName(std::move(fieldName_)),
      stringValue(std::move(stringValue_)),
      objectReferencePath(std::move(objectReferencePath_)),
      referencePathMode(referencePathMode_) {}

// Copies the authored settings only. The flag, attempt count, application number and routine
// handle are left at their defaults, since a running routine belongs to the source entry and not
// to its copy.
FieldApplyEntry::FieldApplyEntry(const FieldApplyEntry& other)
    : engine::Record(other),
      relativePath(other.relativePath),
      componentType(other.componentType),
      fieldName(other.fieldName),
      stringValue(other.stringValue),
      objectReferencePath(other.objectReferencePath),
      referencePathMode(other.referencePathMode) {}

// The running state of this entry is left alone. A routine already waiting reads the new settings
// at its next attempt, because fields are read at each attempt and not when it starts.
FieldApplyEntry& FieldApplyEntry::operator=(const FieldApplyEntry& other) {
  relativePath = other.relativePath;
  componentType = other.componentType;
  fieldName = other.fieldName;
  stringValue = other.stringValue;
  objectReferencePath = other.objectReferencePath;
  referencePathMode = other.referencePathMode;
  return *this;
}

FieldApplyEntry::~FieldApplyEntry() {
  // The routine's frame refers to this entry: it must not outlive it.
  if (engine::Behaviour* host = waitHost_.get(); host && waitRoutine_) {
    application_ = 0;  // nothing left to clear when the frame goes
    host->StopRoutine(waitRoutine_);
  }
}

// With a host the work is handed to a routine that waits and retries; without one there is a
// single attempt before returning. Success and failure show only in the log.
void FieldApplyEntry::ApplyValue(engine::SceneObject* sceneRoot, engine::Behaviour* host) {
  // A call during a running application does not start a second one beside it. At the attempt
  // limit it cancels the application and returns; from 1 up to the limit it is skipped; only a
  // count of 0 falls through to a fresh start.
  if (isApplying) {
    if (applyAttempts >= MAX_APPLY_ATTEMPTS) {
      Log::Error(fmt::format("[ApplyValue] Max attempts ({}) reached for {} on {}", MAX_APPLY_ATTEMPTS, fieldName,
                             componentType));
      EndApplication();
      return;
    }
    if (applyAttempts >= 1) {
      Log::Warning(
          fmt::format("[ApplyValue] {} is already being applied (attempt {}), skipping...", fieldName, applyAttempts));
      return;
    }
  }

  EndApplication();  // a stale routine of an earlier application must not run on
  isApplying = true;
  applyAttempts = 0;
  // Kept locally because starting the routine or making the attempt can run other code that ends
  // this application; the checks below compare it with the member to notice that.
  const uint64_t application = ++application_;
  ++applyAttempts;
  LogAttempt();

  if (host) {
    engine::RoutineHandle handle =
        host->StartRoutine(ApplyWithInitializationWait(engine::Ref<engine::SceneObject>(sceneRoot), application));
    // The handle is stored only while this application is current and unfinished, since
    // EndApplication and the destructor stop whatever routine is stored.
    if (application_ == application && isApplying && handle) {
      waitHost_ = host;
      waitRoutine_ = handle;
    } else if (application_ == application && !handle) {
      // The host could not run it (its object is inactive: the scheduler said so): nothing is under way.
      isApplying = false;
    }
    return;
  }

  AttemptGuarded(sceneRoot);
  // Compared first so that an older application does not clear the flag of a newer one.
  if (application_ == application) isApplying = false;
}

// Waits, attempts, and after a failure pauses before the next round, which repeats the full wait.
// The count is already 1 on entry. Were the limit 3, attempts would run with counts 1, 2 and 3
// with two pauses between them, and the third failure would end the routine with an error.
engine::Routine FieldApplyEntry::ApplyWithInitializationWait(engine::Ref<engine::SceneObject> sceneRoot,
                                                             uint64_t application) {
  FieldApplyScope scope{this, application};
  for (;;) {
    // Lets the components under the root finish their own creation and first frame first.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();

    // The root is read from its reference at each attempt: if it was destroyed during the wait,
    // the attempt gets null and fails.
    if (AttemptGuarded(sceneRoot.get())) {
      Log::Info(fmt::format("[ApplyWithWait] Completed {} after {} attempts", fieldName, applyAttempts));
      applyAttempts = 0;
      co_return;
    }
    if (applyAttempts < MAX_APPLY_ATTEMPTS) {
      Log::Warning(fmt::format("[ApplyWithWait] Failed (attempt {}), retrying in 0.1s...", applyAttempts));
      co_await engine::Seconds(0.1f);
      // Raised after the pause, so until then a new call to ApplyValue still sees the number of
      // the attempt that failed.
      ++applyAttempts;
      LogAttempt();
      continue;
    }
    Log::Error(fmt::format("[ApplyValue] Max attempts ({}) reached for {} on {}", MAX_APPLY_ATTEMPTS, fieldName,
                           componentType));
    applyAttempts = 0;
    co_return;
  }
}

// The members are copied out and cleared before the routine is stopped, because stopping it
// destroys its frame and runs FieldApplyScope, which must find nothing of its own to clear. With
// no stored routine, only the flag changes.
void FieldApplyEntry::EndApplication() {
  isApplying = false;
  engine::Behaviour* host = waitHost_.get();
  engine::RoutineHandle routine = waitRoutine_;
  waitHost_ = nullptr;
  waitRoutine_ = {};
  if (host && routine) {
    ++application_;  // the stopped routine's scope leaves the new state alone
    host->StopRoutine(routine);
  }
}

void FieldApplyEntry::LogAttempt() const {
  Log::Info(fmt::format("[ApplyValue] Attempt {}/{} - {} on {}", applyAttempts, MAX_APPLY_ATTEMPTS, fieldName,
                        componentType));
}

// Turns an exception into a failed attempt, so that the waiting routine can go on to its next try
// instead of being ended by it.
bool FieldApplyEntry::AttemptGuarded(engine::SceneObject* sceneRoot) {
  try {
    return ApplyValueInternal(sceneRoot);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[ApplyValue] Exception while applying {} on {}: {}", fieldName, componentType, e.what()));
  } catch (...) {
    Log::Error(fmt::format("[ApplyValue] Unknown failure while applying {} on {}", fieldName, componentType));
  }
  return false;
}

// One attempt, in order: component, field, value, write, refresh. Any step that fails returns
// false at once, but a component added by ResolveComponent stays on the object.
bool FieldApplyEntry::ApplyValueInternal(engine::SceneObject* sceneRoot) {
  Log::Info(fmt::format("[ApplyValueInternal] Processing {} | Attempts: {}", fieldName, applyAttempts));
  if (!sceneRoot) {
    Log::Error("[ApplyValueInternal] Scene root is null");
    return false;
  }

  engine::Component* found = ResolveComponent(sceneRoot);
  if (!found) {
    Log::Error("[ApplyValueInternal] Cannot resolve " + componentType + " for " + fieldName);
    return false;
  }
  // Held by reference because the steps below can run code that destroys the component; the
  // reference is tested before the write and again after it.
  engine::Ref<engine::Component> comp(found);
  // The names are copied now so that the later log lines do not need the component to be alive.
  const std::string typeName = found->type()->shortName();
  const std::string objectName = found->sceneObject().name();
  Log::Info("[ApplyValueInternal] Found component " + typeName + " on " + objectName);

  const engine::FieldInfo* field = FindInstanceField(found->type(), fieldName);
  if (!field) {
    Log::Error("[ApplyValueInternal] Field '" + fieldName + "' not found on " + typeName);
    return false;
  }

  ForceFieldInitialization(found, *field);

  engine::Value value;
  // The reference path counts only for a field that holds an engine object; other fields ignore
  // it. An object field without a path falls to the text branch, whose conversion has no case for
  // objects, so the attempt fails.
  if (field->type->isEngineObject() && !objectReferencePath.empty()) {
    Log::Info("[ApplyValueInternal] Field '" + fieldName + "' is KeltoEngine.Object, loading from path");
    value = LoadObjectFromReferencePath(objectReferencePath, field->type, sceneRoot);
    if (value.isNull()) {
      Log::Error("[ApplyValueInternal] Failed to load object reference for " + fieldName);
      return false;
    }
  } else {
    // Empty text means "no value", so an entry cannot set a string field to an empty string.
    if (stringValue.empty()) {
      Log::Error("[ApplyValueInternal] No valid value to set for " + fieldName);
      return false;
    }
    Log::Info("[ApplyValueInternal] Converting string value '" + stringValue + "' for " + fieldName);
    value = ConvertStringToType(stringValue, field->type);
    if (value.isNone()) {
      Log::Error("[ApplyValueInternal] Failed to convert value for " + fieldName);
      return false;
    }
  }

  std::string text;
  if (auto* o =
          value.kind() == engine::TypeKind::Object ? dynamic_cast<engine::SceneObject*>(value.asObject()) : nullptr)
    text = o->name();
  else
    text = value.ToString();
  Log::Info("[ApplyValueInternal] Setting " + fieldName + " = '" + text + "'");

  if (!comp) return false;  // the look-ups' own set-up code destroyed it
  if (SetFieldWithStrategies(comp.get(), *field, value)) {
    Log::Info("✅ SUCCESS: " + typeName + "." + fieldName + " = '" + text + "' on " + objectName, comp.get());
    // The write may itself have destroyed the component. The refresh is then skipped, but the
    // attempt still counts as done and is not repeated.
    if (comp) ForceRuntimeRefresh(comp.get());
    return true;
  }
  Log::Error("❌ FAILED: Could not set " + typeName + "." + fieldName + " = '" + text + "'");
  return false;
}

std::string FieldApplyEntry::ToString() const {
  return "FieldApplyEntry(path='" + relativePath + "', component='" + componentType + "', field='" + fieldName + "')";
}

// Lists names depth first, each parent before its children: a root A with child B, followed by a
// root C, gives "A, B, C". Without a current world the result is empty.
std::string FieldApplyEntry::GetAllGameObjectNames() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return {};
  std::string names;
  // Takes itself as its first argument, since a lambda has no name by which to call itself.
  auto visit = [&](auto& self, const engine::SceneObject& o) -> void {
    if (!names.empty()) names += ", ";
    names += o.name();
    for (const auto& c : o.children()) self(self, *c);
  };
  for (engine::Scene* scene : world->loadedScenes())
    for (engine::SceneObject* root : scene->rootObjects()) visit(visit, *root);
  return names;
}

void FieldApplyEntry::Bind(engine::TypeBuilder<FieldApplyEntry>& t) {
  t.Field("relativePath", &FieldApplyEntry::relativePath);
  t.Field("componentType", &FieldApplyEntry::componentType);
  t.Field("fieldName", &FieldApplyEntry::fieldName);
  t.Field("stringValue", &FieldApplyEntry::stringValue);
  t.Field("objectReferencePath", &FieldApplyEntry::objectReferencePath);
  t.Field("referencePathMode", &FieldApplyEntry::referencePathMode);
  t.Field("isApplying", &FieldApplyEntry::isApplying).Private();
  t.Field("applyAttempts", &FieldApplyEntry::applyAttempts).Private();
  t.Method("IsValid", &FieldApplyEntry::IsValid);
}

SKATE_DEFINE_ENUM_NAMED(FieldApplyEntry::ReferencePathMode, "FieldApplyEntry::ReferencePathMode", RelativeFromRoot,
                        AbsoluteScenePath)
SKATE_REGISTER_TYPE(FieldApplyEntry)
