/*
 * Resets process-wide state around each test's world, with a fixed random seed so that runs draw
 * the same sequence.
 */
#include "tests/support/world_test.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/reflect/asset_folder.h"
#include "game/foundation/event_graph/event_manager.h"

namespace skate::testing {

void WorldTest::SetUp() {
  engine::Random::Shared().InitState(1);
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  EventManager::Clear();  // the bus is process-wide: no test sees another's subscriptions
  world_ = std::make_unique<engine::World>();
}

void WorldTest::TearDown() {
  // The world goes before the bus is cleared, so nothing its teardown leaves there survives.
  world_.reset();
  EventManager::Clear();
  engine::Clock::UseSystem();
}

void WorldTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world_->Step(dt);
}

}  // namespace skate::testing
