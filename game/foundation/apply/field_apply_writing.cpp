// Writing a field entry's value: finding the field, assigning it (with fallbacks that toggle the
// component or its object first), reading it back to check that it took, and refreshing the component.

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/log/log.h"
#include "game/foundation/apply/field_apply_entry.h"

using engine::Log;

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

// The search starts at the most derived type and climbs through base(), so a field declared there
// hides an inherited one of the same name. A private field of a base class is passed over without
// ending the search, and a match further up can still be returned.
const engine::FieldInfo* FieldApplyEntry::FindInstanceField(const engine::TypeInfo* type, const std::string& name) {
  // The class's own fields of any visibility, then what it inherits as public or protected.
  for (const engine::TypeInfo* t = type; t; t = t->base())
    for (const engine::FieldInfo& f : t->declaredFields())
      if (f.name == name && (t == type || f.access != engine::Access::Private)) return &f;
  return nullptr;
}

// Reads the field three times and logs each value; it assigns nothing. The inner catch keeps a
// getter that throws from ending the loop, so a first failed read is still followed by the other
// two.
void FieldApplyEntry::ForceFieldInitialization(engine::Component* comp, const engine::FieldInfo& field) {
  const std::string typeName = comp->type()->shortName();
  try {
    for (int attempt = 1; attempt <= 3; ++attempt) {
      try {
        engine::Value current = field.get(comp);
        Log::Info(fmt::format("[ForceFieldInit] Field {} current value (attempt {}): {}", field.name, attempt,
                              GetValueString(current)));
      } catch (const std::exception& e) {
        Log::Warning(fmt::format("[ForceFieldInit] Cannot access {} (attempt {}): {}", field.name, attempt, e.what()));
      }
    }
    Log::Info("[ForceFieldInit] Completed initialization for " + field.name + " on " + typeName);
  } catch (const std::exception& e) {
    Log::Warning("[ForceFieldInit] Failed to initialize " + field.name + ": " + e.what());
  }
}

// Tries up to three ways of writing and stops at the first whose read-back matches. An exception
// in one of them ends the whole call with false, so the later ones are not tried.
bool FieldApplyEntry::SetFieldWithStrategies(engine::Component* comp, const engine::FieldInfo& field,
                                             const engine::Value& value) {
  // Switching the component or its object can run code that destroys the component, so this
  // reference is tested after each switch and before comp is used again.
  engine::Ref<engine::Component> alive(comp);
  try {
    field.set(comp, value);
    if (VerifyFieldValue(comp, field, value)) {
      Log::Info("[SetFieldStrategies] Strategy 1 (Direct) succeeded");
      return true;
    }

    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(comp)) {
      // The earlier state is put back rather than forced to true, so a component that was disabled
      // stays disabled after the write.
      const bool wasEnabled = behaviour->enabled();
      behaviour->setEnabled(false);
      if (!alive) throw std::runtime_error("the component was destroyed while it was switched off");
      field.set(comp, value);
      behaviour->setEnabled(wasEnabled);
      if (!alive) throw std::runtime_error("the component was destroyed while it was switched on again");
      if (VerifyFieldValue(comp, field, value)) {
        Log::Info("[SetFieldStrategies] Strategy 2 (MonoBehaviour toggle) succeeded");
        return true;
      }
    }

    engine::SceneObject& object = comp->sceneObject();
    // Flipping to the opposite state and back also works for an object that was inactive, which is
    // briefly activated. Here the write comes after the original state is restored, whereas the
    // toggle above writes while the component is off.
    const bool wasActive = object.activeSelf();
    object.SetActive(!wasActive);
    // If the first switch destroyed the component, its object may be gone too, so it is not
    // touched again.
    if (alive) object.SetActive(wasActive);
    if (!alive) throw std::runtime_error("the component was destroyed while its object was toggled");
    field.set(comp, value);
    if (VerifyFieldValue(comp, field, value)) {
      Log::Info("[SetFieldStrategies] Strategy 3 (GameObject toggle) succeeded");
      return true;
    }
    Log::Error("[SetFieldStrategies] All strategies failed");
    return false;
  } catch (const std::exception& e) {
    Log::Error(std::string("[SetFieldStrategies] Exception in all strategies: ") + e.what());
    return false;
  }
}

// A getter that throws counts as a mismatch, which sends SetFieldWithStrategies on to its next way
// of writing.
bool FieldApplyEntry::VerifyFieldValue(engine::Component* comp, const engine::FieldInfo& field,
                                       const engine::Value& expected) {
  try {
    engine::Value actual = field.get(comp);
    const bool match = ValuesEqual(expected, actual);
    Log::Info(fmt::format("[Verify] {}: expected={}, actual={}, match={}", field.name, GetValueString(expected),
                          GetValueString(actual), BoolText(match)));
    return match;
  } catch (const std::exception& e) {
    Log::Error("[Verify] Failed to verify " + field.name + ": " + e.what());
    return false;
  }
}

// Two nulls match, so clearing a reference verifies; a single null never does. Objects compare by
// identity, so two different objects with the same name are unequal.
bool FieldApplyEntry::ValuesEqual(const engine::Value& a, const engine::Value& b) {
  if (a.isNull() && b.isNull()) return true;
  if (a.isNull() || b.isNull()) return false;
  if (a.kind() == engine::TypeKind::Object && b.kind() == engine::TypeKind::Object) return a.asObject() == b.asObject();
  return a == b;
}

std::string FieldApplyEntry::GetValueString(const engine::Value& value) {
  if (value.isNull()) return "null";
  if (value.kind() == engine::TypeKind::Object) {
    engine::Object* o = value.asObject();
    return o->type()->shortName() + ":" + o->name();
  }
  return value.ToString();
}

void FieldApplyEntry::ForceRuntimeRefresh(engine::Component* comp) {
  // Its disable and enable steps run again, now with the new value.
  auto* behaviour = dynamic_cast<engine::Behaviour*>(comp);
  // A disabled component is left alone, because the toggle below would otherwise leave it enabled.
  if (!behaviour || !behaviour->enabled()) return;
  engine::Ref<engine::Behaviour> alive(behaviour);
  behaviour->setEnabled(false);
  if (alive) behaviour->setEnabled(true);
}
