// The registry of adapters against the adapter lists: every row resolves (its component class is
// registered with the event or the method the row names, of the row's parameter types), every class
// is registered under its name as a creatable component of its shape, and the totals of each shape,
// hook kind, gate, parameterless method, payload shape, parameter shape and wrapped class.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/component.h"
#include "game/adapters/adapter_class.h"
#include "game/adapters/listener_adapter.h"
#include "game/adapters/trigger_adapter.h"

namespace {

using skate::adapters::AdapterClass;
using skate::adapters::Gate;
using skate::adapters::Hook;
using skate::adapters::Shape;

struct Totals {
  int triggers = 0, listeners = 0;
  int codeHooks = 0, wiredHooks = 0, olderTriggers = 0;
  std::map<Gate, int> gates;
  int parameterless = 0;
  std::map<std::string, int> payloads;    // Trigger rows by the event's parameter types
  std::map<std::string, int> parameters;  // Listener rows with parameters, by their types
  std::set<std::string> triggerClasses, listenerClasses;
};

Totals Count() {
  Totals t;
  for (const AdapterClass* c : AdapterClass::All()) {
    const auto& row = c->row();
    if (row.shape == Shape::Trigger) {
      ++t.triggers;
      ++(row.hook == Hook::Code ? t.codeHooks : t.wiredHooks);
      if (row.trigger.olderForm) ++t.olderTriggers;
      ++t.payloads[std::string(row.parameters)];
      t.triggerClasses.insert(std::string(row.component));
    } else {
      ++t.listeners;
      ++t.gates[row.gate];
      if (row.parameters.empty()) ++t.parameterless;
      else ++t.parameters[std::string(row.parameters)];
      t.listenerClasses.insert(std::string(row.component));
    }
  }
  return t;
}

TEST(AdapterRegistry, EveryRowFindsItsComponentAndMember) {
  for (const AdapterClass* c : AdapterClass::All()) EXPECT_TRUE(c->Resolve()) << c->name() << ": " << c->error();
}

TEST(AdapterRegistry, TheTotalsOfTheAdapterLists) {
  const Totals t = Count();
  EXPECT_EQ(t.triggers, 89);
  EXPECT_EQ(t.listeners, 111);
  EXPECT_EQ(t.codeHooks, 81);
  EXPECT_EQ(t.wiredHooks, 8);
  EXPECT_EQ(t.olderTriggers, 4);
  EXPECT_EQ(t.gates, (std::map<Gate, int>{{Gate::V, 72}, {Gate::R, 2}, {Gate::A, 17}, {Gate::N, 20}}));
  EXPECT_EQ(t.parameterless, 58);
  EXPECT_EQ(t.triggerClasses.size(), 42u);
  EXPECT_EQ(t.listenerClasses.size(), 43u);
}

TEST(AdapterRegistry, PayloadAndParameterShapes) {
  const Totals t = Count();
  // Trigger payloads: records and template objects with their flag are one shape, and so are the
  // data requests' component and text.
  int pushes = 0;
  for (const auto& [types, n] : t.payloads)
    if (types.ends_with(", Boolean")) pushes += n;
  EXPECT_EQ(pushes, 7);
  EXPECT_EQ(t.payloads.at(""), 28);
  EXPECT_EQ(t.payloads.at("Single"), 16);
  EXPECT_EQ(t.payloads.at("SceneObject"), 10);
  EXPECT_EQ(t.payloads.at("Int32"), 9);
  EXPECT_EQ(t.payloads.at("Component, String"), 8);
  EXPECT_EQ(t.payloads.at("Vector2"), 3);
  EXPECT_EQ(t.payloads.at("Vector3"), 2);
  EXPECT_EQ(t.payloads.at("SceneObject, Vector3, Quaternion, Vector3, Object[]"), 2);
  EXPECT_EQ(t.payloads.at("Racer"), 2);
  EXPECT_EQ(t.payloads.at("Boolean"), 1);
  EXPECT_EQ(t.payloads.at("IUpdateStats"), 1);

  int recordsWithFlag = 0;
  for (const auto& [types, n] : t.parameters)
    if (types.ends_with(", Boolean") && types.find(',') == types.rfind(',')) recordsWithFlag += n;
  EXPECT_EQ(recordsWithFlag, 5);
  EXPECT_EQ(t.parameters.at("Single"), 13);
  EXPECT_EQ(t.parameters.at("Component, String"), 10);
  EXPECT_EQ(t.parameters.at("Int32"), 6);
  EXPECT_EQ(t.parameters.at("SceneObject"), 6);
  EXPECT_EQ(t.parameters.at("Vector2"), 3);
  EXPECT_EQ(t.parameters.at("String"), 2);
  EXPECT_EQ(t.parameters.at("Racer"), 2);
  EXPECT_EQ(t.parameters.at("SceneObject, Vector3, Quaternion, Vector3, Object[]"), 2);
  EXPECT_EQ(t.parameters.at("Vector3"), 1);
  EXPECT_EQ(t.parameters.at("IUpdateStats"), 1);
  EXPECT_EQ(t.parameters.at("List<Int64>, Int32"), 1);
  EXPECT_EQ(t.parameters.at("Int32, String, Boolean"), 1);
}

TEST(AdapterRegistry, EveryClassIsACreatableComponentOfItsShapeUnderItsName) {
  std::set<std::string> names;
  for (const AdapterClass* c : AdapterClass::All()) {
    SCOPED_TRACE(c->name());
    EXPECT_TRUE(names.insert(c->name()).second) << "registered twice";
    const engine::TypeInfo* type = engine::TypeRegistry::Get().FindExact(c->name());
    ASSERT_EQ(type, c->type());
    const bool trigger = c->row().shape == Shape::Trigger;
    EXPECT_TRUE(type->IsA(trigger ? skate::adapters::TriggerAdapter::StaticType()
                                  : skate::adapters::ListenerAdapter::StaticType()));
    EXPECT_TRUE(type->IsA(engine::Component::StaticType()));
    EXPECT_TRUE(type->canCreate());
    EXPECT_TRUE(c->name().ends_with(trigger ? "_Trigger" : "_Listener"));
  }
  EXPECT_NE(AdapterClass::Find("Player_onGlobalSpeedChanged_Listener"), nullptr);
  EXPECT_NE(AdapterClass::Find("RaceDataCenter_onCoinChanged_Trigger"), nullptr);
  EXPECT_NE(AdapterClass::Find("AudioManager_PlayCoin_Listener"), nullptr);
}

}  // namespace
