// Event bindings: plain callbacks bound to methods run inside the raise with the callback's own
// arguments; editor-wired events call methods without a value; events bound to fields update them.

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "tests/game/foundation/binder_test_types.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;

// An emitter and a receiver on separate children of one racer, which also carries the binder. Most
// tests build their bindings with ToMethod or ToField, start them with Bind, raise an event and
// read what the receiver recorded.
class BinderEventsTest : public BinderTest {
 protected:
  void SetUp() override {
    BinderTest::SetUp();
    host = &Make("Racer");
    emitterObject = &Make("Emitter", host);
    receiverObject = &Make("Receiver", host);
    emitter = emitterObject->AddComponent<BinderEmitter>();
    receiver = receiverObject->AddComponent<BinderReceiver>();
  }
  // Both ends are fixed to the fixture's objects. A test that needs another target changes the
  // returned data before it binds.
  BindingData ToMethod(const char* event, const char* method) {
    return Link(BindingType::EventToMethod, emitterObject, "BinderEmitter", event, receiverObject, "BinderReceiver",
                method);
  }
  // The ends are the same as in ToMethod; the binding type decides whether the last name is looked
  // up as a method or as a field.
  BindingData ToField(const char* event, const char* field) {
    return Link(BindingType::EventToField, emitterObject, "BinderEmitter", event, receiverObject, "BinderReceiver",
                field);
  }
  // Binds and runs the start-up passes.
  ObjectBinder& Bind(std::vector<BindingData> bindings, const std::function<void(ObjectBinder&)>& configure = {}) {
    // The configure function is handed to AddBinder together with the bindings, so that options
    // such as detailed logging already hold for the start-up passes. When Bind returns, both of
    // those passes have run.
    ObjectBinder& binder = AddBinder(*host, std::move(bindings), configure);
    Frames(1);
    return binder;
  }
  // Reading also clears the record, so each check sees only the calls made since the previous one.
  std::vector<std::string> Seen() {
    std::vector<std::string> s = receiver->seen;
    receiver->seen.clear();
    return s;
  }

  SceneObject *host, *emitterObject, *receiverObject;
  BinderEmitter* emitter;
  BinderReceiver* receiver;
};

// The mover's request and the follower's answer: both bound, the answer is in place before the raise
// returns to the mover.
TEST_F(BinderEventsTest, RequestAndAnswerCompleteInsideTheRaise) {
  // Together the two bindings form a loop: the emitter's onVelocity calls Process, whose
  // onProcessed answer calls SetVelocity back on the emitter. Here (2, 4, 6) returns as (1, 2, 3).
  Bind({ToMethod("onVelocity", "Process"),
        Link(BindingType::EventToMethod, receiverObject, "BinderReceiver", "onProcessed", emitterObject,
             "BinderEmitter", "SetVelocity")});
  // No frame runs between this step and the check, so a handler that deferred its work would fail
  // the test.
  emitter->Step(Vec3(2, 4, 6));
  EXPECT_EQ(emitter->velocityAfterRaise, Vec3(1, 2, 3));
  EXPECT_TRUE(
      log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to Plenix event onVelocity -> method Process(Vector3)"));
  EXPECT_TRUE(
      log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to Plenix event onProcessed -> method SetVelocity(Vector3)"));
}

TEST_F(BinderEventsTest, ArgumentsArePassedByPosition) {
  // The same event and method as the strict binding in the list below, but aimed at a second
  // receiver, so one raise shows both settings side by side.
  BindingData lossy = ToMethod("onRatio", "TakeInt");
  lossy.allowLossyConversions = true;
  SceneObject& second = Make("Second", host);
  auto* other = second.AddComponent<BinderReceiver>();
  lossy.targetObject = &second;
  // The receiver records calls in the order of these bindings, and the expected lists below rely
  // on it.
  Bind({ToMethod("onVelocity", "TakeVec"), ToMethod("onVelocity", "TakeNumber"), ToMethod("onPair", "TakeOne"),
        ToMethod("onPair", "TakeThree"), ToMethod("onPair", "TakePlain"), ToMethod("onRatio", "TakeInt"), lossy});

  emitter->onVelocity.Raise(Vec3(1, 2, 3));
  // The same type passes unchanged; vectors and numbers are not compatible: the type's default.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"TakeVec(1, 2, 3)", "TakeNumber(0)"}));

  emitter->onPair.Raise(3, 4);
  // The first only; past the callback's arguments the declared default, or the type's default.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"TakeOne(3)", "TakeThree(3, 4, 7)", "TakePlain(3, 4, 0)"}));

  // The whole number 2.0 converts without loss, so the strict and the lenient binding both deliver
  // it.
  emitter->onRatio.Raise(2.0f);
  EXPECT_EQ(Seen(), std::vector<std::string>{"TakeInt(2)"});
  EXPECT_EQ(other->seen, std::vector<std::string>{"TakeInt(2)"});

  // Mended: a refused lossy conversion leaves the target alone instead of passing 0.
  log.Clear();
  // The value 2.5 cannot become an int without loss: the strict binding makes no call, and the
  // lenient one rounds to the even 2.
  emitter->onRatio.Raise(2.5f);
  EXPECT_EQ(Seen(), std::vector<std::string>{});
  EXPECT_EQ(other->seen.back(), "TakeInt(2)");  // the binding that allows lossy conversions
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[ObjectBinder] Conversion failed from Single to Int32: Lossy conversion from Single to Int32 "
                      "not allowed"));
}

