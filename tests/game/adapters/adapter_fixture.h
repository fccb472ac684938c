#pragma once
// Adapters placed as a scene places them: made by their registered class name, their node fields set
// before their creation step runs; Listeners two levels below their target (target, "NodeEvents",
// node). Emissions on a bus key are recorded with the frame they arrived on.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/reflect/value.h"
#include "game/foundation/event_graph/mono_event_node.h"
#include "tests/support/component_test.h"

namespace skate::testing {

struct NodeFields {
  std::string eventName = {};
  std::vector<std::string> inputs = {};
  int nodeID = -1;
  engine::SceneObject* parentForID = nullptr;
  bool onlyWorkOnVisiable = false;
};

struct Emission {
  int id;
  engine::ValueArray args;
  int frame;
};

class AdapterTest : public ComponentTest {
 protected:
  // The adapter of that class on a new object under `parent` (at the top when null).
  MonoEventNode& AddAdapter(std::string_view className, engine::SceneObject* parent, const NodeFields& fields,
                            const std::string& objectName = "Node");
  // The adapter on an existing object, which is switched off while the fields are set.
  MonoEventNode& AddAdapterOn(std::string_view className, engine::SceneObject& object, const NodeFields& fields);
  // A Listener under the target's "NodeEvents" child, listening on `key`.
  MonoEventNode& AddListener(std::string_view className, engine::SceneObject& target, const std::string& key,
                             NodeFields fields = {});

  // Every emission on the key from now on.
  const std::vector<Emission>& Record(const std::string& key);

  // Raises `key` on the bus with id -1 (the form of every plain node emission).
  static void Send(const std::string& key, engine::ValueArray args, int id = -1);

  // Lines of the log at that level that begin with the adapter's bracketed class name.
  std::vector<std::string> LinesOf(std::string_view className, engine::LogLevel level) const;

 private:
  std::deque<std::vector<Emission>> recorded_;
};

}  // namespace skate::testing
