#pragma once
// Runs the traffic-jam generator in a scene: at its first frame it generates one level with the
// generator on its object (its level number, the generator's difficulty and vehicle count), shows
// it as the generator's preview level and builds it from the car and truck templates. At the end of
// a command-line run it prints the level and its grid.

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "game/race/demos/demo_report.h"
#include "game/race/demos/pavo/traffic_jam_generator.h"

namespace skate {

class TrafficJamDemo : public engine::Behaviour, public DemoReport {
  SKATE_TYPE(TrafficJamDemo, engine::Behaviour)

 public:
  int levelNumber = 1;
  engine::Ref<engine::Template> carPrefab;
  engine::Ref<engine::Template> truckPrefab;

  TrafficJamLevelSO* Level() const { return level.get(); }
  int SpawnedCount() const { return spawned; }

  // The level's grid, one text line per row from the top: "T" the target, a letter per other
  // vehicle (A for vehicle 1, B for 2, ...), "." a free cell, and ">" after the exit row.
  static std::vector<std::string> GridLines(const TrafficJamLevelSO& level);
  std::vector<std::string> FinalLines() const override;

  static void Bind(engine::TypeBuilder<TrafficJamDemo>& t);

 protected:
  void OnStart() override;

 private:
  engine::Ref<TrafficJamLevelSO> level;
  int spawned = 0;
};

}  // namespace skate
