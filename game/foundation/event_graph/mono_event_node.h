#pragma once
// The base component of every node of the event graph. A node emits on one bus key and listens on
// others; trigger nodes turn a component's event into an emission, listener nodes turn an incoming
// event into a method call (they override ExecuteNode). Which nodes exist and their keys, ids and
// references are scene data; the rules fixed here are the key modes, node-id matching and chaining:
//
// - eventName "Trigger:" (exactly): the node emits on "Trigger:" + the instance id of parentForID and
//   listens to nothing.
// - eventName "Listener:" (exactly): the node listens on "Trigger:" + that id and emits on
//   "Listener:" + that id.
// - anything else: the node listens on each name of inputEventNames and emits on eventName as set.
//
// With no parentForID the id text is empty, so the keys are the bare prefixes. The prefixes are
// resolved once, at creation: eventName and bindinputEventName are rewritten in place.
//
// An incoming event runs the node only when its id equals nodeID (both -1 unless set); the node then
// runs ExecuteNode and re-emits the same arguments on its eventName. A scene whose names form a cycle
// back to a running node would recurse without end: a node entered kMaxNestedRuns deep by its own
// chain logs an error and the rest of that synchronous chain is dropped.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class MonoEventNode : public engine::Behaviour {
  SKATE_TYPE(MonoEventNode, engine::Behaviour)

 public:
  // How deep one node may be re-entered by the events it set off before the chain counts as a cycle.
  static constexpr int kMaxNestedRuns = 8;

  // Sent with every emission; an incoming event runs the node only when its id equals this.
  int nodeID = -1;
  // The key the node emits on; "Trigger:" and "Listener:" select the paired modes.
  std::string eventName;
  // The keys the node listens on in plain mode.
  std::vector<std::string> inputEventNames;
  // Where the graph editor draws the node; not read at run time.
  engine::Vec2 editorPosition{0.0f, 0.0f};
  // The object whose instance id completes the paired keys.
  engine::Ref<engine::SceneObject> parentForID;
  // Read by listener nodes: while set, they ignore events whenever their object is inactive.
  bool onlyWorkOnVisiable = false;

  // Emits on eventName with nodeID; nothing when eventName is empty. Trigger nodes emit through it,
  // with null arguments or an array of their event's values.
  void TriggerEvent(engine::ValueArray args);

  // For the graph editor: lists a key and, once the node has been created, listens on it at once.
  // An empty key or one already listed changes nothing.
  void AddInputConnection(const std::string& inputEventName);
  // Removes a listed key and, once the node has been created, stops listening on it.
  void RemoveInputConnection(const std::string& inputEventName);

  static void Bind(engine::TypeBuilder<MonoEventNode>& t);

 protected:
  // Creation step: resolves the mode and subscribes. Nodes that take this step over call it first.
  void OnCreate() override;
  // Destruction step: removes every subscription the node made.
  void OnDestroy() override;

  // The node's action. The base only logs what it received; listener nodes override it.
  virtual void ExecuteNode(const engine::ValueArray& args);

 private:
  // The handler subscribed on the bus.
  void OnInputEventTriggered(int id, const engine::ValueArray& args);
  void Listen(const std::string& key);
  void StopListening(const std::string& key);
  // "[EventGraph] Node <object name>"
  std::string LogPrefix() const;

  // In listener mode, the key the node subscribed to.
  std::string bindinputEventName;
  int nestedRuns_ = 0;  // runs of this node's handler under way, one inside the other
};
