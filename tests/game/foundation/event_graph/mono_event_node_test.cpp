// The event-graph node base: fields, key modes, node-id matching, chaining, connections, log texts
// and the cycle guard.

#include "game/foundation/event_graph/mono_event_node.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/event_graph/event_manager.h"
#include "tests/game/foundation/event_graph/bus_probe.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Value;
using engine::ValueArray;
using skate::testing::BusJournal;
using skate::testing::BusProbes;

// A node whose action is recorded (and, when asked, fails, ends its own chain or destroys itself).
class RecordingNode : public MonoEventNode {
  // Stands in for the node's action and leaves the base's matching, chaining and guard in place.
  // The switches are set after creation and before the first event; with all of them at their
  // defaults the action just records the run.
  SKATE_TYPE(RecordingNode, MonoEventNode)
 public:
  // Raw pointers, kept for counting and identity checks and not owned here. A run with a null
  // array is recorded as nullptr, so the size is still the number of runs.
  std::vector<const engine::ValueList*> runs;  // the array of each run
  bool throwOnExecute = false;
  // With 0 the name is left alone. With 3, the third run empties the name before the base
  // re-emits, so that run sends nothing on.
  int silenceAfterRuns = 0;  // > 0: empties eventName after that many runs
  bool destroySelfOnExecute = false;

 protected:
  void ExecuteNode(const ValueArray& args) override {
    // Recorded before the switches act, so a run that throws or destroys the node is still
    // counted.
    runs.push_back(args.get());
    if (throwOnExecute) throw std::runtime_error("node broke");
    if (silenceAfterRuns > 0 && static_cast<int>(runs.size()) >= silenceAfterRuns) eventName.clear();
    // Comes last because the node is destroyed inside its own call; no member may be touched after
    // this statement.
    if (destroySelfOnExecute) world().DestroyImmediate(&sceneObject());
  }
};

// A node that takes over the destruction step without removing its subscriptions.
class NodeKeepingItsSubscriptions : public MonoEventNode {
  // Replaces the base's destruction step with an empty one, so the keys subscribed at creation
  // stay on the bus after the node is gone. SubscriptionLeftByADestroyedNodeIsSkippedSilently
  // needs exactly that state.
  SKATE_TYPE(NodeKeepingItsSubscriptions, MonoEventNode)
 protected:
  void OnDestroy() override {}
};

// The fields a test sets before creation, with the node's own defaults. Tests fill it with
// designated initializers, which must follow the declaration order here, so reordering members
// breaks those calls.
struct NodeSpec {
  std::string eventName = {};
  std::vector<std::string> inputs = {};
  engine::SceneObject* parentForID = nullptr;
  int nodeID = -1;
};

// Shared fixture of the node tests: a world, a captured log, and numbered bus probes that write
// their calls into one journal.
class EventNodeTest : public skate::testing::WorldTest {
 protected:
  // Sets the fields as a scene would, before the node's creation step runs.
  template <class T = RecordingNode>
  T& MakeNode(const std::string& name, const NodeSpec& spec) {
    engine::SceneObject& o = Make(name);
    // While the object is inactive, adding the component does not run the creation step. Without
    // this the keys would be resolved from the default fields and the assignments below would come
    // too late.
    o.SetActive(false);
    T* node = o.AddComponent<T>();
    node->eventName = spec.eventName;
    node->inputEventNames = spec.inputs;
    node->parentForID = spec.parentForID;
    node->nodeID = spec.nodeID;
    // Runs the creation step: prefixes are resolved and inputs subscribed by the time the node is
    // returned. Nodes made earlier are therefore earlier in the listener order of a shared key.
    o.SetActive(true);
    return *node;
  }

  // Declared before the probes, which refer to it: members are built in declaration order and
  // destroyed in reverse, so the journal outlives them.
  BusJournal journal;
  BusProbes probes{journal};
};

// Looks a field up among those the type itself declares and returns nullptr when the name is not
// found. The callers dereference the result directly, so a renamed field must be renamed in these
// tests too.
const engine::FieldInfo* FieldNamed(const engine::TypeInfo* type, const std::string& name) {
  for (const engine::FieldInfo& f : type->declaredFields())
    if (f.name == name) return &f;
  return nullptr;
}

