#include "app/main_job.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "app/play_report.h"
#include "app/player_driver.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace skate::app {
namespace {

constexpr const char* kBootstrapScene = "Bootstrap";
// The screens are laid out for a phone held upright.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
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
  return PlayThrough(world, o, [](const std::string& line) { std::printf("%s\n", line.c_str()); }).exitCode;
}

PlayThroughResult PlayThrough(engine::World& world, const RunOptions& o,
                              const std::function<void(const std::string&)>& print) {
  PlayThroughResult result;
  const std::optional<engine::DateTime> start = StartDate(o.date);
  if (!start) {
    std::fprintf(stderr, "skate-race: the start date '%.64s' is not a date\n", o.date.c_str());
    result.exitCode = 2;
    return result;
  }
  GameClock clock(*start);
  engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
  PlayReport report(world, print);
  PlayerDriver driver(world, report, o.seed);
  if (!world.LoadScene(kBootstrapScene)) {
    std::fprintf(stderr, "skate-race: the scene \"%s\" could not be loaded\n", kBootstrapScene);
    result.exitCode = 1;
    return result;
  }
  const auto dt = static_cast<float>(o.frameTime);
  const double limit = kMainGameWithin + kSecondsPerLevel * o.levels;
  double simulated = 0;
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
      result.exitCode = 1;
      return result;
    }
    if (simulated >= limit) {
      std::fprintf(stderr, "skate-race: %d of %d levels played in %.0f simulated seconds; the play-through is stuck%s\n",
                   report.levelsCompleted(), o.levels, limit,
                   report.stages().empty() ? "" : fmt::format(" after \"{}\"", report.stages().back()).c_str());
      result.exitCode = 1;
      break;
    }
  }
  world.Quit();  // saves the game into the data folder
  print(report.Summary(driver.upgradesBought()));
  result.simulatedSeconds = simulated;
  result.levelsCompleted = report.levelsCompleted();
  return result;
}

}  // namespace skate::app
