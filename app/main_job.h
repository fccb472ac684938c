#pragma once
// The game itself, headless: "Bootstrap" opens "MainGame", the player driver plays the levels asked
// for through injected input, and quitting saves the game. Returns the process exit code.

#include "app/run_options.h"

namespace engine {
class World;
}

namespace skate::app {

int RunMainJob(engine::World& world, const RunOptions& options);

}  // namespace skate::app
