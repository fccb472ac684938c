// The event bus: synchronous and paced delivery, snapshots, failure guards, key bookkeeping.

#include "game/foundation/event_graph/event_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/event_graph/event_bus_host.h"
#include "tests/game/foundation/event_graph/bus_probe.h"
#include "tests/support/world_test.h"

namespace {

using engine::ValueArray;
using skate::testing::BusCall;
using skate::testing::BusJournal;
using skate::testing::BusProbes;

// A component that listens on the bus; used to leave a subscription behind a destroyed component.
class BusListenerComponent : public engine::Behaviour {
  SKATE_TYPE(BusListenerComponent, engine::Behaviour)
 public:
  BusJournal* journal = nullptr;
  int who = 0;
  void On(int id, const ValueArray& args) {
    journal->calls.push_back({who, skate::testing::CurrentFrame(), id, args.get()});
  }
};

// Raises a key from its update, to see the pacing of a trigger made inside a frame.
class BusRaiser : public engine::Behaviour {
  SKATE_TYPE(BusRaiser, engine::Behaviour)
 public:
  std::string key;
  int raisedOnFrame = -1;

 protected:
  void OnUpdate() override {
    // An empty key means nothing to raise; clearing it below makes one assignment of key cause one
    // trigger.
    if (key.empty()) return;
    raisedOnFrame = skate::testing::CurrentFrame();
    EventManager::TriggerEvent(key, nullptr);
    key.clear();
  }
};

class EventBusTest : public skate::testing::WorldTest {
 protected:
  int Frame() const { return skate::testing::CurrentFrame(); }

