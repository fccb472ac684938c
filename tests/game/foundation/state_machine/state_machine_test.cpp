// The generic state machine: changes reported with the previous and new state, none for the
// current one, and listeners already seeing the new state.

#include "game/foundation/state_machine/state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the state machine with enum, shared pointer and string states and checks which calls to
// ChangeState reach the listeners. The listener records each reported pair and also reads the
// machine from inside the callback, so both the arguments and the stored state are compared.
enum class Mode { Idle, Riding, Falling };

TEST(StateMachineTest, ReportsEveryChangeWithPreviousAndNewState) {
  skate::StateMachine<Mode> machine;
  std::vector<std::pair<Mode, Mode>> changes;
  std::vector<Mode> seenInside;
  machine.OnStateChanged.Subscribe(engine::Delegate<void(Mode, Mode)>([&](Mode from, Mode to) {
    changes.emplace_back(from, to);
    // Read during the callback: it matches the new state only if the machine stores the state
    // before it notifies.
    seenInside.push_back(machine.CurrentState());
  }));

  EXPECT_EQ(machine.CurrentState(), Mode::Idle);
  // The machine already starts in Idle, so this call must report nothing.
  machine.ChangeState(Mode::Idle);
  machine.ChangeState(Mode::Riding);
  machine.ChangeState(Mode::Riding);
  machine.ChangeState(Mode::Idle);

  EXPECT_EQ(changes, (std::vector<std::pair<Mode, Mode>>{{Mode::Idle, Mode::Riding}, {Mode::Riding, Mode::Idle}}));
  EXPECT_EQ(seenInside, (std::vector<Mode>{Mode::Riding, Mode::Idle}));
}

TEST(StateMachineTest, EmptyValuesCountAsEqualAndWithoutListenersAChangeStillHappens) {
  skate::StateMachine<std::shared_ptr<std::string>> machine;
  int changes = 0;
  machine.OnStateChanged.Subscribe(
      engine::Delegate<void(std::shared_ptr<std::string>, std::shared_ptr<std::string>)>(
          [&](std::shared_ptr<std::string>, std::shared_ptr<std::string>) { ++changes; }));
  // The initial shared pointer is empty and equals nullptr, so this is no change.
  machine.ChangeState(nullptr);
  EXPECT_EQ(changes, 0);

  skate::StateMachine<std::string> quiet;
  quiet.ChangeState("Riding");
  EXPECT_EQ(quiet.CurrentState(), "Riding");
}

}  // namespace