TEST_F(BinderEventsTest, OverloadsAreChosenByTheEventsParameters) {
  SceneObject& moverObject = Make("Mover", host);
  auto* mover = moverObject.AddComponent<BinderMover>();
  // The method name is the same in all three bindings, so only the event's parameters can decide
  // between the overloads.
  auto toMover = [&](const char* event, const char* method) {
    return Link(BindingType::EventToMethod, emitterObject, "BinderEmitter", event, &moverObject, "BinderMover", method);
  };
  Bind({toMover("onPair", "Move")});
  // The callback passes two floats, which selects the overload with two of them.
  emitter->onPair.Raise(0.5f, 1.0f);
  EXPECT_EQ(mover->last, "Move(Single 0.5, Single 1)");
  Bind({toMover("onVelocity", "Move")});
  // The event carries three components, but the chosen overload takes a Vector2: x and y arrive
  // and z is dropped by the vector rule.
  emitter->onVelocity.Raise(Vec3(1, 2, 3));
  EXPECT_EQ(mover->last, "Move(Vector2 1, 2)");
  Bind({toMover("onPing", "Move")});
  emitter->onPing.Raise();
  EXPECT_EQ(mover->last, "Move()");
}

TEST_F(BinderEventsTest, AFailingTargetNeverBreaksTheRaise) {
  // The failing binding is first on purpose. The call recorded for the second one proves that its
  // exception stopped neither the raise nor the handlers after it.
  Bind({ToMethod("onPing", "Fail"), ToMethod("onPing", "Ping")});
  EXPECT_NO_THROW(emitter->onPing.Raise());
  EXPECT_EQ(Seen(), std::vector<std::string>{"Ping()"});
  EXPECT_TRUE(log.Has(LogLevel::Error, "[ObjectBinder] Error invoking Fail: boom"));
}

TEST_F(BinderEventsTest, PassesNeverSubscribeTwice) {
  ObjectBinder& binder = Bind({ToMethod("onPing", "Ping")});  // two start-up passes already ran
  // A further pass on top of the start-up ones; a binding that is already subscribed has to be
  // left as it is.
  binder.ExecuteBindings();
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 1);
  // The subscriber count is checked besides the calls, so that a second handler which stayed
  // silent would be noticed too.
  EXPECT_EQ(emitter->onPing.Count(), 1u);
}

TEST_F(BinderEventsTest, DisablingTheBinderOrTheBindingDetachesTheHandler) {
  ObjectBinder& binder = Bind({ToMethod("onPing", "Ping")}, [](ObjectBinder& b) { b.enableDetailedLogging = true; });
  // Detaching happens at once, whereas attaching again waits for the next binding pass.
  binder.setEnabled(false);
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 0);
  EXPECT_TRUE(log.Has("[ObjectBinder] Unsubscribed from Plenix event onPing"));
  binder.setEnabled(true);
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 0);  // the pass comes at the end of the frame
  Frames(1);
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 1);

  // Setting the flag is followed by an explicit pass, which is the step that finds the disabled
  // binding and takes its handler off the event.
  binder.bindings[0].isEnabled = false;
  binder.ExecuteBindings();
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_FALSE(binder.bindings[0].isEventSubscribed());
  EXPECT_TRUE(log.Contains("[ObjectBinder] Unsubscribed event for disabled binding: EventToMethod: Emitter."));
}

