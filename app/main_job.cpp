#include "app/main_job.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "app/play_report.h"
#include "app/player_driver.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace skate::app {
namespace {

constexpr const char* kBootstrapScene = "Bootstrap";
// Simulated seconds within which the bootstrap's hold must have given way to "MainGame": the loader
// needs a few frames, so this only catches a target scene that never comes.
constexpr double kMainGameWithin = 10.0;
// Simulated seconds one level may take from its announcement to the next level's: load, countdown,
// a race of about a minute and a half, result, reward and garage. Past it the run is reported stuck.
constexpr double kSecondsPerLevel = 300.0;

// The game clock follows simulated time in whole seconds, so dates, days played and the session's
// five-minute check come out the same on every run.
class GameClock {
 public:
  explicit GameClock(const engine::DateTime& start) { engine::Clock::SetFixed(start); }
  ~GameClock() { engine::Clock::UseSystem(); }
  void Advance(double seconds) {
    carry_ += seconds;
    const double whole = std::floor(carry_);
    if (whole < 1) return;
    engine::Clock::Advance(static_cast<int64_t>(whole));
    carry_ -= whole;
  }

 private:
  double carry_ = 0;
};

}  // namespace

int RunMainJob(engine::World& world, const RunOptions& o) {
  const std::optional<engine::DateTime> start = StartDate(o.date);
  if (!start) {
    std::fprintf(stderr, "skate-race: the start date '%.64s' is not a date\n", o.date.c_str());
    return 2;
  }
  GameClock clock(*start);
  PlayReport report(world, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  PlayerDriver driver(world, report, o.seed);
  if (!world.LoadScene(kBootstrapScene)) {
    std::fprintf(stderr, "skate-race: the scene \"%s\" could not be loaded\n", kBootstrapScene);
    return 1;
  }
  const auto dt = static_cast<float>(o.frameTime);
  const double limit = kMainGameWithin + kSecondsPerLevel * o.levels;
  double simulated = 0;
  int exitCode = 0;
  while (!(report.levelsCompleted() >= o.levels && driver.idle())) {
    world.Step(dt);
    simulated += dt;
    clock.Advance(dt);
    report.AfterFrame();
    driver.AfterFrame();
    // The loader stays silent when its target scene cannot load (its log may be off), so the
    // main job is the one to say so.
    if (!report.mainGameActive() && simulated >= kMainGameWithin) {
      std::fprintf(stderr, "skate-race: \"%s\" did not open \"MainGame\" within %.0f simulated seconds\n",
                   kBootstrapScene, kMainGameWithin);
      return 1;
    }
    if (simulated >= limit) {
      std::fprintf(stderr, "skate-race: %d of %d levels played in %.0f simulated seconds; the play-through is stuck%s\n",
                   report.levelsCompleted(), o.levels, limit,
                   report.stages().empty() ? "" : fmt::format(" after \"{}\"", report.stages().back()).c_str());
      exitCode = 1;
      break;
    }
  }
  world.Quit();  // saves the game into the data folder
  std::printf("%s\n", report.Summary(driver.upgradesBought()).c_str());
  return exitCode;
}

}  // namespace skate::app
