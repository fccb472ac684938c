// Hooks that run before the first scene: once per hub, in order, a failing one logged.

#include "engine/services/startup_hooks.h"

#include <gtest/gtest.h>

#include "tests/engine/services/services_test.h"

namespace {
// The hooks live outside the fixture, so they report through globals, which TearDown has to reset
// for the next test.
std::vector<std::string> g_ran;
bool g_fail = false;
}  // namespace

SKATE_BEFORE_FIRST_SCENE(FirstTestHook) {
  // Recorded before the throw, so a failing run still leaves "first" in the list and proves the
  // hook was entered.
  g_ran.push_back("first");
  if (g_fail) throw std::runtime_error("could not activate");
}
SKATE_BEFORE_FIRST_SCENE(SecondTestHook) {
  // The flag must already read true while hooks run; otherwise "?" lands in the list and both
  // order checks fail.
  g_ran.push_back(services.ranBeforeFirstScene() ? "second" : "?");
}

namespace skate::testing {
namespace {

class StartupHooksTest : public ServicesTest {
 protected:
  void TearDown() override {
    g_ran.clear();
    g_fail = false;
    ServicesTest::TearDown();
  }
};

TEST_F(StartupHooksTest, EachHookRunsOncePerHubInOrder) {
  hub().RunBeforeFirstScene();
  hub().RunBeforeFirstScene();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StartupHooksTest, AFailingHookIsLoggedAndTheNextStillRuns) {
  g_fail = true;
  hub().RunBeforeFirstScene();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[StartupHooks] FirstTestHook failed: could not activate"));
}

}  // namespace
}  // namespace skate::testing
