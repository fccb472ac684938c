// Editor-wired events: persistent listeners set up by data, run-time listeners added by code, their
// counts, and a failing listener that is logged while the others still run.

#include <gtest/gtest.h>

#include "engine/reflect/wired_event.h"
#include "tests/engine/reflect/reflect_test_types.h"
#include "tests/support/world_test.h"

namespace {

using engine::ListenerMode;
using engine::Value;

// Events are raised on source and the calls are recorded on target, two vehicles on separate scene
// objects, so an entry in target->calls shows that the listener's own target was used.
class WiredEventTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    // The base set-up runs before Make is used to create objects in the test's world.
    WorldTest::SetUp();
    source = Make("Source").AddComponent<rt::Vehicle>();
    target = Make("Target").AddComponent<rt::Vehicle>();
  }
  rt::Vehicle* source = nullptr;
  rt::Vehicle* target = nullptr;
};

// Each failing listener sits between others, so the later entries in the journal and in runtime
// show that neither exception stops the rest.
TEST_F(WiredEventTest, PersistentListenersRunBeforeRunTimeOnesAndAFailureIsLogged) {
  source->onArrive.AddPersistentListener(target, "Arrive", ListenerMode::Void);
  source->onArrive.AddPersistentListener(target, "Fail", ListenerMode::Void);
  // The mode says what the method receives: with String, Int or Bool it is the fixed value given
  // here, and with Void it is nothing.
  source->onArrive.AddPersistentListener(target, "SetLabel", ListenerMode::String, Value("fixed"));
  source->onArrive.AddPersistentListener(target, "Score", ListenerMode::Int, Value(4));
  // The target can be the scene object itself and not only a component; the effect is checked
  // through activeSelf.
  source->onArrive.AddPersistentListener(&target->sceneObject(), "SetActive", ListenerMode::Bool, Value(false));
  std::vector<std::string> runtime;
  // Kept in a named delegate because RemoveListener needs something to compare with; the lambdas
  // passed directly below leave nothing to remove them by.
  engine::Delegate<void()> first([&] { runtime.push_back("first"); });
  source->onArrive.AddListener(first);
  source->onArrive.AddListener([&] { throw std::runtime_error("run-time trouble"); });
  source->onArrive.AddListener([&] { runtime.push_back("last"); });
  EXPECT_EQ(source->onArrive.persistentCount(), 5u);
  EXPECT_EQ(source->onArrive.runtimeCount(), 3u);

  source->onArrive.Invoke();

  // Fail leaves no entry of its own, so SetLabel follows directly after Arrive.
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Arrive", "SetLabel(fixed)", "Score(4)"}));
  EXPECT_FALSE(target->sceneObject().activeSelf());
  EXPECT_EQ(runtime, (std::vector<std::string>{"first", "last"}));
  // A persistent listener is named in the log by type and method, while one added by code has no
  // name and gets a general description.
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[WiredEvent] Listener Vehicle.Fail failed: flat tyre"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[WiredEvent] Listener run-time listener failed: run-time trouble"));

  source->onArrive.RemoveListener(first);
  EXPECT_EQ(source->onArrive.runtimeCount(), 2u);
}

TEST_F(WiredEventTest, EventArgumentsReachListenersThatTakeThem) {
  // Without a mode the listener gets what Invoke was given, so Invoke(7) records Score(7), while
  // the fixed listener on the next line records Score(100).
  source->onScore.AddPersistentListener(target, "Score");  // the event's own argument
  source->onScore.AddPersistentListener(target, "Score", ListenerMode::Int, Value(100));
  source->onScore.AddPersistentListener(target, "Arrive");  // takes no argument: not called, logged
  int seen = 0;
  source->onScore.AddListener([&](int v) { seen = v; });
  source->onScore.Invoke(7);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Score(7)", "Score(100)"}));
  EXPECT_EQ(seen, 7);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[WiredEvent] No method Arrive with matching parameters on Vehicle"));
  // Listeners without arguments cannot join an event with arguments.
  EXPECT_THROW(source->onScore.AddVoidListener([] {}), engine::ReflectError);
}

TEST_F(WiredEventTest, CopiesCarryPersistentListenersOnlyAndTheFieldIsReachableByName) {
  source->onArrive.AddPersistentListener(target, "Arrive", ListenerMode::Void);
  source->onArrive.AddListener([] {});
  // The copy keeps what data set up and drops the listeners added by code, so the empty lambda
  // above is not counted in it.
  engine::WiredEvent<> copy = source->onArrive;
  EXPECT_EQ(copy.persistentCount(), 1u);
  EXPECT_EQ(copy.runtimeCount(), 0u);

  const engine::FieldInfo* f = source->type()->FindField("onArrive");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type->kind(), engine::TypeKind::WiredEvent);
  engine::WiredEventBase* ev = f->wiredEvent(source);
  // The accessor gives the live event inside the component, not a copy, so a listener added
  // through it runs when source->onArrive is invoked.
  ASSERT_EQ(ev, &source->onArrive);
  ev->AddVoidListener([&] { target->calls.push_back("by name"); });
  source->onArrive.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Arrive", "by name"}));
  // The field's value is its list of persistent listeners.
  EXPECT_EQ(f->get(source).asList()->size(), 1u);
}

TEST_F(WiredEventTest, DynamicListenersTakeBoxedArgumentsAndAreRemovedByTheirKeyOnly) {
  engine::WiredEventBase* ev = source->type()->FindField("onScore")->wiredEvent(source);
  std::vector<std::string> seen;
  // Only the addresses serve as keys. Two separate variables give two different keys even though
  // both hold 0.
  int keyA = 0, keyB = 0;
  auto handler = [&](int* key, std::string who) {
    // who is captured by value because the parameter ends with the call, while seen is captured by
    // reference so that the entries reach the test's own list.
    return engine::DynamicHandler::WithKey(
        [&seen, who](std::span<const Value> args) { seen.push_back(who + args[0].ToString()); },
        engine::DelegateKey::Tagged(key, 1));
  };
  ev->AddDynamicListener(handler(&keyA, "a"));
  ev->AddDynamicListener(handler(&keyB, "b"));
  source->onScore.Invoke(3);
  // A fresh handler with A's key removes A's listener, and B's stays.
  ev->RemoveDynamicListener(handler(&keyA, "other"));
  source->onScore.Invoke(4);
  // The first Invoke reaches both handlers, giving a3 and b3; after the removal only b4 is added.
  // The text "other" never appears, since that handler served only to carry the key.
  EXPECT_EQ(seen, (std::vector<std::string>{"a3", "b3", "b4"}));
  EXPECT_EQ(source->onScore.runtimeCount(), 1u);
}

}  // namespace
