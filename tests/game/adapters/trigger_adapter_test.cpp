// The Trigger shape: one test per payload shape with a real component, the look-up, attaching and
// detaching both hook kinds, emission names and ids, the older Triggers and their own texts, and
// the values an emission keeps when the bus delivers it over several frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/adapters/trigger_adapter.h"
#include "game/behaviours/vector_angle_limiter.h"
#include "game/behaviours/zivo_follow.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_spawner.h"
#include "game/foundation/event_graph/event_manager.h"
#include "game/foundation/global_speed/global_speed_manager.h"
#include "game/presentation/board_details.h"
#include "game/presentation/charactor_cell.h"
#include "game/presentation/effects/fx_controller.h"
#include "game/presentation/player_data_controller.h"
#include "game/presentation/widgets/cooldown_controller.h"
#include "game/race/binders/zivo_move_speed_binder1.h"
#include "game/race/demos/runner/coin_consumer.h"
#include "game/race/demos/runner/npc_init.h"
#include "game/race/finish.h"
#include "game/race/race_data_center.h"
#include "game/race/racer.h"
#include "tests/game/adapters/adapter_fixture.h"

namespace {

using engine::LogLevel;
using engine::Value;
using engine::ValueList;
using skate::testing::NodeFields;

// A component of a class derived from the wrapped one.
class SteeringLimiter : public VectorAngleLimiter {
  // Names the class together with its base. The ancestor look-up test depends on a SteeringLimiter
  // being accepted where a VectorAngleLimiter is asked for.
  SKATE_TYPE(SteeringLimiter, VectorAngleLimiter)
};
SKATE_REGISTER_TYPE(SteeringLimiter)

class TriggerAdapterTest : public skate::testing::AdapterTest {
 protected:
  // A Trigger in the paired mode on a child of the component's object: it emits on "Trigger:<id>".
  std::string PairedKey(engine::SceneObject& owner) { return "Trigger:" + std::to_string(owner.instanceId()); }
  // The Trigger goes on a child named "Trigger", while parentForID points at the owner, so the id
  // in the key is the owner's and PairedKey(owner) gives the key to listen on. Add the wrapped
  // component first, because the look-up is not repeated later. The cast is to a reference, so a
  // className that is not a TriggerAdapter throws std::bad_cast instead of yielding null.
  skate::adapters::TriggerAdapter& PairedTrigger(std::string_view className, engine::SceneObject& owner) {
    auto& t = AddAdapter(className, &owner, {.eventName = "Trigger:", .parentForID = &owner}, "Trigger");
    return dynamic_cast<skate::adapters::TriggerAdapter&>(t);
  }
};

// Makes the wrapped component on `owner`; the function returned raises its event and gives the
// array the Trigger must emit.
using Raise = std::function<ValueList()>;
// Work is split in two stages because the Trigger has to be created between them: make adds the
// component the Trigger will look for, and the Raise it returns fires the event once the Trigger
// is attached and a recorder is listening.
struct PayloadCase {
  const char* trigger;
  std::function<Raise(engine::SceneObject& owner)> make;
};

// Runs the same sequence for every row: add the component, attach the Trigger, start recording,
// raise, then compare the emitted array element by element with the one the row returned. To cover
// a new payload shape, add a row; the loop needs no change.
TEST_F(TriggerAdapterTest, EachPayloadShapeReachesTheBusAsItsArray) {
  // Declared outside the table because the rows capture it by reference and use it when their
  // Raise runs, so it must live until the loop has ended.
  engine::SceneObject& other = Make("Other");
  auto details = std::make_shared<skate::BoardDetails>();
  auto spawnArgs = engine::MakeArgs({Value(3)});
  const std::vector<PayloadCase> cases = {
      {"CoinConsumer_onCoinConsumeSuccess_Trigger",  // no parameters: the component itself
       [](engine::SceneObject& o) -> Raise {
         // The inner lambda copies the pointer, not a reference to the local, since it runs after
         // make has returned. The component belongs to the scene object, which is still alive
         // then.
         auto* c = o.AddComponent<skate::CoinConsumer>();
         return [c] { c->onCoinConsumeSuccess(); return ValueList{Value(c)}; };
       }},
      {"ZIVOMovespeedBinder1_OnGet_speed_Trigger",  // a number
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::ZIVOMovespeedBinder1>();
         return [c] { c->onGet(4.5f); return ValueList{Value(4.5f)}; };
       }},
      {"FXController_OnDepawn_Trigger",  // a scene object
       [&](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::FXController>();
         return [c, &other] { c->OnDepawn(&other); return ValueList{Value(&other)}; };
       }},
      {"Finish_onPlayerFinish_Trigger",  // an integer
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::Finish>();
         return [c] { c->onPlayerFinish(3); return ValueList{Value(3)}; };
       }},
      {"player_data_controller_OnRequestUpdateData_Trigger",  // a data request, on the base class
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::player_data_controller>();
         return [c] { c->OnRequestUpdateData(c, "_data"); return ValueList{Value(c), Value("_data")}; };
       }},
      {"RaceDataCenter_onBoardDetailsChanged_Trigger",  // a data push
       [&](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::RaceDataCenter>();
         // The shared pointer is captured by value, so the raised record and the expected one are
         // the same object.
         return [c, details] {
           c->onBoardDetailsChanged(details, true);
           return ValueList{Value::FromRecord(details), Value(true)};
         };
       }},
      {"VectorAngleLimiter_OnConvertedVec2_Trigger",  // a 2D vector
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<VectorAngleLimiter>();
         // Here the event is raised through the component's own method, so the expected vector (0,
         // 1) is what Vector2Forward() hands to the event, not a value chosen by the test.
         return [c] { c->Vector2Forward(); return ValueList{Value(engine::Vec2(0, 1))}; };
       }},
      {"ZIVOFollow_onReachTarget_Trigger",  // a 3D vector
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<ZIVOFollow>();
         return [c] { c->onReachTarget(engine::Vec3(1, 2, 3)); return ValueList{Value(engine::Vec3(1, 2, 3))}; };
       }},
      {"ZIVOSpawner_OnSpawn_Trigger",  // a spawn request
       [&](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<ZIVOSpawner>();
         return [c, &other, spawnArgs] {
           const engine::Quat turn(0, 0, 1, 0);
           // Five parameters must become five elements in the same order. The argument array stays
           // nested as the fifth element; it is not spread into the outer array.
           c->OnSpawn(&other, engine::Vec3(1, 0, 0), turn, engine::Vec3(2), spawnArgs);
           return ValueList{Value(&other), Value(engine::Vec3(1, 0, 0)), Value(turn), Value(engine::Vec3(2)),
                            Value::Array(spawnArgs)};
         };
       }},
      {"Racer_onRacerRegistered_Trigger",  // a Racer
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::Racer>();
         return [c] { c->onRacerRegistered(c); return ValueList{Value(c)}; };
       }},
      {"ZIVOMoveWithAccelerationRB_onStartMove_Trigger",  // a boolean
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<ZIVOMoveWithAccelerationRB>();
         return [c] { c->onStartMove(true); return ValueList{Value(true)}; };
       }},
      {"cooldown_controller_onProcess_Trigger",  // a number from an editor-wired event
       [](engine::SceneObject& o) -> Raise {
         auto* c = o.AddComponent<skate::cooldown_controller>();
         // This event is raised with Invoke, unlike the code events above that are called
         // directly, so the row covers the second kind of hook.
         return [c] { c->onProcess.Invoke(0.25f); return ValueList{Value(0.25f)}; };
       }},
  };
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.trigger);
    // A fresh owner for each row gives each row its own key, so a recorder sees only the emission
    // of its own case.
    engine::SceneObject& owner = Make(std::string("Owner of ") + c.trigger);
    Raise raise = c.make(owner);
    PairedTrigger(c.trigger, owner);
    // Recording has to start before the raise, and the result must stay a reference: it is filled
    // while raise() runs, so a copy taken here would remain empty.
    const auto& emitted = Record(PairedKey(owner));
    const ValueList expected = raise();
    // No frame is advanced between the raise and this check, so with so few listeners the delivery
    // has to happen inside the raise itself. It is an ASSERT because the lines below index
    // emitted[0].
    ASSERT_EQ(emitted.size(), 1u);
    ASSERT_TRUE(emitted[0].args);
    // No nodeID was set in the options, and -1 is the id such an emission carries.
    EXPECT_EQ(emitted[0].id, -1);
    // Stops the test on a length mismatch, since the loop below would otherwise read past the end
    // of the shorter array.
    ASSERT_EQ(emitted[0].args->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ((*emitted[0].args)[i], expected[i]) << i << ": " << (*emitted[0].args)[i].ToString();
  }
  // The streamed Texts(...)[0] is evaluated only when the comparison fails, which means at least
  // one error exists. With an empty list the index would be out of range.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error)[0];
}