TEST_F(BinderEventsTest, RemovingAndRefreshingBindings) {
  ObjectBinder& binder = Bind({ToMethod("onPing", "Ping"), ToMethod("onPing", "TakeInt")});
  // The handlers are dropped immediately and come back only with the next frame's pass, so events
  // raised in between are lost.
  binder.RefreshBindings();
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 0);
  Frames(1);
  emitter->onPing.Raise();
  // The event has no arguments, so TakeInt receives the default 0.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"Ping()", "TakeInt(0)"}));

  // A separate object at another address: removal has to work by comparing the data, since a
  // pointer comparison would find nothing.
  const BindingData copy = binder.bindings[0];  // as a call by name hands it over
  binder.RemoveBinding(copy);                    // found by its authored data
  ASSERT_EQ(binder.bindings.size(), 1u);
  // The argument now refers to an element of the list that is being shortened, so RemoveBinding
  // must have finished with it before the element goes.
  binder.RemoveBinding(binder.bindings[0]);
  EXPECT_TRUE(binder.bindings.empty());
  emitter->onPing.Raise();
  EXPECT_EQ(Seen(), std::vector<std::string>{});
  // Removing a binding must also take its handler off the event, otherwise the emitter would go on
  // calling through a binding that is gone.
  EXPECT_FALSE(emitter->onPing.HasSubscribers());
}

// Mended: replacing the source detaches the handler from the old source before the new one gets it.
TEST_F(BinderEventsTest, ReplacingTheSourceMovesTheHandlerWithoutDoubleDelivery) {
  SceneObject& spare = Make("Spare", host);
  auto* second = spare.AddComponent<BinderEmitter>();
  ObjectBinder& binder = Bind({ToMethod("onPing", "Ping")});
  // The handler has to leave the old source while that source is still known; once the reference
  // is overwritten, nothing leads back to it.
  binder.ReplaceGameObject(emitterObject, &spare);
  // The new source is subscribed by the pass in this frame.
  Frames(1);
  emitter->onPing.Raise();
  EXPECT_EQ(receiver->calls, 0);
  second->onPing.Raise();
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_FALSE(emitter->onPing.HasSubscribers());
}

TEST_F(BinderEventsTest, FixedStepFollowsASourceRespawnedAtItsPath) {
  ObjectBinder& binder = Bind({ToMethod("onPing", "Ping")}, [](ObjectBinder& b) {
    // This option makes the binder look for references that have gone missing.
    b.autoCheckMissingReferences = true;
    b.enableDetailedLogging = true;
  });
  // From here on the fixture's emitter pointers are dangling, so the test goes on with the new
  // component.
  world().DestroyImmediate(emitterObject);
  // Same name and same parent as before, because the recorded path "Emitter", relative to the
  // binder's object, is the only link to the new one.
  SceneObject& respawned = Make("Emitter", host);
  auto* fresh = respawned.AddComponent<BinderEmitter>();
  // Several frames leave time for a fixed step, where the missing reference is looked up and the
  // event subscribed again.
  Frames(3);
  EXPECT_TRUE(log.Has("[ObjectBinder] Rebound source object to Emitter using path (Relative): Emitter"));
  EXPECT_TRUE(binder.bindings[0].isEventSubscribed());
  fresh->onPing.Raise();
  EXPECT_EQ(receiver->calls, 1);
}

TEST_F(BinderEventsTest, ATargetDestroyedWhileSubscribedIsNotCalled) {
  Bind({ToMethod("onPing", "Ping")});
  // Only the component is destroyed, and the emitter's handler stays subscribed. The handler
  // itself must notice that its target is gone, and the log is checked because the receiver can no
  // longer be read.
  world().DestroyImmediate(receiver);
  emitter->onPing.Raise();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] Target became null during event execution"));
}

