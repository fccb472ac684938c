// The chance event, the button lock and the active-object condition.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "game/presentation/widgets/button_lock_controller.h"
#include "game/presentation/widgets/check_object_active_condition.h"
#include "game/presentation/widgets/random_single_event.h"
#include "tests/game/presentation/presentation_probe.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

// Exercises three independent widgets that turn a state or a draw into events or switches. For the
// two event widgets a probe component is wired as a persistent listener by method name, and its
// counters tell which event fired. The button lock is checked through the button and the two
// indicator objects it switches.
class SmallWidgetsTest : public WorldTest {};

TEST_F(SmallWidgetsTest, TheChanceEventFiresAsOftenAsItsChance) {
  auto* probe = Make("Probe").AddComponent<PresentationProbe>();
  auto* chance = Make("Chance").AddComponent<RandomSingleEvent>();
  chance->onEvent.AddPersistentListener(probe, "Hit", engine::ListenerMode::Void);
  struct Case {
    float chance;
    int low, high;  // fires out of 1000 draws
  };
  // Chances 1 and 0 must hold without exception. For 0.3 the expected count is 300 with a spread
  // of about 14.5, so the band of 50 either way leaves room for ordinary luck.
  for (const Case c : {Case{1, 1000, 1000}, Case{0, 0, 0}, Case{0.3f, 250, 350}}) {
    SCOPED_TRACE(c.chance);
    // One probe serves all three cases, so its count restarts here.
    probe->hits = 0;
    chance->chance = c.chance;
    for (int i = 0; i < 1000; ++i) chance->TryRandom();
    EXPECT_GE(probe->hits, c.low);
    EXPECT_LE(probe->hits, c.high);
  }
}

TEST_F(SmallWidgetsTest, TheButtonLockSwapsItsIndicatorsAndTakesTheAuthoredStateAtStart) {
  engine::SceneObject& o = Make("Upgrade");
  auto* button = o.AddComponent<engine::Button>();
  engine::SceneObject& lockIcon = Make("Lock", &o);
  engine::SceneObject& price = Make("Price", &o);
  auto* lock = o.AddComponent<ButtonLockController>();
  lock->targetButton = button;
  lock->lockObject = &lockIcon;
  lock->unlockObject = &price;
  lock->isLockedOnStart = true;
  // The authored lock is applied in this frame, so the fields above have to be set before it runs.
  Frames(1);
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(lockIcon.activeSelf());
  EXPECT_FALSE(price.activeSelf());

  lock->UnlockButton();
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(lockIcon.activeSelf());
  EXPECT_TRUE(price.activeSelf());

  // With no lock icon assigned, the button and the price are still switched.
  lock->lockObject = nullptr;  // every part is optional
  lock->LockButton();
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(price.activeSelf());
}

TEST_F(SmallWidgetsTest, TheConditionAsksWhetherTheObjectIsActiveInTheHierarchy) {
  auto* probe = Make("Probe").AddComponent<PresentationProbe>();
  engine::SceneObject& panel = Make("Panel");
  engine::SceneObject& badge = Make("Badge", &panel);
  auto* check = Make("Check").AddComponent<CheckObjectActiveCondition>();
  check->check_object = &badge;
  check->event_true.AddPersistentListener(probe, "Hit", engine::ListenerMode::Void);
  // The two events lead to different probe methods, so a wrong branch shows up in the wrong
  // counter.
  check->event_false.AddPersistentListener(probe, "Take", engine::ListenerMode::Float, engine::Value(1.0f));

  check->CheckActive();
  panel.SetActive(false);  // the badge's own switch is still on
  // The first check ran under an active panel and raised the true event; this one raises the false
  // event because the parent is off.
  check->CheckActive();
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->values, 1);

  check->check_object = nullptr;
  check->CheckActive();
  // The sum is still 2, so a missing object raises neither event.
  EXPECT_EQ(probe->hits + probe->values, 2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "CheckObjectActiveCondition: check_object is not set."));
}

}  // namespace
}  // namespace skate::testing