TEST_F(TriggerAdapterTest, ADataPushKeepsTheRecordItselfAndTheFlagAsItWas) {
  engine::SceneObject& owner = Make("DataCenter");
  auto* center = owner.AddComponent<skate::RaceDataCenter>();
  PairedTrigger("RaceDataCenter_onBoardDetailsChanged_Trigger", owner);
  const auto& emitted = Record(PairedKey(owner));
  auto details = std::make_shared<skate::BoardDetails>();
  // The flag is false here and true in the table above, so a Trigger that always sent true would
  // pass there and fail here.
  center->onBoardDetailsChanged(details, false);
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ((*emitted[0].args)[0].asRecord().get(), details.get());  // not a copy
  EXPECT_EQ((*emitted[0].args)[1], Value(false));
}

TEST_F(TriggerAdapterTest, TheComponentIsTheFirstOfItsClassOnTheObjectOrTheNearestAncestor) {
  engine::SceneObject& top = Make("Top");
  top.AddComponent<VectorAngleLimiter>();
  engine::SceneObject& middle = Make("Middle", &top);
  auto* nearest = middle.AddComponent<SteeringLimiter>();  // derived classes count
  engine::SceneObject& bottom = Make("Bottom", &middle);
  // The Trigger sits on a child of Bottom. Going up, Bottom has no limiter and Middle has the
  // derived one, so the search ends there and the plain VectorAngleLimiter on Top is not reached.
  auto& below = PairedTrigger("VectorAngleLimiter_OnConvertedVec2_Trigger", bottom);
  EXPECT_EQ(below.wrapped(), nearest);

  // AddAdapterOn places the adapter on Top itself instead of on a child, which shows that the
  // search starts with the adapter's own object.
  auto& onItsOwnObject =
      dynamic_cast<skate::adapters::TriggerAdapter&>(AddAdapterOn("VectorAngleLimiter_OnConvertedVec2_Trigger", top, {}));
  EXPECT_EQ(onItsOwnObject.wrapped(), top.GetComponent<VectorAngleLimiter>());
}

