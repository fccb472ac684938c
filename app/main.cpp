// skate-race: runs a scene of the game headless at a fixed frame time and reports on it.

#include "app/run_options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  skate::app::RunOptions options;
  int exitCode = 0;
  if (!skate::app::ParseOptions(argc, argv, options, exitCode)) return exitCode;
  return skate::app::Run(options);
}
