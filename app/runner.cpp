#include "app/runner.h"

#include "app/main_job.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/services/scripted/scripted_services.h"
#include "engine/services/services.h"
#include "engine/storage/data_folder.h"
#include "game/race/demo_race_director.h"
#include "game/race/demo_race_report.h"
#include "game/race/demos/demo_report.h"

namespace skate::app {
namespace {

// The errors logged while a scene loads: a file that cannot be read or parsed leaves the scene
// without what it names, which the run would only report as a wrong race.
class LoadErrors : public engine::LogSink {
 public:
  LoadErrors() { engine::Log::AddSink(this); }
  ~LoadErrors() override { engine::Log::RemoveSink(this); }
  void Write(const engine::LogEntry& e) override {
    if (e.level == engine::LogLevel::Error) texts.push_back(e.text);
  }
  std::vector<std::string> texts;
};

// The scenes built in code and those of the asset folder's scenes/, sorted.
std::string KnownScenes() {
  std::vector<std::string> names = engine::SceneCatalog::RegisteredNames();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine::AssetFolder::Path() + "/scenes", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

}  // namespace

int Run(const RunOptions& o) {
  engine::Log::SetConsoleLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
  engine::Random::Shared().InitState(o.seed);
  if (!o.dataDir.empty()) engine::DataFolder::Set(o.dataDir);
  // Authored data: --asset-dir, else SKATE_ASSET_DIR from the environment, else the built-in folder.
  engine::AssetFolder::SetDefault(SKATE_ASSET_DIR);
  if (std::error_code ec; !o.assetDir.empty() && !std::filesystem::is_directory(o.assetDir, ec)) {
    std::fprintf(stderr, "skate-race: --asset-dir '%s' is not a folder\n", o.assetDir.c_str());
    return 2;
  }
  engine::AssetFolder::SetOverride(o.assetDir);
  engine::DataFiles::Install();

  engine::World world;
  // The outside services answer as the main job's scenario says (offline when it cannot be read),
  // and what must run before the first scene runs now.
  engine::ScriptedServices::InstallFromAsset(world, engine::ServiceScenario::kMainJobPath);
  engine::Services::Of(world).RunBeforeFirstScene();
  if (o.scene.empty()) return RunMainJob(world, o);
  if (!engine::SceneCatalog::Find(o.scene)) {
    std::fprintf(stderr, "skate-race: unknown scene '%s' (scenes: %s)\n", o.scene.c_str(), KnownScenes().c_str());
    return 1;
  }
  {
    LoadErrors errors;
    world.LoadScene(o.scene);
    if (!errors.texts.empty()) {
      std::fprintf(stderr, "skate-race: scene '%s' did not load:\n", o.scene.c_str());
      for (const std::string& e : errors.texts) std::fprintf(stderr, "  %s\n", e.c_str());
      return 1;
    }
  }
  // A scene with a demo race reports on its racers; any other scene on the frame loop, and at the end
  // a demo scene with a report of its own prints it.
  const engine::Ref<skate::DemoRaceDirector> race = world.FindObjectOfType<skate::DemoRaceDirector>();

  const long frames = std::lround(o.seconds / o.frameTime);
  double nextReport = 1.0;
  for (long f = 1; f <= frames; ++f) {
    world.Step(static_cast<float>(o.frameTime));
    double t = world.time().realtimeSinceStartup;
    if (t + 1e-9 >= nextReport) {
      if (race)
        PrintLines(skate::DemoRaceReport::SecondLines(*race, t));
      else
        std::printf("%s\n", fmt::format("t={:.2f}s frame={} active={}", t, world.time().frameCount,
                                        world.ObjectCount(true))
                                .c_str());
      nextReport += 1.0;
    }
  }
  if (race)
    PrintLines(skate::DemoRaceReport::FinalLines(*race));
  else if (const skate::DemoReport* report = world.FindObjectOfType<skate::DemoReport>())
    PrintLines(report->FinalLines());
  world.Quit();
  return 0;
}

}  // namespace skate::app
