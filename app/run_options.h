#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"

namespace skate::app {

struct RunOptions {
  std::string scene;      // a scene to run on its own; empty: the game itself, from "Bootstrap"
  double seconds = 10.0;  // how long a scene given by --scene runs
  int levels = 2;         // levels the game plays before it quits
  std::string date = "2025-03-01 09:00:00";  // the clock's start, "yyyy-MM-dd[ HH:mm:ss]"
  double frameTime = 1.0 / 60.0;
  uint32_t seed = 1;
  std::string dataDir;   // where saves go; the user's data folder when empty
  std::string assetDir;  // where authored data is read from; the built-in folder when empty
  bool verbose = false;  // engine log lines on the console
};

// The clock's start as the options give it; none when the text is not a date.
std::optional<engine::DateTime> StartDate(const std::string& text);

// Parses the command line. Returns false when the program should stop at once with exitCode (after
// --help, or after a bad flag, which is reported on stderr).
bool ParseOptions(int argc, char** argv, RunOptions& options, int& exitCode);

}  // namespace skate::app