TEST_F(BinderEventsTest, WiredEventCallsMethodsWithoutAValue) {
  Bind({ToMethod("onWired", "Ping"), ToMethod("onWired", "TakeInt")}, [](ObjectBinder& b) {
    b.enableDetailedLogging = true;
  });
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to KeltoEvent onWired -> method Ping()"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to KeltoEvent onWired -> method TakeInt(Int32)"));
  // Drops the subscription lines, so the detailed lines checked below come from the invocations.
  log.Clear();
  // Invoked twice to show that a listener stays attached and that nothing is carried over from one
  // call to the next.
  emitter->onWired.Invoke();
  emitter->onWired.Invoke();
  // The wired event supplies no value, so TakeInt gets its type's default each time.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"Ping()", "TakeInt(0)", "Ping()", "TakeInt(0)"}));
  EXPECT_TRUE(log.Has("<color=cyan>[ObjectBinder]</color> === Enhanced InvokeTargetMethod ==="));
  EXPECT_TRUE(log.Has("<color=cyan>[ObjectBinder]</color> targetComp: Receiver"));
  EXPECT_TRUE(log.Has("<color=yellow>[ObjectBinder]</color>   Param 0: Int32 v"));
  EXPECT_TRUE(log.Has("<color=green>[ObjectBinder]</color> SUCCESS: Method invoked with 0 parameters"));
  EXPECT_TRUE(log.Has("<color=orange>[ObjectBinder]</color> Parameter is null, invoking with null"));
}

// Mended: a wired event bound to a method it cannot call is reported as a failure, not subscribed.
TEST_F(BinderEventsTest, WiredEventRefusesMethodsAndFormsItCannotServe) {
  // Two different reasons to refuse: a method that needs more parameters than the event can fill,
  // and an event whose own arguments a plain listener cannot take.
  ObjectBinder& binder = Bind({ToMethod("onWired", "TakeTwo"), ToMethod("onWiredCount", "TakeInt")});
  const std::string method =
      "[ObjectBinder] Failed to bind KeltoEvent onWired: TakeTwo expects 2 parameters; the event passes none";
  const std::string form =
      "[ObjectBinder] Failed to bind KeltoEvent onWiredCount: The event carries arguments; a listener without "
      "arguments cannot be added";
  // Each of the two start-up passes tries again.
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{method, form, method, form}));
  EXPECT_FALSE(log.Contains("Subscribed to KeltoEvent"));
  EXPECT_FALSE(binder.bindings[0].isEventSubscribed());
  // A refused binding must leave no listener behind, not even one that would do nothing.
  EXPECT_EQ(emitter->onWired.runtimeCount(), 0u);
  emitter->onWired.Invoke();
  EXPECT_EQ(receiver->calls, 0);
}

TEST_F(BinderEventsTest, EventsUpdateFieldsByTheirType) {
  // A fixed time makes the text written by the event predictable to the second.
  engine::Clock::SetFixed({2025, 3, 14, 9, 5, 7});
  // Eight fields of different types hang on one event, so a single raise shows how each type is
  // updated.
  Bind({ToField("onPing", "hits"), ToField("onPing", "flag"), ToField("onPing", "level"), ToField("onPing", "text"),
        ToField("onPing", "big"), ToField("onPing", "position"), ToField("onPing", "numbers"),
        ToField("onPing", "object"), ToField("onWired", "hits")});
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to Plenix event onPing -> field hits"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Subscribed to KeltoEvent onWired -> field hits"));
  // Set to an object first, because a field that was null from the start could not show that it
  // was left alone.
  receiver->object = host;
  emitter->onPing.Raise();
  emitter->onPing.Raise();
  emitter->onWired.Invoke();
  // Two raises of onPing and one of onWired add up to 3, as both kinds of event add to the same
  // counter.
  EXPECT_EQ(receiver->hits, 3);
  // Still true after two raises, so the field is set and not toggled.
  EXPECT_TRUE(receiver->flag);
  // A float counts like an integer: one per raise, and only onPing is bound to it.
  EXPECT_EQ(receiver->level, 2.0f);
  EXPECT_EQ(receiver->text, "Event triggered at 03/14/2025 09:05:07");
  EXPECT_EQ(receiver->big, 0);                 // any other value type: its default
  EXPECT_EQ(receiver->position, Vec3(0));
  EXPECT_TRUE(receiver->numbers.empty());      // a list: a new empty one
  EXPECT_EQ(receiver->object.get(), host);     // an object cannot be made: left alone
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] Cannot set default value for field type SceneObject"));
}

