/*
 * Loads the demo race scene under a fixed random seed and finds its director, which RunToTheFinish
 * then watches while stepping the world.
 */
#include "tests/game/race/demo_race_fixture.h"

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace skate::testing {

void DemoRaceTest::SetUp() {
  WorldTest::SetUp();
  engine::Random::Shared().InitState(7);
  ASSERT_TRUE(world().LoadScene("DemoRace"));
  race = world().FindObjectOfType<DemoRaceDirector>();
  ASSERT_NE(race, nullptr);
}

bool DemoRaceTest::RunToTheFinish(float seconds) {
  // The finish is checked before each step, so a race already over takes none.
  for (int i = 0; i < static_cast<int>(seconds / kStep) && !race->allFinished(); ++i) Steps(1);
  return race->allFinished();
}

engine::SceneObject& DemoRaceTest::RacerObject(const std::string& name) {
  engine::SceneObject* o = world().FindObject(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}

// Looks only at direct children and skips those without a collider; without the parent object the
// list is empty.
std::vector<engine::Collider*> DemoRaceTest::Obstacles() {
  std::vector<engine::Collider*> out;
  if (engine::SceneObject* parent = world().FindObject("Obstacles"))
    for (const auto& child : parent->children())
      if (auto* c = child->GetComponent<engine::Collider>()) out.push_back(c);
  return out;
}

}  // namespace skate::testing
