/*
 * Places adapter nodes in a test world and drives them through the event bus. A node is attached
 * while its object is switched off, so its fields are in place before the object is switched on.
 * Tests then raise keys with Send, and judge the outcome by what Record collected or by the log
 * lines LinesOf picks out. Recorders live as long as the fixture, because the bus subscriptions
 * write into its storage.
 */
#include "tests/game/adapters/adapter_fixture.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate::testing {
namespace {

MonoEventNode& AddNodeComponent(std::string_view className, engine::SceneObject& o, const NodeFields& fields) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().FindExact(className);
  EXPECT_NE(type, nullptr) << className << " is not registered";
  auto* node = dynamic_cast<MonoEventNode*>(o.AddComponent(type));
  EXPECT_NE(node, nullptr) << className;
  node->eventName = fields.eventName;
  node->inputEventNames = fields.inputs;
  node->nodeID = fields.nodeID;
  node->parentForID = fields.parentForID;
  node->onlyWorkOnVisiable = fields.onlyWorkOnVisiable;
  return *node;
}

}  // namespace

MonoEventNode& AdapterTest::AddAdapter(std::string_view className, engine::SceneObject* parent,
                                       const NodeFields& fields, const std::string& objectName) {
  engine::SceneObject& o = Make(objectName, parent);
  // Switched off first: a node added to an active object could start up with an empty key list.
  o.SetActive(false);
  MonoEventNode& node = AddNodeComponent(className, o, fields);
  o.SetActive(true);
  return node;
}

MonoEventNode& AdapterTest::AddAdapterOn(std::string_view className, engine::SceneObject& object,
                                         const NodeFields& fields) {
  const bool wasActive = object.activeSelf();
  object.SetActive(false);
  MonoEventNode& node = AddNodeComponent(className, object, fields);
  object.SetActive(wasActive);
  return node;
}

MonoEventNode& AdapterTest::AddListener(std::string_view className, engine::SceneObject& target,
                                        const std::string& key, NodeFields fields) {
  engine::SceneObject* nodeEvents = target.FindChild("NodeEvents");
  // Later listeners on the same target share the one "NodeEvents" child.
  if (!nodeEvents) nodeEvents = &Make("NodeEvents", &target);
  fields.inputs.push_back(key);
  return AddAdapter(className, nodeEvents, fields, std::string(className));
}

const std::vector<Emission>& AdapterTest::Record(const std::string& key) {
  // Growing a deque at its end leaves references to its elements valid, which both the subscribed
  // lambda and the returned reference rely on.
  std::vector<Emission>& into = recorded_.emplace_back();
  EventManager::Subscribe(key, EventManager::Listener([&into](int id, const engine::ValueArray& args) {
                            engine::World* w = engine::World::CurrentOrNull();
                            // Frame -1 marks an emission that came when no world was current.
                            into.push_back({id, args, w ? static_cast<int>(w->time().frameCount) : -1});
                          }));
  return into;
}

void AdapterTest::Send(const std::string& key, engine::ValueArray args, int id) {
  EventManager::TriggerEvent(id, key, std::move(args));
}

std::vector<std::string> AdapterTest::LinesOf(std::string_view className, engine::LogLevel level) const {
  const std::string prefix = "[" + std::string(className) + "] ";
  std::vector<std::string> out;
  for (const std::string& line : log.Texts(level))
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

}  // namespace skate::testing
