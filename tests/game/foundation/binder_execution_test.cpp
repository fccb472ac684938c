// When the binder runs its bindings (passes at start-up, fixed steps, scheduled passes), how it
// validates them, which overload it picks, and its public operations.

#include <gtest/gtest.h>

#include "tests/game/foundation/binder_test_types.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// Host owns Source and Target as direct children, so a binder placed on Host sees them under the
// relative paths "Source" and "Target". The expected log texts and path checks below depend on
// these names and this nesting.
class BinderExecutionTest : public BinderTest {
 protected:
  void SetUp() override {
    BinderTest::SetUp();
    host = &Make("Host");
    source = &Make("Source", host);
    target = &Make("Target", host);
  }
  // Raw pointers that the fixture never deletes; SetUp assigns them afresh for each test.
  SceneObject *host, *source, *target;
};

// One pass runs whatever the flag says, and executeOnStart adds a second. Each round builds its
// own rig, so the counters start from zero both times.
TEST_F(BinderExecutionTest, StartUpRunsTwoPassesAtTheEndOfTheFirstFrame) {
  for (bool executeOnStart : {true, false}) {
    SCOPED_TRACE(executeOnStart ? "executeOnStart" : "no executeOnStart");
    SceneObject& rig = Make("Rig");
    SceneObject& from = Make("From", &rig);
    SceneObject& to = Make("To", &rig);
    auto* counter = from.AddComponent<BinderCounter>();
    auto* sink = to.AddComponent<BinderCounter>();
    AddBinder(rig, {Link(BindingType::MethodToMethod, &from, "BinderCounter", "Next", &to, "BinderCounter", "Take")},
              [&](ObjectBinder& b) { b.executeOnStart = executeOnStart; });
    // Creating the binder must not run the binding yet; the passes wait for the first frame.
    EXPECT_EQ(counter->calls, 0);
    Frames(1);
    EXPECT_EQ(counter->calls, executeOnStart ? 2 : 1);
    // Ties the two ends together: the sink must hold 2 or 1, the value delivered by the last pass,
    // which shows that the method's result really travels to the target.
    EXPECT_EQ(sink->received, counter->calls);
    Frames(3);
    EXPECT_EQ(counter->calls, executeOnStart ? 2 : 1);  // no more passes unless scheduled
  }
}

TEST_F(BinderExecutionTest, RealtimeBindingsRunOnEveryFixedStep) {
  // The step length equals the frame length passed to Frames below, so each frame holds exactly
  // one fixed step and ticks can be compared with the frame number.
  world().time().fixedDeltaTime = 0.02f;
  auto* stepper = source->AddComponent<BinderStepper>();
  auto* sink = target->AddComponent<BinderValues>();
  AddBinder(*host, {Link(BindingType::FieldToField, source, "BinderStepper", "ticks", target, "BinderValues", "count")},
            [](ObjectBinder& b) { b.isRealtimeUpdate = true; });
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1, 0.02f);
    // The stepper was created first, so the binder copies the count of this very step.
    EXPECT_EQ(stepper->ticks, frame);
    // If the binder ran before the stepper, the sink would lag behind: in frame 2 it would copy 1
    // while ticks went on to 2.
    EXPECT_EQ(sink->count, frame);
  }
}

TEST_F(BinderExecutionTest, WithoutRealtimeUpdateFixedStepsCopyNothing) {
  auto* stepper = source->AddComponent<BinderStepper>();
  auto* sink = target->AddComponent<BinderValues>();
  // The missing-reference check is switched on to show that this periodic work does not itself
  // copy values.
  AddBinder(*host, {Link(BindingType::FieldToField, source, "BinderStepper", "ticks", target, "BinderValues", "count")},
            [](ObjectBinder& b) { b.autoCheckMissingReferences = true; });
  // The step length is not set here, so the ten ticks expected below rely on the default giving
  // one step per 0.02 s frame.
  Frames(10, 0.02f);
  EXPECT_EQ(stepper->ticks, 10);
  EXPECT_EQ(sink->count, 1);  // only the start-up passes, both after the first frame's one step
}

TEST_F(BinderExecutionTest, DisabledBindingRunsNeitherInPassesNorInFixedSteps) {
  auto* stepper = source->AddComponent<BinderStepper>();
  auto* sink = target->AddComponent<BinderValues>();
  BindingData b = Link(BindingType::FieldToField, source, "BinderStepper", "ticks", target, "BinderValues", "count");
  // The flag has to hold on three routes, all exercised here: the start-up passes, the fixed steps
  // and the explicit ExecuteBindings call.
  b.isEnabled = false;
  ObjectBinder& binder = AddBinder(*host, {b}, [](ObjectBinder& o) { o.isRealtimeUpdate = true; });
  Frames(5, 0.02f);
  binder.ExecuteBindings();
  // Proves that fixed steps did happen, so the zero in the sink comes from the disabled binding
  // and not from an idle world.
  EXPECT_EQ(stepper->ticks, 5);
  EXPECT_EQ(sink->count, 0);
}

