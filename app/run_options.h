#pragma once

#include <cstdint>
#include <string>

namespace skate::app {

struct RunOptions {
  std::string scene = "DemoRace";
  double seconds = 10.0;
  double frameTime = 1.0 / 60.0;
  uint32_t seed = 1;
  std::string dataDir;   // where saves go; the user's data folder when empty
  std::string assetDir;  // where authored data is read from; the built-in folder when empty
  bool verbose = false;  // engine log lines on the console
};

// Parses the command line. Returns false when the program should stop at once with exitCode (after
// --help, or after a bad flag, which is reported on stderr).
bool ParseOptions(int argc, char** argv, RunOptions& options, int& exitCode);

}  // namespace skate::app