// --- fields ------------------------------------------------------------------------------------

TEST_F(EventNodeTest, FieldsAreRegisteredInDeclarationOrderWithTheirDefaults) {
  struct Row {
    const char* name;
    const engine::TypeInfo* type;
    bool isPublic;
    // nullptr means that the field must carry no Header attribute at all.
    const char* header;
  };
  const Row rows[] = {
      {"nodeID", engine::TypeOf<int>(), true, "Node Configuration"},
      {"eventName", engine::TypeOf<std::string>(), true, nullptr},
      {"inputEventNames", engine::TypeOf<std::vector<std::string>>(), true, "Input Connections"},
      {"editorPosition", engine::TypeOf<engine::Vec2>(), true, "Editor"},
      {"parentForID", engine::TypeOf<engine::SceneObject>(), true, nullptr},
      {"bindinputEventName", engine::TypeOf<std::string>(), false, nullptr},
      {"onlyWorkOnVisiable", engine::TypeOf<bool>(), true, nullptr},
  };
  const auto& fields = MonoEventNode::StaticType()->declaredFields();
  // Fatal on a mismatch, because the loop indexes the table by field position and would run past
  // its end if a field were added.
  ASSERT_EQ(fields.size(), std::size(rows));
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(fields[i].name, rows[i].name);
    EXPECT_EQ(fields[i].type, rows[i].type);
    EXPECT_EQ(fields[i].isPublic(), rows[i].isPublic);
    const engine::Attribute* header = fields[i].FindAttribute("Header");
    if (rows[i].header) {
      ASSERT_NE(header, nullptr);
      EXPECT_EQ(header->value.asString(), rows[i].header);
    } else {
      EXPECT_EQ(header, nullptr);
    }
  }

  engine::SceneObject& o = Make("Node");
  // Kept inactive so that the values read next are the untouched defaults, not what the creation
  // step makes of them.
  o.SetActive(false);
  auto* node = o.AddComponent<MonoEventNode>();
  // Reads through reflection, which also reaches bindinputEventName, a field that is registered as
  // not public.
  auto get = [&](const char* name) { return FieldNamed(MonoEventNode::StaticType(), name)->get(node); };
  EXPECT_EQ(get("nodeID").asInt(), -1);
  EXPECT_EQ(get("eventName").asString(), "");
  EXPECT_TRUE(engine::Unbox<std::vector<std::string>>(get("inputEventNames")).empty());
  EXPECT_EQ(get("editorPosition").asVector2(), engine::Vec2(0.0f, 0.0f));
  EXPECT_TRUE(get("parentForID").isNone());
  EXPECT_EQ(get("bindinputEventName").asString(), "");
  EXPECT_FALSE(get("onlyWorkOnVisiable").asBool());

  // A data file sets the fields by name before the node is created.
  engine::SceneObject& board = Make("Board");
  FieldNamed(MonoEventNode::StaticType(), "eventName")->set(node, Value("Listener:"));
  FieldNamed(MonoEventNode::StaticType(), "parentForID")->set(node, Value(&board));
  o.SetActive(true);
  const std::string id = std::to_string(board.instanceId());
  // Creation appends the parent's instance id to the bare prefix. With an id of 42, "Listener:"
  // becomes "Listener:42" and the key it waits for becomes "Trigger:42".
  EXPECT_EQ(node->eventName, "Listener:" + id);
  EXPECT_EQ(get("bindinputEventName").asString(), "Trigger:" + id);
}

// --- key modes ---------------------------------------------------------------------------------

struct ModeCase {
  const char* label;
  std::string eventName;
  bool withParent;
  std::vector<std::string> inputs;
  // "{id}" stands for the parent's instance id (empty without a parent), "{name}" for the node.
  std::string emitsOn;
  // Expected bindinputEventName; empty in the rows where the node does not act as a listener.
  std::string bound;
  std::vector<std::string> listensOn;
  // Keys that must never have been subscribed, such as the inputs that both prefix modes ignore.
  std::vector<std::string> notOn;
  std::vector<std::string> logs;
};
// GoogleTest finds this overload by argument lookup and prints the label instead of the raw bytes
// of the row.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }

// Replaces each token until none is left: "Trigger:{id}" with id "12" gives "Trigger:12". The
// search restarts at the front after a replacement, so a value that contained its own token would
// loop forever; numeric ids and "Relay" do not.
std::string Fill(std::string text, const std::string& id, const std::string& name) {
  for (auto [token, value] : {std::pair<std::string, std::string>{"{id}", id}, {"{name}", name}})
    for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), value);
  return text;
}

class EventNodeModeTest : public EventNodeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EventNodeModeTest, KeysAreResolvedAtCreation) {
  const ModeCase& c = GetParam();
  engine::SceneObject& board = Make("Board");
  const std::string id = c.withParent ? std::to_string(board.instanceId()) : "";
  auto fill = [&](const std::string& text) { return Fill(text, id, "Relay"); };
  // Drops whatever was logged while the board was set up, since the log lines are compared as a
  // complete list below.
  log.Clear();

  RecordingNode& node = MakeNode(
      "Relay", {.eventName = fill(c.eventName), .inputs = c.inputs, .parentForID = c.withParent ? &board : nullptr});

  EXPECT_EQ(node.eventName, fill(c.emitsOn));
  EXPECT_EQ(FieldNamed(MonoEventNode::StaticType(), "bindinputEventName")->get(&node).asString(), fill(c.bound));
  std::vector<std::string> expectedLogs;
  for (const std::string& line : c.logs) expectedLogs.push_back(fill(line));
  EXPECT_EQ(log.Texts(LogLevel::Info), expectedLogs);
  // Equal sizes mean that no warning or error was logged beside the expected lines.
  EXPECT_EQ(log.Texts(LogLevel::Info).size(), log.entries().size()) << "nothing but information lines";
  // A subscribed key counts one more than its listeners: one listener reads 2, two read 3, and a
  // key that was never subscribed reads 0.
  for (const std::string& key : c.listensOn) EXPECT_EQ(EventManager::GetSubscriberCount(fill(key)), 2) << key;
  for (const std::string& key : c.notOn) EXPECT_EQ(EventManager::GetSubscriberCount(fill(key)), 0) << key;

  // Each key it listens on runs it once.
  for (const std::string& key : c.listensOn) EventManager::TriggerEvent(fill(key), nullptr);
  // No row listens on the key it emits, so a trigger cannot cause a second run through the
  // re-emission. The node's default id of -1 accepts events sent without an id.
  EXPECT_EQ(node.runs.size(), c.listensOn.size());

  // The destruction step removes what the creation step subscribed.
  world().DestroyImmediate(&node.sceneObject());
  // The count goes back to 1, not 0, because a key that has lost its last listener still reads
  // one.
  for (const std::string& key : c.listensOn) EXPECT_EQ(EventManager::GetSubscriberCount(fill(key)), 1) << key;
}