TEST_F(BinderEventsTest, EventsWithArgumentsCannotUpdateFields) {
  // Three sources that cannot serve a field: a callback with an argument, a wired event with an
  // argument and a name that does not exist. Each is reported in its own words.
  Bind({ToField("onVelocity", "hits"), ToField("onWiredCount", "hits"), ToField("onNothing", "hits")});
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[ObjectBinder] Failed to bind Plenix event to field: Callback<Vector3> passes 1 arguments; a "
                      "field update takes none"));
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[ObjectBinder] Failed to bind KeltoEvent to field: The event carries arguments; a listener "
                      "without arguments cannot be added"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] Could not find event onNothing or field hits"));
  emitter->onVelocity.Raise(Vec3(1));
  // The raise changes nothing, since the refused binding never subscribed.
  EXPECT_EQ(receiver->hits, 0);
}

TEST_F(BinderEventsTest, MissingEventsAndMethodsAreReported) {
  // One binding fails on its event and the other on its method, and each message names the
  // component type that was searched.
  Bind({ToMethod("onNothing", "Ping"), ToMethod("onPing", "Nope")});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] Could not find event onNothing on BinderEmitter"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] No method named 'Nope' found on BinderReceiver"));
}

// A racer template joins its own components: every copy's bindings point into that copy.
TEST_F(BinderEventsTest, BindingsInsideATemplateJoinEachCopy) {
  engine::Template& racer = world().CreateTemplate("RacerTemplate");
  SceneObject& body = Make("Body", &racer.root());
  // The emitter is on a child and the receiver on the root, so the binding crosses objects inside
  // the template.
  body.AddComponent<BinderEmitter>();
  racer.root().AddComponent<BinderReceiver>();
  auto* binder = racer.root().AddComponent<ObjectBinder>();
  // The binding is authored with pointers into the template. Instantiating has to redirect both
  // ends to the matching objects of each copy, or the copies would not hear their own emitters.
  binder->bindings = {Link(BindingType::EventToMethod, &body, "BinderEmitter", "onVelocity", &racer.root(),
                           "BinderReceiver", "TakeVec")};
  // Two copies are needed, because with one alone a binding that reached into the wrong copy could
  // not be seen.
  SceneObject& first = world().Instantiate(racer);
  SceneObject& second = world().Instantiate(racer);
  Frames(1);
  first.FindChild("Body")->GetComponent<BinderEmitter>()->onVelocity.Raise(Vec3(1, 0, 0));
  EXPECT_EQ(first.GetComponent<BinderReceiver>()->seen, std::vector<std::string>{"TakeVec(1, 0, 0)"});
  EXPECT_TRUE(second.GetComponent<BinderReceiver>()->seen.empty());
  EXPECT_FALSE(binder->bindings[0].isEventSubscribed());  // the template itself never runs
}

TEST_F(BinderEventsTest, DetailedSubscriptionLines) {
  // The event passes two values and the method takes one, so the lines describe the event's full
  // signature and not just the part that is used.
  Bind({ToMethod("onPair", "TakeOne")}, [](ObjectBinder& b) { b.enableDetailedLogging = true; });
  EXPECT_TRUE(log.Has("<color=magenta>[ObjectBinder]</color> Creating delegate for Callback<Single, Single>"));
  EXPECT_TRUE(log.Has("<color=magenta>[ObjectBinder]</color> Event has 2 parameters: Single, Single"));
  EXPECT_TRUE(log.Has("<color=green>[ObjectBinder]</color> Successfully created dynamic delegate for "
                      "Callback<Single, Single>"));
  // With a single method of that name there is no choice between overloads to make.
  EXPECT_TRUE(log.Has("[ObjectBinder] Single method found: TakeOne"));
}

}  // namespace
}  // namespace skate::testing