TEST_F(TriggerAdapterTest, WithoutItsComponentATriggerWarnsOnceAndEmitsNothing) {
  engine::SceneObject& owner = Make("NoFinishHere");
  auto& trigger = PairedTrigger("Finish_onPlayerFinish_Trigger", owner);
  EXPECT_EQ(trigger.wrapped(), nullptr);
  // Comparing the whole list checks the count as well as the text: a second warning would make the
  // vectors differ.
  EXPECT_EQ(LinesOf("Finish_onPlayerFinish_Trigger", LogLevel::Warning),
            std::vector<std::string>{"[Finish_onPlayerFinish_Trigger] Could not find Finish component in parent!"});
  // A component added later is not looked for again.
  auto* finish = owner.AddComponent<skate::Finish>();
  // The recorder listens on the right key, so an empty result means that nothing was emitted, not
  // that nobody was listening.
  const auto& emitted = Record(PairedKey(owner));
  finish->onPlayerFinish(1);
  EXPECT_TRUE(emitted.empty());
}

TEST_F(TriggerAdapterTest, DestructionDetachesFromTheComponentAndLeavesTheBus) {
  engine::SceneObject& owner = Make("Finish");
  auto* finish = owner.AddComponent<skate::Finish>();
  // Without parentForID the event name is used as it stands, so the recorder below listens on
  // plain "Out".
  AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {.eventName = "Out", .inputs = {"In"}}, "Trigger");
  // One of the two entries is the Trigger's own and the other is the do-nothing entry, so
  // destroying the Trigger must bring the count from 2 to 1.
  EXPECT_EQ(EventManager::GetSubscriberCount("In"), 2);
  const auto& emitted = Record("Out");
  finish->onPlayerFinish(2);
  EXPECT_EQ(emitted.size(), 1u);

  world().DestroyImmediate(owner.FindChild("Trigger"));
  EXPECT_EQ(EventManager::GetSubscriberCount("In"), 1);  // only the do-nothing entry is left
  EXPECT_FALSE(finish->onPlayerFinish.HasSubscribers());
  // Raising again after the destruction checks the effect as well as the bookkeeping: a leftover
  // hook would bring the emissions to 2.
  finish->onPlayerFinish(3);
  EXPECT_EQ(emitted.size(), 1u);
}

