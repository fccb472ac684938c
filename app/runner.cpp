#include "app/runner.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/storage/data_folder.h"

namespace skate::app {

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
  if (!engine::SceneCatalog::Find(o.scene)) {
    std::string known;
    for (const auto& n : engine::SceneCatalog::RegisteredNames()) known += (known.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "skate-race: unknown scene '%s' (scenes: %s)\n", o.scene.c_str(), known.c_str());
    return 1;
  }
  world.LoadScene(o.scene);

  const long frames = std::lround(o.seconds / o.frameTime);
  double nextReport = 1.0;
  for (long f = 1; f <= frames; ++f) {
    world.Step(static_cast<float>(o.frameTime));
    double t = world.time().realtimeSinceStartup;
    if (t + 1e-9 >= nextReport) {
      std::printf("%s\n", fmt::format("t={:.2f}s frame={} active={}", t, world.time().frameCount,
                                      world.ObjectCount(true))
                              .c_str());
      nextReport += 1.0;
    }
  }
  world.Quit();
  return 0;
}

}  // namespace skate::app
