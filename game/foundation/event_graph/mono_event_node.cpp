/*
 * Connects a node to the string-keyed event bus: an event on a key it listens to runs the node,
 * which then emits its own key with the same id and arguments. OnCreate settles the keys and
 * subscribes, and OnDestroy unsubscribes. Since a node emits from inside its own listener call, a
 * chain of nodes nests on the stack. The per-node run count and the two file-level variables work
 * together to end a chain that loops back on itself.
 */
#include "game/foundation/event_graph/mono_event_node.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/event_graph/event_manager.h"

namespace {

// An eventName that is exactly one of these prefixes selects a mode in OnCreate, which appends the
// parent's instance id to it.
constexpr const char* kTriggerPrefix = "Trigger:";
constexpr const char* kListenerPrefix = "Listener:";

// The synchronous chain of node runs under way on the stack, all nodes together. Once a cycle is
// found the rest of that chain is dropped, so that a cycle that fans out cannot multiply its runs.
int g_chainDepth = 0;
bool g_chainStopped = false;

}  // namespace

void MonoEventNode::OnCreate() {
  const std::string id = parentForID ? std::to_string(parentForID->instanceId()) : std::string();
  engine::Log::Info(LogPrefix() + " Awake. Parent ID: " + id + ", Event Name: " + eventName);
  if (eventName == kTriggerPrefix) {
    eventName = kTriggerPrefix + id;
    engine::Log::Info(LogPrefix() + " set to Trigger mode with event: " + eventName);
  } else if (eventName == kListenerPrefix) {
    // With a parent of instance id 42 this node listens on "Trigger:42" and emits "Listener:42",
    // which pairs it with a trigger node that has the same parent.
    bindinputEventName = kTriggerPrefix + id;
    eventName = kListenerPrefix + id;
    engine::Log::Info(LogPrefix() + " set to Listener mode with event: " + eventName);
    Listen(bindinputEventName);
  } else {
    // Only a node with an ordinary eventName subscribes its input list here; the two prefix modes
    // leave the list alone.
    for (const std::string& key : inputEventNames)
      if (!key.empty()) Listen(key);
  }
}

void MonoEventNode::OnDestroy() {
  // Keys that were never subscribed may be passed too, because the bus ignores an entry it cannot
  // find.
  for (const std::string& key : inputEventNames)
    if (!key.empty()) StopListening(key);
  if (!bindinputEventName.empty()) StopListening(bindinputEventName);
}

void MonoEventNode::TriggerEvent(engine::ValueArray args) {
  // Starts a chain without running ExecuteNode on this node.
  if (!eventName.empty()) EventManager::TriggerEvent(nodeID, eventName, std::move(args));
}

void MonoEventNode::ExecuteNode(const engine::ValueArray& args) {
  std::string shown;
  // A null array and an empty one are both shown as "none".
  if (args && !args->empty()) {
    for (size_t i = 0; i < args->size(); ++i) {
      if (i > 0) shown += ", ";
      shown += (*args)[i].ToString();
    }
  } else {
    shown = "none";
  }
  engine::Log::Info(LogPrefix() + " executed with args: " + shown + ", emitting event: " + eventName);
}

void MonoEventNode::AddInputConnection(const std::string& inputEventName) {
  if (inputEventName.empty()) return;
  // A key already listed is not added again, since a second subscription would run the node twice
  // per event.
  if (std::find(inputEventNames.begin(), inputEventNames.end(), inputEventName) != inputEventNames.end()) return;
  inputEventNames.push_back(inputEventName);
  // Before creation the list entry is enough, as OnCreate does the subscribing.
  if (wasCreated()) Listen(inputEventName);
}

void MonoEventNode::RemoveInputConnection(const std::string& inputEventName) {
  auto it = std::find(inputEventNames.begin(), inputEventNames.end(), inputEventName);
  if (it == inputEventNames.end()) return;
  inputEventNames.erase(it);
  if (wasCreated()) StopListening(inputEventName);
}

void MonoEventNode::OnInputEventTriggered(int id, const engine::ValueArray& args) {
  // Sharing a key is not enough to run a node: the sender's id must match as well. Events sent
  // without an id arrive as -1.
  if (id != nodeID || g_chainStopped) return;
  if (nestedRuns_ >= kMaxNestedRuns) {
    engine::Log::Error(LogPrefix() + " was reached again by its own event chain " + std::to_string(kMaxNestedRuns) +
                       " runs deep (a cycle of event names); the chain is stopped.");
    // Stays set while the stack unwinds, so listeners still waiting at outer levels return at
    // once.
    g_chainStopped = true;
    return;
  }

  // Counts this run for the cycle check, also when the action throws or destroys the node.
  struct RunScope {
    // A handle rather than a pointer, because `runs` refers into the node and may be touched only
    // while the node exists.
    engine::ObjectHandle node;
    int& runs;
    RunScope(MonoEventNode& n) : node(n.handle()), runs(n.nestedRuns_) {
      ++runs;
      ++g_chainDepth;
    }
    ~RunScope() {
      if (node.Get()) --runs;
      // Depth 0 means the outermost run has returned, so the next event starts with the flag
      // cleared.
      if (--g_chainDepth == 0) g_chainStopped = false;
    }
    bool nodeAlive() const { return node.Get() != nullptr; }
  } scope(*this);

  ExecuteNode(args);
  // A node destroyed by its own action has no key left to emit on.
  if (!scope.nodeAlive()) return;
  if (!eventName.empty()) EventManager::TriggerEvent(nodeID, eventName, args);
}

void MonoEventNode::Listen(const std::string& key) {
  EventManager::Subscribe(key, this, &MonoEventNode::OnInputEventTriggered);
}

void MonoEventNode::StopListening(const std::string& key) {
  EventManager::Unsubscribe(key, this, &MonoEventNode::OnInputEventTriggered);
}

std::string MonoEventNode::LogPrefix() const { return "[EventGraph] Node " + name(); }

void MonoEventNode::Bind(engine::TypeBuilder<MonoEventNode>& t) {
  t.Field("nodeID", &MonoEventNode::nodeID).Header("Node Configuration");
  t.Field("eventName", &MonoEventNode::eventName);
  t.Field("inputEventNames", &MonoEventNode::inputEventNames).Header("Input Connections");
  t.Field("editorPosition", &MonoEventNode::editorPosition).Header("Editor");
  t.Field("parentForID", &MonoEventNode::parentForID);
  t.Field("bindinputEventName", &MonoEventNode::bindinputEventName).Private();
  t.Field("onlyWorkOnVisiable", &MonoEventNode::onlyWorkOnVisiable);
  t.Method("TriggerEvent", &MonoEventNode::TriggerEvent, {"args"});
  t.Method("AddInputConnection", &MonoEventNode::AddInputConnection, {"inputEventName"});
  t.Method("RemoveInputConnection", &MonoEventNode::RemoveInputConnection, {"inputEventName"});
}

SKATE_REGISTER_TYPE(MonoEventNode)