// Mended: a binding that fails is logged and the pass goes on with the next binding.
TEST_F(BinderExecutionTest, AFailingBindingDoesNotStopThePass) {
  source->AddComponent<BinderCounter>();
  auto* sink = target->AddComponent<BinderValues>();
  sink->text = "kept";
  auto* values = source->AddComponent<BinderValues>();
  values->ratio = 1.5f;
  // The three failing bindings stand before the good one on purpose: ratio can reach the target
  // only if the pass survives each of them. They fail in different ways: a method that throws, an
  // ambiguous name, and a method that needs an argument but gets none.
  ObjectBinder& binder = AddBinder(
      *host, {
                 Link(BindingType::MethodToField, source, "BinderCounter", "Boom", target, "BinderValues", "count"),
                 Link(BindingType::MethodToField, source, "BinderCounter", "Twice", target, "BinderValues", "count"),
                 Link(BindingType::MethodToField, source, "BinderCounter", "Take", target, "BinderValues", "count"),
                 Link(BindingType::FieldToField, source, "BinderValues", "ratio", target, "BinderValues", "ratio"),
             });
  // Called directly, without running a frame, so the start-up passes cannot add further copies of
  // the errors counted below.
  binder.ExecuteBindings();
  EXPECT_EQ(sink->ratio, 1.5f);
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "[ObjectBinder] Error executing binding MethodToField: Source.BinderCounter -> "
                      "Target.BinderValues\nSource Path (Relative): Source\nTarget Path (Relative): Target: boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Target Path (Relative): Target: Ambiguous match found for 'Twice'."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Target Path (Relative): Target: Parameter count mismatch."));
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(BinderExecutionTest, ValidationReportsMissingObjectsWithTheirPaths) {
  // Both objects are null, but only the source gets a path. The expected log therefore has a path
  // line for the source and none for the target.
  BindingData missingBoth = Link(BindingType::FieldToMethod, nullptr, "BinderValues", "ratio", nullptr, "BinderValues",
                                 "Set_ratio");
  missingBoth.sourcePath = "Gone/Away";
  missingBoth.sourcePathMode = PathBindingMode::SceneAbsolute;
  ObjectBinder& binder = AddBinder(*host, {missingBoth}, [](ObjectBinder& b) { b.executeOnStart = false; });
  // Drops whatever was logged while the binder was created, since the whole log is compared next.
  log.Clear();
  binder.ValidateBindings();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "[ObjectBinder] Validating binding: FieldToMethod",
                             "[ObjectBinder] Source object is null",
                             "[ObjectBinder] Source path (SceneAbsolute): Gone/Away",
                             "[ObjectBinder] Target object is null",
                         }));
  // Four lines but three warnings: one of the lines is logged at another level.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(BinderExecutionTest, DetailedLinesOnlyWithDetailedLogging) {
  source->AddComponent<BinderValues>()->count = 3;
  target->AddComponent<BinderValues>();
  // The three bindings cover the outcomes of a pass: a path that leads nowhere, a source without
  // the named component, and a successful copy from an integer field to a float one.
  BindingData unresolved = Link(BindingType::FieldToField, nullptr, "BinderValues", "count", target, "BinderValues",
                                "count");
  unresolved.sourcePath = "Nowhere";
  BindingData noComponent = Link(BindingType::FieldToField, source, "BinderMover", "last", target, "BinderValues",
                                 "text");
  BindingData copy = Link(BindingType::FieldToField, source, "BinderValues", "count", target, "BinderValues", "ratio");
  for (bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "quiet");
    // The rig is a sibling of Source and Target, not their parent. They have no path relative to
    // it, which is why both paths in the expected "Skipped" text are empty.
    SceneObject& rig = Make(detailed ? "Loud" : "Quiet", host);
    ObjectBinder& binder = AddBinder(rig, {unresolved, noComponent, copy}, [&](ObjectBinder& b) {
      b.enableDetailedLogging = detailed;
      b.executeOnStart = false;
    });
    ASSERT_EQ(binder.bindings[0].sourcePath, "Nowhere");  // kept at creation although nothing is there
    log.Clear();
    binder.ExecuteBindings();
    const std::vector<std::string> expected{
        "[ObjectBinder] Failed to rebind source object at path (Relative): Nowhere",
        "[ObjectBinder] Skipped binding execution due to invalid state: FieldToField: Source.BinderMover -> "
        "Target.BinderValues\nSource Path (Relative): \nTarget Path (Relative): ",
        "[ObjectBinder] Field to Field: count (3) -> ratio (3)",
    };
    // The quiet binder logs nothing at all, even though two of its three bindings were skipped.
    EXPECT_EQ(log.Texts(), detailed ? expected : std::vector<std::string>{});
  }
}

