#pragma once
// The game itself, headless: "Bootstrap" opens "MainGame", the player driver plays the levels asked
// for through injected input, and quitting saves the game. Returns the process exit code.

#include <functional>
#include <string>

#include "app/run_options.h"

namespace engine {
class World;
}

namespace skate::app {

// What a play-through came to.
struct PlayThroughResult {
  int exitCode = 0;
  double simulatedSeconds = 0;
  int levelsCompleted = 0;
};

// Plays in a world whose outside services are in place, writing every report line to `print`.
PlayThroughResult PlayThrough(engine::World& world, const RunOptions& options,
                              const std::function<void(const std::string&)>& print);

// The same, printing on standard output; returns the exit code.
int RunMainJob(engine::World& world, const RunOptions& options);

}  // namespace skate::app
