// Execution order: behaviours of a type with a lower order run first in every pass of the frame
// loop, whatever order they were made in; equal orders keep creation order; derived types inherit
// the order of their base.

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

}  // namespace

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

}  // namespace
