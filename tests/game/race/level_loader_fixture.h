#pragma once
// A level loader on a top-level object "Level" in a fresh world per test, templates and
// configurations made in code, and a recorder of the loader's events with the frame each came in.
//
// Templates carry an ApplyData at their root (at its default timing unless a test changes it) and
// a child "Body" with a LevelProbe; a probe configuration writes LevelProbe.power on "Body".

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/apply/apply_data.h"
#include "game/race/level_config_so.h"
#include "game/race/runtime_level_loader.h"
#include "tests/support/world_test.h"

namespace skate::testing {

// What the probe configurations write.
class LevelProbe : public engine::Behaviour {
  SKATE_TYPE(LevelProbe, engine::Behaviour)

 public:
  int power = 0;
  static void Bind(engine::TypeBuilder<LevelProbe>& t);
};

class LevelLoaderTest : public WorldTest {
 protected:
  void SetUp() override;

  // A template "name" with an ApplyData at its root and a child "Body" carrying a LevelProbe.
  engine::Template& MakeTemplate(const std::string& name);
  // A configuration setting LevelProbe.power on "Body" to `power`, kept by the world's assets.
  ApplyDataConfig& ProbeConfig(const std::string& name, int power);
  LevelConfigSO& MakeLevel(const std::string& name);
  LevelConfigSO::LevelEntity& Add(LevelConfigSO& level, engine::Template* prefab, const std::string& name = "",
                                  ApplyDataConfig* config = nullptr);

  // The instance of that name under the level root.
  engine::SceneObject* Placed(const std::string& name) const;
  int PowerOf(const std::string& name) const;
  // Runs frames and notes the frame number of every loader event, as "event@frame".
  void Step(int frames = 1);

  engine::SceneObject* root = nullptr;
  RuntimeLevelLoader* loader = nullptr;
  int frame = 0;  // frames stepped since SetUp
  std::vector<std::string> events;
};

}  // namespace skate::testing