TEST_F(BinderExecutionTest, AnUnresolvedPathSkipsTheBindingUntilAnObjectExistsThere) {
  target->AddComponent<BinderValues>();
  BindingData b = Link(BindingType::FieldToField, nullptr, "BinderValues", "count", target, "BinderValues", "count");
  b.sourcePath = "Spawned";
  ObjectBinder& binder = AddBinder(*host, {b}, [](ObjectBinder& o) { o.executeOnStart = false; });
  // This pass finds nothing at "Spawned" and must leave the binding usable, because the next pass
  // tries the path again.
  binder.ExecuteBindings();
  SceneObject& spawned = Make("Spawned", host);
  spawned.AddComponent<BinderValues>()->count = 9;
  binder.ExecuteBindings();
  // The 9 exists only on the spawned object, so it can arrive only if the second pass resolved the
  // path.
  EXPECT_EQ(target->GetComponent<BinderValues>()->count, 9);
}

// The animator of BinderAnimated is left unassigned. The method binding is then refused with a
// warning, while the field binding to the same component still writes its 4.
TEST_F(BinderExecutionTest, UnassignedAnimatorRejectsMethodTargetsOnly) {
  source->AddComponent<BinderValues>()->count = 4;
  auto* animated = target->AddComponent<BinderAnimated>();
  ObjectBinder& binder = AddBinder(
      *host,
      {Link(BindingType::FieldToMethod, source, "BinderValues", "count", target, "BinderAnimated", "Poke"),
       Link(BindingType::FieldToField, source, "BinderValues", "count", target, "BinderAnimated", "value")},
      [](ObjectBinder& b) {
        b.enableDetailedLogging = true;
        b.executeOnStart = false;
      });
  binder.ExecuteBindings();
  EXPECT_EQ(animated->calls, 0);
  EXPECT_EQ(animated->value, 4);
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "[ObjectBinder] Target component BinderAnimated has unassigned animator field"));
}

TEST_F(BinderExecutionTest, MethodSelectionFollowsDeclarationOrder) {
  auto* values = source->AddComponent<BinderValues>();
  // The third component is lost in the call: (1, 2, 3) arrives as Move(Vector2 1, 2).
  values->v3 = {1, 2, 3};
  values->ratio = 2.0f;
  auto* mover = target->AddComponent<BinderMover>();
  // Each case names a BinderValues field and a BinderMover method, then the call the mover should
  // record and the exact log line that explains the choice. An empty call means that nothing was
  // invoked.
  struct Case {
    const char* field;
    const char* method;
    const char* call;
    const char* selection;
  };
  const Case cases[] = {
      // A 3-vector is compatible with the 2-vector overload, the first with one parameter.
      {"v3", "Move", "Move(Vector2 1, 2)",
       "[ObjectBinder] Selected method with compatible single parameter: Move(Vector2)"},
      // Take(Int32) is declared first and a float is compatible with it.
      {"ratio", "Take", "Take(Int32 2)",
       "[ObjectBinder] Selected method with compatible single parameter: Take(Int32)"},
      // No single-parameter overload is compatible with text: the first single-parameter one.
      {"text", "Take", "", "[ObjectBinder] Selected first single parameter method: Take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    // Without this reset, the third case would still see the call recorded by the second, and its
    // empty expectation would fail.
    mover->last.clear();
    log.Clear();
    SceneObject& rig = Make("Rig", host);
    ObjectBinder& binder = AddBinder(
        rig, {Link(BindingType::FieldToMethod, source, "BinderValues", c.field, target, "BinderMover", c.method)},
        [](ObjectBinder& b) {
          b.enableDetailedLogging = true;
          b.executeOnStart = false;
        });
    binder.ExecuteBindings();
    EXPECT_EQ(mover->last, c.call);
    EXPECT_TRUE(log.Has(LogLevel::Info, c.selection)) << ::testing::PrintToString(log.Texts());
  }
  // The log is cleared at the start of each round, so these three checks see the "text" case
  // alone. A method was selected there, but its parameter did not fit, so the call was dropped
  // with this warning.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ObjectBinder] Method parameter mismatch for Take"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ObjectBinder] Multiple methods found for 'Take' on BinderMover:"));
  // The float overload is listed as a candidate, yet in the "ratio" case Take(Int32) won because
  // declaration order counts for more than an exact type.
  EXPECT_TRUE(log.Has(LogLevel::Info, "  - Take(Single)"));
}

TEST_F(BinderExecutionTest, MissingTargetMethodIsAlwaysReported) {
  source->AddComponent<BinderValues>();
  target->AddComponent<BinderValues>();
  // Detailed logging is not requested here, unlike in the tests that expect informational lines.
  ObjectBinder& binder = AddBinder(
      *host, {Link(BindingType::FieldToMethod, source, "BinderValues", "count", target, "BinderValues", "Nope")},
      [](ObjectBinder& b) { b.executeOnStart = false; });
  log.Clear();
  binder.ExecuteBindings();
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"[ObjectBinder] No method named 'Nope' found on BinderValues"});
}