TEST_F(TriggerAdapterTest, AComponentDestroyedFirstIsLeftAlone) {
  engine::SceneObject& owner = Make("Finish");
  auto* finish = owner.AddComponent<skate::Finish>();
  // The object is fetched now because the component is destroyed first and the Trigger second. The
  // Trigger's own teardown then has to cope with a component that no longer exists.
  engine::SceneObject* triggerObject =
      &AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {.eventName = "Out"}, "Trigger").sceneObject();
  world().DestroyImmediate(finish);
  world().DestroyImmediate(triggerObject);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TriggerAdapterTest, TwoTriggersOnOneEventEmitEachUnderItsOwnNameAndId) {
  engine::SceneObject& owner = Make("Finish");
  auto* finish = owner.AddComponent<skate::Finish>();
  AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {.eventName = "First", .nodeID = 4}, "A");
  AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {.eventName = "Second", .nodeID = 9}, "B");
  const auto& first = Record("First");
  const auto& second = Record("Second");
  finish->onPlayerFinish(2);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].id, 4);
  EXPECT_EQ(second[0].id, 9);
  EXPECT_NE(first[0].args.get(), second[0].args.get());  // each emission is an array of its own
}

TEST_F(TriggerAdapterTest, AnEmptyEventNameEmitsNothingAndTheEventsOtherHandlersStillRun) {
  engine::SceneObject& owner = Make("Finish");
  auto* finish = owner.AddComponent<skate::Finish>();
  int others = 0;
  // This handler is added before the Trigger, so the count also shows that attaching appends to
  // the event and does not replace what was there.
  finish->onPlayerFinish += [&](int) { ++others; };
  AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {}, "Trigger");
  const auto& any = Record("");
  finish->onPlayerFinish(1);
  EXPECT_EQ(others, 1);
  EXPECT_TRUE(any.empty());
}

TEST_F(TriggerAdapterTest, AnEditorWiredHookRemovesOnlyItsOwnListener) {
  engine::SceneObject& owner = Make("Cooldown");
  auto* cooldown = owner.AddComponent<skate::cooldown_controller>();
  cooldown->onStart.AddPersistentListener(cooldown, "ResetCooldown", engine::ListenerMode::Void);  // authored
  int byCode = 0;
  cooldown->onStart.AddListener([&] { ++byCode; });
  AddAdapter("cooldown_controller_onStart_Trigger", &owner, {.eventName = "Kept"}, "Kept");
  engine::SceneObject& gone =
      AddAdapter("cooldown_controller_onStart_Trigger", &owner, {.eventName = "Gone"}, "Gone").sceneObject();
  // The three runtime listeners are the lambda and the two Triggers. The authored listener is
  // counted separately, under persistentCount().
  EXPECT_EQ(cooldown->onStart.runtimeCount(), 3u);

  world().DestroyImmediate(&gone);
  // Only the destroyed Trigger's listener may go: 3 becomes 2, and the lambda and "Kept" must
  // still react to the Invoke below.
  EXPECT_EQ(cooldown->onStart.runtimeCount(), 2u);
  EXPECT_EQ(cooldown->onStart.persistentCount(), 1u);
  const auto& kept = Record("Kept");
  cooldown->onStart.Invoke();
  EXPECT_EQ(byCode, 1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ((*kept[0].args)[0], Value(cooldown));  // no parameters: the component itself
}

TEST_F(TriggerAdapterTest, OlderTriggersUseTheirEventNameAsSet) {
  engine::SceneObject& owner = Make("GlobalSpeed");
  auto* manager = owner.AddComponent<skate::GlobalSpeedManager>();
  // These options include a parentForID, which makes newer Triggers append an id to the name. An
  // older one must leave "Trigger:" untouched, so the recorder below listens without any id.
  auto& older = AddAdapter("GlobalSpeedManager_trigger_on_global_speed_changed_Trigger", &owner,
                           {.eventName = "Trigger:", .inputs = {"In"}, .parentForID = &owner}, "Older");
  EXPECT_EQ(older.eventName, "Trigger:");
  EXPECT_EQ(EventManager::GetSubscriberCount("In"), 0);  // it subscribes to nothing
  const auto& emitted = Record("Trigger:");
  manager->updateGlobalSpeed(0.5f);
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ((*emitted[0].args)[0], Value(0.5f));
}

TEST_F(TriggerAdapterTest, TheStatsRequestTriggerHasItsOwnTexts) {
  engine::SceneObject& lonely = Make("Lonely");
  AddAdapter("NPC_Init_requestUpdateStats_Trigger", &lonely, {.eventName = "Stats"}, "Trigger");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[StatsCenter_UpdateNPC] Could not find NPC_Init component in parent!"));

  engine::SceneObject& npcObject = Make("Npc");
  auto* npc = npcObject.AddComponent<skate::NPC_Init>();
  AddAdapter("NPC_Init_requestUpdateStats_Trigger", &npcObject, {.eventName = "Stats"}, "Trigger");
  // Finding the component is logged at Warning level too, so this Trigger writes a warning in both
  // outcomes.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[StatsCenter_UpdateNPC] find NPC_Init component in parent!"));
  const auto& emitted = Record("Stats");
  // Clears the set-up lines so that the Info check below can only match text written by the raise.
  log.Clear();
  npc->onRequestUpdateStats(npc);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[StatsCenter_UpdateNPC_Trigger] Triggering event with param: " + npc->ToString()));
  // Both Triggers share the name "Stats", but the one on Lonely found no component and has nothing
  // to hook, so a single emission is expected.
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ((*emitted[0].args)[0], Value(npc));
  // A null parameter must still be logged; there is no text to append, so the expected line ends
  // after "param: ".
  npc->onRequestUpdateStats(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[StatsCenter_UpdateNPC_Trigger] Triggering event with param: "));
}

TEST_F(TriggerAdapterTest, TheWatchAdsCellTriggerNamesTheSecondButtonWhateverTheIndex) {
  engine::SceneObject& owner = Make("Cell");
  auto* cell = owner.AddComponent<skate::charactor_cell>();
  AddAdapter("charactor_cell_watchAdsToUnlockCharactorTrigger_Trigger", &owner, {.eventName = "Ads"}, "Trigger");
  const auto& emitted = Record("Ads");
  // The last check compares the complete Info list, so anything logged during set-up has to be
  // removed first.
  log.Clear();
  cell->watchAdsToUnlockCharactorTrigger.Invoke(5);
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ((*emitted[0].args)[0], Value(5));
  // The event was raised with 5 and the bus received 5, yet the logged text keeps its fixed 2. The
  // number in the text is not derived from the index.
  EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"onAdsClick_2"});
}

