#include "app/run_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace skate::app {
namespace {

constexpr const char* kUsage =
    "usage: skate-race [--scene NAME] [--seconds N] [--seed S] [--frame-time DT]\n"
    "                  [--data-dir DIR] [--asset-dir DIR] [--verbose] [--help]\n"
    "\n"
    "Runs a scene of the skateboard racer headless, one frame of DT seconds at a time\n"
    "(1/60 unless set), for N simulated seconds, and prints a report once per second.\n"
    "\n"
    "  --scene NAME      scene to load (default DemoRace)\n"
    "  --seconds N       simulated seconds to run (default 10)\n"
    "  --seed S          seed of the game's random numbers; one seed gives one run (default 1)\n"
    "  --frame-time DT   frame length in seconds (default 0.0166667)\n"
    "  --data-dir DIR    folder for saved data (default: the user's data folder)\n"
    "  --asset-dir DIR   folder of the authored data (default: the built-in assets)\n"
    "  --verbose         show the engine's log on stderr\n"
    "  --help            show this text\n";

bool ParseNumber(std::string_view text, double& out) {
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

}  // namespace

bool ParseOptions(int argc, char** argv, RunOptions& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    auto value = [&](std::string_view& into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "skate-race: %s needs a value\n%s", argv[i], kUsage);
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return false;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--scene") {
      if (!value(v)) return exitCode = 2, false;
      o.scene = std::string(v);
    } else if (flag == "--seconds" || flag == "--frame-time") {
      if (!value(v)) return exitCode = 2, false;
      double n = 0;
      if (!ParseNumber(v, n) || n <= 0) {
        std::fprintf(stderr, "skate-race: %s needs a positive number, not '%s'\n", argv[i - 1],
                     std::string(v).c_str());
        return exitCode = 2, false;
      }
      (flag == "--seconds" ? o.seconds : o.frameTime) = n;
    } else if (flag == "--seed") {
      if (!value(v)) return exitCode = 2, false;
      double n = 0;
      if (!ParseNumber(v, n) || n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<uint64_t>(n))) {
        std::fprintf(stderr, "skate-race: --seed needs a whole number from 0 to 4294967295, not '%s'\n",
                     std::string(v).c_str());
        return exitCode = 2, false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (flag == "--data-dir") {
      if (!value(v)) return exitCode = 2, false;
      o.dataDir = std::string(v);
    } else if (flag == "--asset-dir") {
      if (!value(v)) return exitCode = 2, false;
      o.assetDir = std::string(v);
    } else {
      std::fprintf(stderr, "skate-race: unknown flag '%s'\n%s", argv[i], kUsage);
      exitCode = 2;
      return false;
    }
  }
  return true;
}

}  // namespace skate::app
