// Execution order: behaviours of a type with a lower order run first in every pass of the frame
// loop, whatever order they were made in; equal orders keep creation order; derived types inherit
// the order of their base. A pass calls only the behaviours whose class overrides its hook, in the
// same order as when every behaviour was walked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

class Ordered : public engine::Behaviour {
  SKATE_TYPE(Ordered, engine::Behaviour)
 public:
  std::string label;

 protected:
  void OnFixedStep() override { g_calls->push_back("fixed " + label); }
  void OnUpdate() override { g_calls->push_back("update " + label); }
  void OnLateUpdate() override { g_calls->push_back("late " + label); }
};

class Early : public Ordered {
  SKATE_TYPE(Early, Ordered)
 public:
  static void Bind(engine::TypeBuilder<Early>& t) { t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(-50)); }
};

class EarlyDerived : public Early {
  SKATE_TYPE(EarlyDerived, Early)
};

class Late : public Ordered {
  SKATE_TYPE(Late, Ordered)
 public:
  static void Bind(engine::TypeBuilder<Late>& t) { t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(10)); }
};

// Classes that override some of the hooks only, one of them out of reach of the base.
class Listener : public engine::Behaviour {  // reacts to events only
  SKATE_TYPE(Listener, engine::Behaviour)
 public:
  std::string label;
};

class UpdateOnly : public Listener {
  SKATE_TYPE(UpdateOnly, Listener)

 protected:
  void OnUpdate() override { g_calls->push_back("update " + label); }
};

class HiddenLate : public Listener {
  SKATE_TYPE(HiddenLate, Listener)

 private:
  void OnLateUpdate() override { g_calls->push_back("late " + label); }
};

class HiddenLateDerived : public HiddenLate {
  SKATE_TYPE(HiddenLateDerived, HiddenLate)
};

// Not registered: its type is its base's as far as the registry knows.
class UnregisteredFixed : public Listener {
 protected:
  void OnFixedStep() override { g_calls->push_back("fixed " + label); }
};

}  // namespace

SKATE_REGISTER_TYPE(Listener)
SKATE_REGISTER_TYPE(UpdateOnly)
SKATE_REGISTER_TYPE(HiddenLate)
SKATE_REGISTER_TYPE(HiddenLateDerived)
SKATE_REGISTER_TYPE(Ordered)
SKATE_REGISTER_TYPE(Early)
SKATE_REGISTER_TYPE(EarlyDerived)
SKATE_REGISTER_TYPE(Late)

namespace {

class ExecutionOrderTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_calls = &calls;
  }
  template <class T>
  T& Add(engine::SceneObject& o, const char* label) {
    T* b = o.AddComponent<T>();
    b->label = label;
    return *b;
  }
  std::vector<std::string> calls;
};

TEST_F(ExecutionOrderTest, LowerOrdersRunFirstInEveryPass) {
  EXPECT_EQ(engine::Behaviour::ExecutionOrderOf(Ordered::StaticType()), 0);
  EXPECT_EQ(engine::Behaviour::ExecutionOrderOf(EarlyDerived::StaticType()), -50);

  engine::SceneObject& racer = Make("Racer");
  Add<Late>(racer, "late-made-first");
  Add<Ordered>(racer, "default-1");
  Add<Early>(racer, "early");
  Add<Ordered>(Make("Other"), "default-2");
  Add<EarlyDerived>(Make("Third"), "early-derived");
  world().Step(engine::TimeState{}.fixedDeltaTime);
  const std::vector<std::string> order = {"early", "early-derived", "default-1", "default-2", "late-made-first"};
  std::vector<std::string> expected;
  for (const char* pass : {"fixed ", "update ", "late "})
    for (const std::string& label : order) expected.push_back(pass + label);
  EXPECT_EQ(calls, expected);

  // One made later takes its place by order; switched-off and destroyed ones drop out.
  calls.clear();
  racer.GetComponent<Early>()->setEnabled(false);
  world().Destroy(racer.GetComponent<Late>());
  Add<Early>(Make("Fourth"), "early-2");
  world().Step(engine::TimeState{}.fixedDeltaTime);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"fixed early-derived", "fixed early-2", "fixed default-1", "fixed default-2"}));
  EXPECT_EQ(calls.size(), 12u);
}

TEST_F(ExecutionOrderTest, PassesCallOnlyTheClassesThatOverrideThem) {
  using engine::Behaviour;
  struct Case {
    Behaviour* behaviour;
    uint8_t passes;
  };
  engine::SceneObject& o = Make("Mixed");
  Behaviour& late1 = Add<HiddenLateDerived>(o, "late-1");
  Behaviour& listener = Add<Listener>(o, "listener");
  Behaviour& fixed1 = Add<UnregisteredFixed>(o, "fixed-1");
  Behaviour& update1 = Add<UpdateOnly>(o, "update-1");
  Add<Late>(o, "ordered-late");  // a higher order after lower ones: the lists are sorted again
  Add<UpdateOnly>(Make("Second"), "update-2");
  Add<HiddenLate>(o, "late-2");
  for (const Case& c : {Case{&listener, 0}, Case{&update1, Behaviour::kUpdatePass},
                        Case{&late1, Behaviour::kLateUpdatePass}, Case{&fixed1, Behaviour::kAllPasses}})
    EXPECT_EQ(Behaviour::FramePassesOf(*c.behaviour), c.passes) << c.behaviour->type()->name();
  world().Step(engine::TimeState{}.fixedDeltaTime);
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed fixed-1", "fixed ordered-late", "update update-1", "update update-2",
                                             "update ordered-late", "late late-1", "late late-2", "late ordered-late"}));

  // After one leaves the lists are compacted; one made later joins at the end of its order.
  calls.clear();
  world().Destroy(o.GetComponent<UpdateOnly>());
  world().Step(engine::TimeState{}.fixedDeltaTime);
  Add<UnregisteredFixed>(Make("Third"), "fixed-2");
  Add<Ordered>(Make("Fourth"), "ordered");
  world().Step(engine::TimeState{}.fixedDeltaTime);
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 7, calls.end()),
            (std::vector<std::string>{"fixed fixed-1", "fixed fixed-2", "fixed ordered", "fixed ordered-late",
                                      "update update-2", "update ordered", "update ordered-late", "late late-1",
                                      "late late-2", "late ordered", "late ordered-late"}));

  // A higher order made last is only appended.
  calls.clear();
  Add<Late>(Make("Fifth"), "ordered-late-2");
  world().Step(engine::TimeState{}.fixedDeltaTime);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
            (std::vector<std::string>{"late late-1", "late late-2", "late ordered", "late ordered-late",
                                      "late ordered-late-2"}));
}

}  // namespace