// The rows append the event name as it was set, because this line is logged before the id is
// added: "Trigger:" here, "Trigger:{id}" only in the mode line after it. Without a parent the id
// part is blank.
const char* const kAwake = "[EventGraph] Node {name} Awake. Parent ID: {id}, Event Name: ";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Modes, EventNodeModeTest,
    ::testing::Values(
        ModeCase{.label = "TriggerWithParent", .eventName = "Trigger:", .withParent = true, .inputs = {"a"},
                 .emitsOn = "Trigger:{id}", .bound = "", .listensOn = {}, .notOn = {"a", "Trigger:{id}"},
                 .logs = {std::string(kAwake) + "Trigger:",
                          "[EventGraph] Node {name} set to Trigger mode with event: Trigger:{id}"}},
        ModeCase{.label = "TriggerWithoutParent", .eventName = "Trigger:", .withParent = false, .inputs = {"a"},
                 .emitsOn = "Trigger:", .bound = "", .listensOn = {}, .notOn = {"a", "Trigger:"},
                 .logs = {std::string(kAwake) + "Trigger:",
                          "[EventGraph] Node {name} set to Trigger mode with event: Trigger:"}},
        ModeCase{.label = "ListenerWithParent", .eventName = "Listener:", .withParent = true, .inputs = {"a"},
                 .emitsOn = "Listener:{id}", .bound = "Trigger:{id}", .listensOn = {"Trigger:{id}"},
                 .notOn = {"a", "Listener:{id}"},
                 .logs = {std::string(kAwake) + "Listener:",
                          "[EventGraph] Node {name} set to Listener mode with event: Listener:{id}"}},
        ModeCase{.label = "ListenerWithoutParent", .eventName = "Listener:", .withParent = false, .inputs = {"a"},
                 .emitsOn = "Listener:", .bound = "Trigger:", .listensOn = {"Trigger:"}, .notOn = {"a"},
                 .logs = {std::string(kAwake) + "Listener:",
                          "[EventGraph] Node {name} set to Listener mode with event: Listener:"}},
        ModeCase{.label = "PlainSkipsEmptyInputs", .eventName = "Out", .withParent = true, .inputs = {"a", "", "b"},
                 .emitsOn = "Out", .bound = "", .listensOn = {"a", "b"}, .notOn = {"Out", ""},
                 .logs = {std::string(kAwake) + "Out"}},
        ModeCase{.label = "PrefixMatchIsExactAndCaseSensitive", .eventName = "trigger:", .withParent = true,
                 .inputs = {"a"}, .emitsOn = "trigger:", .bound = "", .listensOn = {"a"},
                 .notOn = {"Trigger:{id}", "trigger:{id}"}, .logs = {std::string(kAwake) + "trigger:"}},
        ModeCase{.label = "PrefixWithIdAlreadyIsPlain", .eventName = "Trigger:{id}", .withParent = true,
                 .inputs = {"a"}, .emitsOn = "Trigger:{id}", .bound = "", .listensOn = {"a"}, .notOn = {},
                 .logs = {std::string(kAwake) + "Trigger:{id}"}},
        ModeCase{.label = "EmptyEventName", .eventName = "", .withParent = false, .inputs = {"a"}, .emitsOn = "",
                 .bound = "", .listensOn = {"a"}, .notOn = {}, .logs = {std::string(kAwake)}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(EventNodeTest, TriggerAndListenerPairThroughTheParentObject) {
  engine::SceneObject& board = Make("Board");
  const std::string id = std::to_string(board.instanceId());
  // The input is listed to show that a trigger-mode node drops it; its only way to act is a direct
  // TriggerEvent call.
  RecordingNode& trigger = MakeNode("Trigger", {.eventName = "Trigger:", .inputs = {"ignored"}, .parentForID = &board});
  RecordingNode& listener = MakeNode("Listener", {.eventName = "Listener:", .parentForID = &board});
  // Has a parent of its own, so its instance id differs and it waits for another "Trigger:" key.
  RecordingNode& other = MakeNode("OtherBoard", {.eventName = "Listener:", .parentForID = &Make("Other")});
  // Listens on the key that the listener emits once it has run. Its own empty name ends the chain
  // there.
  RecordingNode& downstream = MakeNode("Downstream", {.eventName = "", .inputs = {"Listener:" + id}});
  EventManager::Subscribe("Listener:" + id, probes.Add().Listener());

  ValueArray args = engine::MakeArgs({Value(2.5f)});
  // One call covers the whole path: "Trigger:" plus id reaches the listener, which runs and emits
  // "Listener:" plus id, which reaches the downstream node and then the probe.
  trigger.TriggerEvent(args);

  EXPECT_TRUE(trigger.runs.empty()) << "a trigger-mode node listens to nothing";
  // Compares addresses, so a copy of the array made along the way would fail even with equal
  // contents.
  EXPECT_EQ(listener.runs, (std::vector<const engine::ValueList*>{args.get()}));
  EXPECT_TRUE(other.runs.empty()) << "another parent is another key";
  EXPECT_EQ(downstream.runs, (std::vector<const engine::ValueList*>{args.get()})) << "chained with the same array";
  ASSERT_EQ(journal.calls.size(), 1u);
  EXPECT_EQ(journal.calls[0].id, -1);
  EXPECT_EQ(journal.calls[0].args, args.get());
}

// --- node ids ----------------------------------------------------------------------------------

struct IdCase {
  int nodeID;
  int eventID;
  bool runs;
};

class EventNodeIdTest : public EventNodeTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(EventNodeIdTest, OnlyAMatchingIdRunsAndReEmits) {
  const IdCase& c = GetParam();
  RecordingNode& node = MakeNode("Node", {.eventName = "out", .inputs = {"in"}, .nodeID = c.nodeID});
  EventManager::Subscribe("out", probes.Add().Listener());
  ValueArray args = engine::MakeArgs({Value(1)});
  EventManager::TriggerEvent(c.eventID, "in", args);

  EXPECT_EQ(node.runs.size(), c.runs ? 1u : 0u);
  // On a mismatch the probe on "out" must stay silent too: an ignored event is not passed on.
  // Fatal, because the first call is read below.
  ASSERT_EQ(journal.calls.size(), c.runs ? 1u : 0u);
  if (c.runs) {
    EXPECT_EQ(journal.calls[0].id, c.nodeID) << "emissions carry the node's own id";
    EXPECT_EQ(journal.calls[0].args, args.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Ids, EventNodeIdTest,
                         ::testing::Values(IdCase{-1, -1, true}, IdCase{-1, 5, false}, IdCase{5, 5, true},
                                           IdCase{5, -1, false}, IdCase{3, 5, false}));

TEST_F(EventNodeTest, TriggerEventSendsTheNodeIdAndNothingWithoutAnEventName) {
  RecordingNode& named = MakeNode("Named", {.eventName = "out", .nodeID = 9});
  RecordingNode& unnamed = MakeNode("Unnamed", {.eventName = ""});
  EventManager::Subscribe("out", probes.Add().Listener());
  // This probe is number 2 and would show up in the journal if the unnamed node emitted on the
  // empty key.
  EventManager::Subscribe("", probes.Add().Listener());
  named.TriggerEvent(nullptr);
  unnamed.TriggerEvent(nullptr);
  ASSERT_EQ(journal.calls.size(), 1u);
  // Probes are numbered from 1 in the order they are added, so this is the one on "out".
  EXPECT_EQ(journal.calls[0].who, 1);
  EXPECT_EQ(journal.calls[0].id, 9);
  EXPECT_EQ(journal.calls[0].args, nullptr);
}

TEST_F(EventNodeTest, NodeWithoutEventNameRunsButDoesNotReEmit) {
  RecordingNode& node = MakeNode("Sink", {.eventName = "", .inputs = {"in"}});
  // The empty key has a live listener, so silence here proves that the node held back and not
  // merely that nobody was listening.
  EventManager::Subscribe("", probes.Add().Listener());
  EventManager::TriggerEvent("in", nullptr);
  EXPECT_EQ(node.runs.size(), 1u);
  EXPECT_TRUE(journal.calls.empty());
}

// --- the base action's log text ----------------------------------------------------------------

struct ArgsLogCase {
  const char* label;
  ValueArray args;
  std::string shown;
};
void PrintTo(const ArgsLogCase& c, std::ostream* os) { *os << c.label; }

class EventNodeArgsLogTest : public EventNodeTest, public ::testing::WithParamInterface<ArgsLogCase> {};

TEST_P(EventNodeArgsLogTest, BaseActionLogsItsArguments) {
  // Uses the base type itself, because RecordingNode overrides the action that writes this line.
  MakeNode<MonoEventNode>("Base", {.eventName = "out", .inputs = {"in"}});
  EventManager::Subscribe("out", probes.Add().Listener());
  log.Clear();
  EventManager::TriggerEvent("in", GetParam().args);
  // Compares lines of all levels, so the base action must log this one line and nothing else.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[EventGraph] Node Base executed with args: " + GetParam().shown +
                                                   ", emitting event: out"}));
  EXPECT_EQ(journal.calls.size(), 1u) << "the base action is followed by the re-emission";
}

INSTANTIATE_TEST_SUITE_P(
    Args, EventNodeArgsLogTest,
    ::testing::Values(ArgsLogCase{"Null", nullptr, "none"}, ArgsLogCase{"Empty", engine::MakeArgs({}), "none"},
                      ArgsLogCase{"Values", engine::MakeArgs({Value(1), Value("a"), Value(2.5f), Value(true)}),
                                  "1, a, 2.5, True"},
                      ArgsLogCase{"AbsentElements", engine::MakeArgs({Value(), Value(3)}), ", 3"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- failures and lifetime ---------------------------------------------------------------------

TEST_F(EventNodeTest, AFailingActionEndsItsChainOnly) {
  // Created before the probes so that it comes first on "in"; only then does probe 1 show that
  // dispatch went on after the throw.
  RecordingNode& node = MakeNode("Fragile", {.eventName = "out", .inputs = {"in"}});
  EventManager::Subscribe("in", probes.Add().Listener());  // after the node on the same key
  EventManager::Subscribe("out", probes.Add().Listener());
  node.throwOnExecute = true;
  log.Clear();
  EventManager::TriggerEvent("in", nullptr);
  EXPECT_EQ(journal.Callers(), (std::vector<int>{1})) << "no re-emission; the next listener still runs";
  // The thrown error does not escape TriggerEvent and leaves no log line.
  EXPECT_TRUE(log.entries().empty());

  node.throwOnExecute = false;
  journal.calls.clear();
  EventManager::TriggerEvent("in", nullptr);
  // The re-emission is nested in the node's turn: probe 2 on "out" is called before dispatch
  // returns to "in" and reaches probe 1.
  EXPECT_EQ(journal.Callers(), (std::vector<int>{2, 1}));
}

TEST_F(EventNodeTest, NodeDestroyedByItsOwnActionEmitsNothing) {
  RecordingNode& node = MakeNode("Doomed", {.eventName = "out", .inputs = {"in"}});
  node.destroySelfOnExecute = true;
  EventManager::Subscribe("out", probes.Add().Listener());
  EventManager::TriggerEvent("in", nullptr);
  // The base must notice after the action that the node is gone and give up the re-emission.
  EXPECT_TRUE(journal.calls.empty());
  // The node's subscription was removed while the event was still being dispatched, leaving the
  // count of a key without listeners.
  EXPECT_EQ(EventManager::GetSubscriberCount("in"), 1);
}

TEST_F(EventNodeTest, SubscriptionLeftByADestroyedNodeIsSkippedSilently) {
  auto& node = MakeNode<NodeKeepingItsSubscriptions>("Leaky", {.eventName = "out", .inputs = {"in"}});
  EventManager::Subscribe("in", probes.Add().Listener());
  world().DestroyImmediate(&node.sceneObject());
  // The leftover subscription, the probe, and the one that a subscribed key counts extra. Fatal,
  // because without the leftover the rest would prove nothing.
  ASSERT_EQ(EventManager::GetSubscriberCount("in"), 3);
  log.Clear();
  EventManager::TriggerEvent("in", nullptr);
  EXPECT_EQ(journal.Callers(), (std::vector<int>{1}));
  EXPECT_TRUE(log.entries().empty());
}

// --- connections -------------------------------------------------------------------------------

TEST_F(EventNodeTest, InputConnectionsWhileRunning) {
  RecordingNode& node = MakeNode("Node", {.eventName = "", .inputs = {"a"}});
  // The empty name and the already listed name below are both refused, so neither the list nor the
  // subscriptions change.
  node.AddInputConnection("");
  node.AddInputConnection("a");
  EXPECT_EQ(node.inputEventNames, (std::vector<std::string>{"a"}));
  EXPECT_EQ(EventManager::GetSubscriberCount("a"), 2) << "a listed name is not subscribed twice";

  node.AddInputConnection("b");
  EXPECT_EQ(node.inputEventNames, (std::vector<std::string>{"a", "b"}));
  // Shows that a name added after creation is subscribed at once, without another creation step.
  EventManager::TriggerEvent("b", nullptr);
  EXPECT_EQ(node.runs.size(), 1u);

  // Removing a name that is not listed does nothing.
  node.RemoveInputConnection("missing");
  node.RemoveInputConnection("a");
  EXPECT_EQ(node.inputEventNames, (std::vector<std::string>{"b"}));
  EXPECT_EQ(EventManager::GetSubscriberCount("a"), 1);
  EventManager::TriggerEvent("a", nullptr);
  // Still the one run from "b": the removed connection no longer delivers.
  EXPECT_EQ(node.runs.size(), 1u);
}

TEST_F(EventNodeTest, InputConnectionsBeforeCreationAreSubscribedOnceAtCreation) {
  engine::SceneObject& o = Make("Node");
  o.SetActive(false);
  auto* node = o.AddComponent<RecordingNode>();
  // Before creation the connection calls edit the list without touching the bus.
  node->AddInputConnection("a");
  node->AddInputConnection("b");
  node->RemoveInputConnection("b");
  EXPECT_EQ(EventManager::GetSubscriberCount("a"), 0);
  o.SetActive(true);
  // One listener, so creation subscribed the remaining list once; had the earlier call subscribed
  // as well, this would read 3.
  EXPECT_EQ(EventManager::GetSubscriberCount("a"), 2);
  EXPECT_EQ(EventManager::GetSubscriberCount("b"), 0);
}

// --- cycles ------------------------------------------------------------------------------------

struct CycleCase {
  const char* label;
  std::vector<NodeSpec> nodes;  // named N1, N2, ...
  std::string start;
  // Given to all nodes of the row; 0 lets the loop run until the guard stops it.
  int silenceAfterRuns;
  // Runs per node, in the order of nodes. In FanOutLoop, N1 nests 8 runs and its ninth entry trips
  // the guard, dropping N2's nested turns. The starting trigger then reaches N2, whose single run
  // emits again and gives N1 another 8: 16 and 1, with two errors.
  std::vector<size_t> expectedRuns;
  // nullptr when the loop ends by itself and no error is expected.
  const char* trippedBy;  // the node that logs the error
  size_t errors;
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.label; }

class EventNodeCycleTest : public EventNodeTest, public ::testing::WithParamInterface<CycleCase> {};

// The limit counts the nested runs of one node, not the length of the chain: two nodes feeding
// each other both run 8 times before N1's ninth entry is refused.
TEST_P(EventNodeCycleTest, ACycleOfNamesIsStoppedWithAnError) {
  const CycleCase& c = GetParam();
  std::vector<RecordingNode*> nodes;
  for (size_t i = 0; i < c.nodes.size(); ++i) {
    // Creation order is listener order, which FanOutLoop depends on: N1 must be reached before N2.
    nodes.push_back(&MakeNode("N" + std::to_string(i + 1), c.nodes[i]));
    nodes.back()->silenceAfterRuns = c.silenceAfterRuns;
  }
  log.Clear();
  EventManager::TriggerEvent(c.start, nullptr);

  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->runs.size(), c.expectedRuns[i]) << "N" << i + 1;
  // The fallback avoids building a string from a null pointer; the text is then unused, as the
  // expected list has no entries.
  const std::string error = std::string("[EventGraph] Node ") + (c.trippedBy ? c.trippedBy : "") +
                            " was reached again by its own event chain 8 runs deep (a cycle of event names); the "
                            "chain is stopped.";
  // Builds as many copies of the line as errors are expected; with 0 the log must hold no error.
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>(c.errors, error));

  // The guard is over with the chain: an unrelated node runs on the next event.
  RecordingNode& later = MakeNode("Later", {.eventName = "", .inputs = {"other"}});
  EventManager::TriggerEvent("other", nullptr);
  EXPECT_EQ(later.runs.size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cycles, EventNodeCycleTest,
    ::testing::Values(
        CycleCase{"SelfLoop", {{.eventName = "ping", .inputs = {"ping"}}}, "ping", 0, {8}, "N1", 1},
        CycleCase{"TwoNodeLoop", {{.eventName = "b", .inputs = {"a"}}, {.eventName = "a", .inputs = {"b"}}},
                  "a", 0, {8, 8}, "N1", 1},
        // Once stopped, the rest of a chain is dropped: N2 runs only when the trigger itself reaches it, and
        // the runs grow with the listeners of the key, not with a power of them.
        CycleCase{"FanOutLoop", {{.eventName = "k", .inputs = {"k"}}, {.eventName = "k", .inputs = {"k"}}},
                  "k", 0, {16, 1}, "N1", 2},
        CycleCase{"FiniteReEntryIsLeftAlone", {{.eventName = "ping", .inputs = {"ping"}}}, "ping", 3, {3}, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace

SKATE_REGISTER_TYPE(RecordingNode)
SKATE_REGISTER_TYPE(NodeKeepingItsSubscriptions)