TEST_F(BinderExecutionTest, AddedBindingRunsAtTheEndOfTheFrame) {
  source->AddComponent<BinderValues>()->count = 5;
  auto* sink = target->AddComponent<BinderValues>();
  ObjectBinder& binder = AddBinder(*host, {});
  // Lets the start-up passes finish on the empty list, so the copy seen later must come from the
  // pass that AddBinding schedules.
  Frames(1);
  BindingData b = Link(BindingType::FieldToField, source, "BinderValues", "count", target, "BinderValues", "count");
  binder.AddBinding(b);
  // The paths are filled in by the time AddBinding returns, whereas the value is copied only at
  // the end of the next frame.
  EXPECT_EQ(binder.bindings.back().sourcePath, "Source");
  EXPECT_EQ(binder.bindings.back().targetPath, "Target");
  EXPECT_EQ(sink->count, 0);
  Frames(1);
  EXPECT_EQ(sink->count, 5);
}

TEST_F(BinderExecutionTest, ReplacingAnObjectSchedulesAPassOnlyWhenABindingUsesIt) {
  source->AddComponent<BinderValues>()->count = 1;
  auto* first = target->AddComponent<BinderValues>();
  SceneObject& other = Make("Other", host);
  auto* second = other.AddComponent<BinderValues>();
  ObjectBinder& binder = AddBinder(
      *host, {Link(BindingType::FieldToField, source, "BinderValues", "count", target, "BinderValues", "count")},
      [](ObjectBinder& b) { b.enableDetailedLogging = true; });
  Frames(1);
  EXPECT_EQ(first->count, 1);
  // Compared as a baseline, not with zero, because the binder may still own routines after
  // start-up.
  const size_t idle = world().routines().CountOwnedBy(binder);
  binder.ReplaceGameObject(&Make("Unused"), &other);
  EXPECT_EQ(world().routines().CountOwnedBy(binder), idle);

  // The new value tells the passes apart: the old target must stay at 1 from start-up, and the
  // replacement must receive 2.
  source->GetComponent<BinderValues>()->count = 2;
  binder.ReplaceGameObject(target, &other);
  EXPECT_TRUE(log.Has("[ObjectBinder] Replaced target object Target with Other, new path (Relative): Other"));
  Frames(1);
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(second->count, 2);

  binder.UpdateAllBindingPaths();
  EXPECT_TRUE(log.Has("[ObjectBinder] Updated paths: source (Relative)=Source, target (Relative)=Other"));
}

TEST_F(BinderExecutionTest, AutoRebindPointsEveryBindingAtTheBindersObject) {
  // Source never gets a BinderValues here, so the binding can work only through the component on
  // Host, copying its count into its own ratio.
  auto* own = host->AddComponent<BinderValues>();
  own->count = 6;
  target->AddComponent<BinderValues>();
  ObjectBinder& binder = AddBinder(
      *host, {Link(BindingType::FieldToField, source, "BinderValues", "count", target, "BinderValues", "ratio")},
      [](ObjectBinder& b) {
        b.autoRebindSource = true;
        b.autoRebindTarget = true;
        b.enableDetailedLogging = true;
      });
  // Both ends have already moved when AddBinder returns, before any frame has run.
  EXPECT_EQ(binder.bindings[0].sourceObject.get(), host);
  EXPECT_EQ(binder.bindings[0].targetObject.get(), host);
  // Host is itself the reference object for relative paths, so its path is empty.
  EXPECT_EQ(binder.bindings[0].sourcePath, "");
  // The text names Host twice because the source had already been moved when the target was
  // rebound.
  EXPECT_TRUE(log.Has("[ObjectBinder] Auto-rebind target for binding between Host and Host"));
  Frames(1);
  EXPECT_EQ(own->ratio, 6.0f);
}

}  // namespace
}  // namespace skate::testing
