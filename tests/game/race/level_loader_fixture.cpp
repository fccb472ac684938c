/*
 * Builds what a level loader test needs in code. SetUp places the loader and records its events,
 * MakeTemplate and ProbeConfig make a template and a configuration that fit together by name, and
 * Add joins the two in one entity of a level. Step then moves the world on, and PowerOf reads
 * which value reached the placed instance.
 */
#include "tests/game/race/level_loader_fixture.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate::testing {

void LevelProbe::Bind(engine::TypeBuilder<LevelProbe>& t) { t.Field("power", &LevelProbe::power); }

void LevelLoaderTest::SetUp() {
  WorldTest::SetUp();
  root = &Make("Level");
  loader = root->AddComponent<RuntimeLevelLoader>();
  loader->loadOnStart = false;
  // The generic lambda drops its arguments, so one recorder fits events with and without a
  // payload. It reads `frame` when the event is raised, not when it subscribes.
  auto note = [this](const char* name) { return [this, name](auto...) { events.push_back(std::string(name) + "@" + std::to_string(frame)); }; };
  loader->onLevelOnStart.Subscribe(note("onLevelOnStart"));
  loader->onLevelOnStartObj.Subscribe(note("onLevelOnStartObj"));
  loader->onLevelStart.Subscribe(note("onLevelStart"));
  loader->onLevelStarted.Subscribe(note("onLevelStarted"));
  loader->onLevelStartedObj.Subscribe(note("onLevelStartedObj"));
}

engine::Template& LevelLoaderTest::MakeTemplate(const std::string& name) {
  engine::Template& t = world().CreateTemplate(name);
  t.root().AddComponent<ApplyData>();
  world().CreateObject("Body", &t.root()).AddComponent<LevelProbe>();
  return t;
}

ApplyDataConfig& LevelLoaderTest::ProbeConfig(const std::string& name, int power) {
  auto config = std::make_unique<ApplyDataConfig>();
  config->setName(name);
  config->AddFieldEntry("Body", "LevelProbe", "power", std::to_string(power), "");
  return *static_cast<ApplyDataConfig*>(world().assets().Keep(std::move(config)));
}

LevelConfigSO& LevelLoaderTest::MakeLevel(const std::string& name) {
  auto level = std::make_unique<LevelConfigSO>();
  level->setName(name);
  return *static_cast<LevelConfigSO*>(world().assets().Keep(std::move(level)));
}

LevelConfigSO::LevelEntity& LevelLoaderTest::Add(LevelConfigSO& level, engine::Template* prefab,
                                                 const std::string& name, ApplyDataConfig* config) {
  LevelConfigSO::LevelEntity& e = level.entities.emplace_back();
  e.name = name;
  e.prefab = prefab;
  e.configAsset = config;
  e.rotation = engine::math::kIdentity;
  return e;
}

engine::SceneObject* LevelLoaderTest::Placed(const std::string& name) const { return root->FindChild(name); }

// -1 means that the instance, its "Body" or the probe is missing; 0 is a probe no configuration
// has written.
int LevelLoaderTest::PowerOf(const std::string& name) const {
  engine::SceneObject* o = Placed(name);
  engine::SceneObject* body = o ? o->FindChild("Body") : nullptr;
  LevelProbe* probe = body ? body->GetComponent<LevelProbe>() : nullptr;
  return probe ? probe->power : -1;
}

void LevelLoaderTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Counted before the world steps, so an event raised during the first step is noted "@1".
    ++frame;
    world().Step(1.0f / 60.0f);
  }
}

}  // namespace skate::testing

// Registered without its namespace, as ProbeConfig's entry spells it.
SKATE_REGISTER_TYPE_NAMED(skate::testing::LevelProbe, "LevelProbe")
