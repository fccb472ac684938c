#pragma once
// The reflection binder: carries a list of authored bindings and carries them out. Value bindings
// copy field values and method results into fields and method parameters on every pass (and every
// fixed step when asked); event bindings subscribe a target method or field to a source event once
// and stay subscribed until the binding is disabled, removed or rebound, or the binder is disabled.
// No code calls it: scenes place it and the frame loop drives it. Logs under "[ObjectBinder] ".

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/binder/binding_data.h"

namespace skate {

class ObjectBinder : public engine::Behaviour {
  SKATE_TYPE(ObjectBinder, engine::Behaviour)

 public:
  std::vector<BindingData> bindings;     // executed in list order
  bool isRealtimeUpdate = false;         // re-run the value bindings every fixed step
  bool autoRebindSource = false;         // at creation, every source becomes the binder's object
  bool autoRebindTarget = false;         // at creation, every target becomes the binder's object
  bool executeOnStart = true;            // one more pass at the first frame
  bool usePathBinding = true;            // keep paths and re-resolve missing objects by them
  bool autoCheckMissingReferences = false;  // re-resolve missing objects every fixed step
  bool enableDetailedLogging = false;

  // One execution pass now.
  void ExecuteBindings();
  // Appends the binding (its paths taken first) and schedules a pass at the end of the frame.
  void AddBinding(BindingData newBinding);
  // Drops the binding's subscription and removes it: the record itself, or else the first one with
  // the same authored data.
  void RemoveBinding(const BindingData& binding);
  // Drops every subscription, re-resolves and re-takes the paths, schedules a pass.
  void RefreshBindings();
  // Every binding using `oldObject` as source or target uses `newObject` instead.
  void ReplaceGameObject(engine::SceneObject* oldObject, engine::SceneObject* newObject);
  void UpdateAllBindingPaths();
  // A report of the bindings whose objects are missing.
  void ValidateBindings();
  void ClearConversionCache();

  // Used by the event bindings.
  bool detailed() const { return enableDetailedLogging; }
  void Detail(const std::string& line) const;
  void DetailWarning(const std::string& line) const;
  std::string Describe(const BindingData& binding) const { return binding.Describe(usePathBinding); }

  static void Bind(engine::TypeBuilder<ObjectBinder>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SchedulePass();
  engine::Routine PassAtEndOfFrame();
  void DropAllSubscriptions();
  void ExecuteBinding(BindingData& binding);
  void ExecuteRealtime(BindingData& binding);
  void RebindMissingObjects(BindingData& binding);
  bool IsBindingValid(const BindingData& binding) const;
  // Runs one value binding, reporting its failure so that the bindings after it still run.
  void RunGuarded(BindingData& binding);
  void RunValueBinding(const BindingData& binding);
  void FieldToField(const BindingData& b, engine::Component& source, engine::Component& target);
  void FieldToMethod(const BindingData& b, engine::Component& source, engine::Component& target);
  void MethodToField(const BindingData& b, engine::Component& source, engine::Component& target);
  void MethodToMethod(const BindingData& b, engine::Component& source, engine::Component& target);
  void PassToMethod(const BindingData& b, engine::Component& target, const engine::MethodInfo& method,
                    const engine::Value& value, const engine::TypeInfo* valueType, const std::string& sourceLabel,
                    bool fromMethod);
};

}  // namespace skate
