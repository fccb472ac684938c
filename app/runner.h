#pragma once

#include "app/run_options.h"

namespace skate::app {

// Starts the engine, loads the scene and runs it; returns the process exit code.
int Run(const RunOptions& options);

}  // namespace skate::app