TEST_F(TriggerAdapterTest, UnderPacedDeliveryValuesAreThoseOfTheEmissionAndObjectsAreReadLater) {
  engine::SceneObject& owner = Make("Effect");
  auto* effect = owner.AddComponent<skate::FXController>();
  auto* finish = owner.AddComponent<skate::Finish>();
  AddAdapter("FXController_OnDepawn_Trigger", &owner, {.eventName = "Busy"}, "Depawn");
  AddAdapter("Finish_onPlayerFinish_Trigger", &owner, {.eventName = "Busy"}, "Rank");
  // With eleven entries or more a key is delivered two entries a frame.
  std::vector<const std::vector<skate::testing::Emission>*> listeners;
  // Twelve recorders pass the threshold of eleven, and at two entries a frame the last one is
  // reached after six frames at the earliest. Pointers to the results are kept while more
  // recorders are added, so Record must return references that stay valid.
  for (int i = 0; i < 12; ++i) listeners.push_back(&Record("Busy"));
  engine::SceneObject& depawned = Make("Spark");
  Frame();
  effect->OnDepawn(&depawned);
  finish->onPlayerFinish(2);
  finish->onPlayerFinish(5);
  // Renamed after the emission but before the last recorder has been served. The array holds a
  // reference to the object, so a late reader sees the new name.
  depawned.setName("Spark (returned)");
  Frames(8);
  const auto& last = *listeners.back();
  ASSERT_EQ(last.size(), 3u);
  // Proves that delivery really was spread over frames; if all recorders were served at once, the
  // checks below would show nothing about late reading.
  EXPECT_GT(last[0].frame, listeners.front()->at(0).frame);
  EXPECT_EQ((*last[0].args)[0].asObject()->name(), "Spark (returned)");
  // The two ranks differ on purpose. If the Trigger reused one array for both emissions, the last
  // recorder would read 5 twice instead of 2 and then 5.
  EXPECT_EQ((*last[1].args)[0], Value(2));
  EXPECT_EQ((*last[2].args)[0], Value(5));
}

}  // namespace