  // Declared before probes, which keeps a reference to it: members are initialised in this order.
  BusJournal journal;
  BusProbes probes{journal};
};

// --- pacing ------------------------------------------------------------------------------------

struct PacingCase {
  const char* label;
  // The bus adds a do-nothing entry to each key, so a key with 9 of these has 10 entries.
  int realSubscribers;
  bool raisedInsideFrame;
  std::vector<int> frameOffsets;  // per real subscriber: frames after the trigger on which it runs
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the case.
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.label; }

class EventBusPacingTest : public EventBusTest, public ::testing::WithParamInterface<PacingCase> {};

// Subscriber n is entry n, because the do-nothing entry is entry 0. Up to ten entries run inside
// the trigger. With more, entries 0 and 1 run on the trigger frame and two more on each later
// frame, so subscriber n runs n / 2 frames later, rounded down: subscriber 1 at once, 2 and 3 one
// frame later, 10 five frames later.
TEST_P(EventBusPacingTest, EachEntryRunsOnItsFrame) {
  const PacingCase& c = GetParam();
  // Moves the frame count on, so a bare offset mistaken for a frame number would not match by
  // chance.
  Frames(3);
  probes.SubscribeAll("Crowded", c.realSubscribers);

  int triggerFrame = Frame();
  size_t calledInsideTrigger = 0;
  if (c.raisedInsideFrame) {
    auto* raiser = Make("Raiser").AddComponent<BusRaiser>();
    Frames(1);  // first frame of the raiser: starts only
    raiser->key = "Crowded";
    Frames(1);
    triggerFrame = raiser->raisedOnFrame;
    ASSERT_EQ(triggerFrame, Frame());
  } else {
    EventManager::TriggerEvent("Crowded", nullptr);
    // Read before another frame runs, which separates calls made inside the trigger from later
    // ones on the same frame.
    calledInsideTrigger = journal.calls.size();
  }
  Frames(8);

  ASSERT_EQ(journal.calls.size(), c.frameOffsets.size());
  for (size_t i = 0; i < journal.calls.size(); ++i) {
    EXPECT_EQ(journal.calls[i].who, static_cast<int>(i) + 1) << "subscriber order";
    EXPECT_EQ(journal.calls[i].frame, triggerFrame + c.frameOffsets[i]) << "subscriber " << i + 1;
  }
  // When the raiser triggers from its update, the test has no chance to count before the frame
  // ends, so this check is left out.
  if (!c.raisedInsideFrame) {
    size_t expectedInside = 0;
    for (int offset : c.frameOffsets) expectedInside += offset == 0 ? 1 : 0;
    EXPECT_EQ(calledInsideTrigger, expectedInside) << "called before the trigger returned";
  }
}

// Nine and ten subscribers lie on the two sides of the limit of ten entries. The labels end up in
// test names, which take letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boundary, EventBusPacingTest,
    ::testing::Values(PacingCase{"OneSubscriber", 1, false, {0}},
                      PacingCase{"NineSubscribersTenEntriesAreSynchronous", 9, false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      PacingCase{"TenSubscribersElevenEntriesArePaced", 10, false, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
                      PacingCase{"ElevenSubscribers", 11, false, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
                      PacingCase{"RaisedFromAnUpdate", 10, true, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventBusTest, CrowdedKeyWithoutAWorldIsDeliveredAtOnce) {
  // Twelve subscribers would be paced, but without a world no frames come to spread them over.
  world_.reset();
  probes.SubscribeAll("Crowded", 12);
  EventManager::TriggerEvent("Crowded", nullptr);
  ASSERT_EQ(journal.calls.size(), 12u);
  EXPECT_EQ(journal.Callers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Whatever happens to the game's own objects, a paced delivery goes on to its last entry.
struct Disruption {
  const char* label;
  // A plain function pointer, so the disruptions cannot capture and get what they need as
  // arguments.
  void (*apply)(engine::World& world, engine::SceneObject& gameplay);
};
void PrintTo(const Disruption& c, std::ostream* os) { *os << c.label; }

class EventBusPacingSurvivesTest : public EventBusTest, public ::testing::WithParamInterface<Disruption> {};

TEST_P(EventBusPacingSurvivesTest, DeliveryIsNotCutShort) {
  engine::SceneCatalog::Register("EventBusTest.EmptyScene", [](engine::World&, engine::Scene&) {});
  // The first active behaviour of the scene: an unrelated game component.
  engine::SceneObject& gameplay = Make("Gameplay");
  gameplay.AddComponent<BusRaiser>();
  probes.SubscribeAll("Crowded", 12);
  int triggerFrame = Frame();
  EventManager::TriggerEvent("Crowded", nullptr);
  // Of the two entries due on the trigger frame one does nothing, so one call is seen; the other
  // eleven are still pending when the disruption strikes.
  ASSERT_EQ(journal.calls.size(), 1u);

  GetParam().apply(world(), gameplay);
  Frames(8);

  ASSERT_EQ(journal.calls.size(), 12u);
  // Subscriber 12 is due 12 / 2 = 6 frames after the trigger.
  EXPECT_EQ(journal.calls.back().frame, triggerFrame + 6);
  // One host object is there afterwards, whatever the disruption: neither lost nor doubled.
  EXPECT_EQ(world().FindObjectsByName(EventBusHost::kObjectName).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Disruptions, EventBusPacingSurvivesTest,
    ::testing::Values(
        Disruption{"GameObjectDeactivated", [](engine::World&, engine::SceneObject& o) { o.SetActive(false); }},
        Disruption{"GameObjectDestroyed", [](engine::World& w, engine::SceneObject& o) { w.Destroy(&o); }},
        Disruption{"SceneLoaded",
                   [](engine::World& w, engine::SceneObject&) {
                     ASSERT_TRUE(w.LoadScene("EventBusTest.EmptyScene"));
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventBusTest, PacedDeliveryEndsWithItsWorldAndTheNextWorldGetsAHost) {
  probes.SubscribeAll("Crowded", 12);
  EventManager::TriggerEvent("Crowded", nullptr);
  ASSERT_EQ(journal.calls.size(), 1u);
  world_.reset();  // the rest of that delivery is dropped with the world's routines
  // Destroying the world does not deliver the eleven pending calls in a hurry.
  EXPECT_EQ(journal.calls.size(), 1u);

  world_ = std::make_unique<engine::World>();
  journal.calls.clear();
  // The subscriptions outlive the world, so the probes need not subscribe again.
  EventManager::TriggerEvent("Crowded", nullptr);
  EXPECT_EQ(journal.calls.size(), 1u);
  Frames(8);
  // One call at once and eleven paced; a leftover of the old delivery would push the count above
  // 12.
  EXPECT_EQ(journal.calls.size(), 12u);
}

TEST_F(EventBusTest, ClearDuringAPacedDeliveryLetsItFinish) {
  probes.SubscribeAll("Crowded", 12);
  EventManager::TriggerEvent("Crowded", nullptr);
  // Drops the key while eleven calls are pending; the running delivery works from the entries it
  // began with.
  EventManager::Clear();
  EXPECT_FALSE(EventManager::HasEvent("Crowded"));
  Frames(8);
  EXPECT_EQ(journal.calls.size(), 12u);
  EventManager::TriggerEvent("Crowded", nullptr);
  Frames(8);
  EXPECT_EQ(journal.calls.size(), 12u);
}

// --- failures ----------------------------------------------------------------------------------

enum class Failure { ThrowsStdException, ThrowsOther, ComponentDestroyed };

struct FailureCase {
  const char* label;
  int realSubscribers;
  std::vector<std::pair<int, Failure>> failing;  // subscriber number -> how it fails
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class EventBusFailureTest : public EventBusTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EventBusFailureTest, OthersStillRunOnTheirFramesAndNothingIsLogged) {
  const FailureCase& c = GetParam();
  auto failureOf = [&](int who) -> const Failure* {
    for (const auto& f : c.failing)
      if (f.first == who) return &f.second;
    return nullptr;
  };
  std::vector<engine::SceneObject*> doomed;
  for (int who = 1; who <= c.realSubscribers; ++who) {
    const Failure* f = failureOf(who);
    if (!f) {
      EventManager::Subscribe("Key", probes.Add().Listener());
      continue;
    }
    probes.Add();  // keeps the numbering
    switch (*f) {
      case Failure::ThrowsStdException:
        EventManager::Subscribe("Key", [](int, const ValueArray&) { throw std::runtime_error("listener broke"); });
        break;
      case Failure::ThrowsOther:
        // Not derived from std::exception, so a guard that catches that type alone would let it
        // through.
        EventManager::Subscribe("Key", [](int, const ValueArray&) { throw 42; });
        break;
      case Failure::ComponentDestroyed: {
        engine::SceneObject& o = Make("Listener");
        auto* component = o.AddComponent<BusListenerComponent>();
        component->journal = &journal;
        component->who = who;
        EventManager::Subscribe("Key", component, &BusListenerComponent::On);
        doomed.push_back(&o);
        break;
      }
    }
  }
  // Done after the subscriptions, so the entries are still in the list while their components are
  // gone. DestroyImmediate takes effect before the trigger.
  for (engine::SceneObject* o : doomed) world().DestroyImmediate(o);
  // Drops messages from the set-up, since the end of the test demands an empty log.
  log.Clear();

  // The extra one is the do-nothing entry: 12 subscribers make 13 entries, which is above the
  // limit of ten.
  const bool paced = c.realSubscribers + 1 > 10;
  int triggerFrame = Frame();
  EventManager::TriggerEvent("Key", nullptr);
  Frames(8);

  std::vector<int> expected;
  for (int who = 1; who <= c.realSubscribers; ++who)
    if (!failureOf(who)) expected.push_back(who);
  // A destroyed component would have written its number had it been called, so the comparison
  // shows that it was skipped.
  EXPECT_EQ(journal.Callers(), expected);
  // In PacedThrows, subscribers 1 and 6 fail and subscriber 8 still runs at 8 / 2 = 4; had the
  // list closed up, it would come at 6 / 2 = 3.
  for (const BusCall& call : journal.calls)
    EXPECT_EQ(call.frame, triggerFrame + (paced ? call.who / 2 : 0)) << "a failed entry keeps its place";
  EXPECT_TRUE(log.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Guards, EventBusFailureTest,
    ::testing::Values(
        FailureCase{"SynchronousThrows", 4, {{2, Failure::ThrowsStdException}, {3, Failure::ThrowsOther}}},
        FailureCase{"SynchronousDestroyedComponent", 3, {{1, Failure::ComponentDestroyed}}},
        FailureCase{"PacedThrows", 12, {{1, Failure::ThrowsStdException}, {6, Failure::ThrowsOther}}},
        FailureCase{"PacedDestroyedComponent", 12,
                    {{3, Failure::ComponentDestroyed}, {4, Failure::ComponentDestroyed}}}),
    [](const auto& info) { return std::string(info.param.label); });

// --- snapshots ---------------------------------------------------------------------------------

class EventBusSnapshotTest : public EventBusTest, public ::testing::WithParamInterface<int> {};

TEST_P(EventBusSnapshotTest, ChangesDuringADeliveryApplyToTheNextOne) {
  const int count = GetParam();
  bool changed = false;
  // The first entry removes the last subscriber and adds a latecomer, once.
  EventManager::Subscribe("Key", [&](int, const ValueArray&) {
    // The second trigger calls this entry again; the flag keeps it from adding the latecomer
    // twice.
    if (changed) return;
    changed = true;
    EventManager::Unsubscribe("Key", probes[count].Listener());
    EventManager::Subscribe("Key", probes[count + 1].Listener());
  });
  // Comes after the changing entry, so the last subscriber is still waiting when it is removed.
  probes.SubscribeAll("Key", count);
  const int removed = count;
  // Takes the number count + 1 without subscribing; the first entry does that during the delivery,
  // so the probe must exist before the trigger.
  const int latecomer = probes.Add().who;

  EventManager::TriggerEvent("Key", nullptr);
  // With 12 probes there are 14 entries, the last due after 13 / 2 = 6 frames, so ten frames are
  // ample.
  Frames(10);
  std::vector<int> first = journal.Callers();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), removed) << "a listener removed meanwhile still receives this delivery";
  EXPECT_EQ(std::count(first.begin(), first.end(), latecomer), 0) << "one added meanwhile does not";

  journal.calls.clear();
  EventManager::TriggerEvent("Key", nullptr);
  Frames(10);
  std::vector<int> second = journal.Callers();
  EXPECT_EQ(std::count(second.begin(), second.end(), removed), 0);
  EXPECT_EQ(std::count(second.begin(), second.end(), latecomer), 1);
}

// 4 real subscribers are delivered at once, 12 over several frames.
INSTANTIATE_TEST_SUITE_P(SynchronousAndPaced, EventBusSnapshotTest, ::testing::Values(4, 12));

TEST_F(EventBusTest, AListenerMayTriggerItsOwnKeyAgain) {
  int depth = 0;
  std::vector<int> seen;
  EventManager::Subscribe("Key", [&](int id, const ValueArray&) {
    // Noted before triggering again, so the ids come in order of nesting. The trigger with id 0
    // leads to 1 and then 2, where depth reaches 3 and it stops.
    seen.push_back(id);
    if (++depth < 3) EventManager::TriggerEvent(id + 1, "Key", nullptr);
  });
  EventManager::TriggerEvent(0, "Key", nullptr);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// --- bookkeeping -------------------------------------------------------------------------------

TEST_F(EventBusTest, EveryKeyKeepsItsDoNothingEntry) {
  EXPECT_FALSE(EventManager::HasEvent("Key"));
  EXPECT_EQ(EventManager::GetSubscriberCount("Key"), 0);
  EventManager::TriggerEvent("Key", nullptr);  // unknown: ignored
  EventManager::Unsubscribe("Key", probes.Add().Listener());
  EXPECT_FALSE(EventManager::HasEvent("Key")) << "unsubscribing does not create a key";

  EventManager::Subscribe("Key", probes[1].Listener());
  // The do-nothing entry counts as well: 1 + 1 = 2.
  EXPECT_EQ(EventManager::GetSubscriberCount("Key"), 2);
  EventManager::Unsubscribe("Key", probes[1].Listener());  // a freshly made, equal listener
  EXPECT_TRUE(EventManager::HasEvent("Key"));
  EXPECT_EQ(EventManager::GetSubscriberCount("Key"), 1);
  EventManager::TriggerEvent("Key", nullptr);
  EXPECT_TRUE(journal.calls.empty());

  // An empty listener creates the key but adds no entry of its own, so the count is 1.
  EventManager::Subscribe("Empty", EventManager::Listener());
  EXPECT_TRUE(EventManager::HasEvent("Empty"));
  EXPECT_EQ(EventManager::GetSubscriberCount("Empty"), 1);

  EventManager::Clear();
  EXPECT_FALSE(EventManager::HasEvent("Key"));
  EXPECT_FALSE(EventManager::HasEvent("Empty"));
  // Unknown keys, surplus unsubscribing and empty listeners are accepted silently.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(EventBusTest, SameListenerTwiceIsCalledTwiceAndUnsubscribingRemovesTheLastCopy) {
  auto& a = probes.Add();
  auto& b = probes.Add();
  EventManager::Subscribe("Key", a.Listener());
  EventManager::Subscribe("Key", b.Listener());
  EventManager::Subscribe("Key", a.Listener());
  EventManager::TriggerEvent("Key", nullptr);
  EXPECT_EQ(journal.Callers(), (std::vector<int>{1, 2, 1}));

  journal.calls.clear();
  EventManager::Unsubscribe("Key", a.Listener());
  EventManager::TriggerEvent("Key", nullptr);
  // The third entry went, not the first; removing the first copy would have left 2, 1.
  EXPECT_EQ(journal.Callers(), (std::vector<int>{1, 2}));

  journal.calls.clear();
  EventManager::Unsubscribe("Key", a.Listener());
  EventManager::TriggerEvent("Key", nullptr);
  EXPECT_EQ(journal.Callers(), (std::vector<int>{2}));
}

TEST_F(EventBusTest, EveryListenerGetsTheIdAndTheVeryArray) {
  probes.SubscribeAll("Key", 3);
  ValueArray args = engine::MakeArgs({engine::Value(3), engine::Value("x")});
  EventManager::TriggerEvent("Key", args);
  EventManager::TriggerEvent(7, "Key", nullptr);
  ASSERT_EQ(journal.calls.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    // A trigger without an id passes -1.
    EXPECT_EQ(journal.calls[i].id, -1);
    // Compares addresses, so a copied array would fail here.
    EXPECT_EQ(journal.calls[i].args, args.get());
    EXPECT_EQ(journal.calls[i + 3].id, 7);
    EXPECT_EQ(journal.calls[i + 3].args, nullptr);
  }
}

}  // namespace

SKATE_REGISTER_TYPE(BusListenerComponent)
SKATE_REGISTER_TYPE(BusRaiser)
