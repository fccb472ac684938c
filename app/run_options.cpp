/*
 * Reads the command line from left to right into RunOptions, so a repeated flag keeps its last
 * value. ParseOptions returns true when the run may go on; otherwise it has printed its message
 * and set the exit code, 0 for help and 2 for bad input, and main returns that code at once.
 * Fields are written as they are read, so after a failure the options may be half filled.
 */
#include "app/run_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace skate::app {
namespace {

// Goes to stdout when asked for and to stderr after a missing value or an unknown flag. The
// defaults are plain text here, so a change to those of RunOptions needs one here too.
constexpr const char* kUsage =
    "usage: skate-race [--levels N] [--date D] [--scene NAME] [--seconds N] [--seed S]\n"
    "                  [--frame-time DT] [--data-dir DIR] [--asset-dir DIR] [--verbose] [--help]\n"
    "\n"
    "Plays the skateboard racer headless, one frame of DT seconds at a time (1/60 unless set):\n"
    "from the \"Bootstrap\" scene into \"MainGame\", N levels in a row (load, countdown, race,\n"
    "result and reward, garage, next level), then quits, which saves the game into the data\n"
    "folder; a later run on the same folder goes on from there. It prints a line per stage, a\n"
    "line per simulated second of racing and a summary. With --scene it runs that one scene for\n"
    "--seconds and reports on it once per second.\n"
    "\n"
    "  --levels N        levels to play (default 2)\n"
    "  --date D          the game clock's start, yyyy-MM-dd or \"yyyy-MM-dd HH:mm:ss\"\n"
    "                    (default 2025-03-01 09:00:00); it moves on with simulated time\n"
    "  --scene NAME      run this scene on its own in place of the game (DemoRace, ...)\n"
    "  --seconds N       simulated seconds a --scene run lasts (default 10)\n"
    "  --seed S          seed of the game's random numbers; one seed gives one run (default 1)\n"
    "  --frame-time DT   frame length in seconds (default 0.0166667)\n"
    "  --data-dir DIR    folder for saved data (default: the user's data folder)\n"
    "  --asset-dir DIR   folder of the authored data (default: the built-in assets)\n"
    "  --verbose         show the engine's log on stderr\n"
    "  --help            show this text\n";

// Copies the view because strtod needs a terminated string, which a view does not promise. On
// failure out may already be overwritten, so callers must not use it.
bool ParseNumber(std::string_view text, double& out) {
  if (text.size() > 64) return false;
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text has to be used up: "12x" stops at the x and fails, while "1e3" passes as 1000.
  // Empty text needs its own test, as there end also points at the terminator.
  return end && *end == '\0' && !s.empty();
}

}  // namespace

// Tries the longer form first and returns nothing when neither fits. The main job calls it again
// on the same text, so both places accept the same dates.
std::optional<engine::DateTime> StartDate(const std::string& text) {
  if (auto full = engine::DateTime::Parse(text, "yyyy-MM-dd HH:mm:ss")) return full;
  return engine::DateTime::Parse(text, "yyyy-MM-dd");
}

bool ParseOptions(int argc, char** argv, RunOptions& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // Moves i on to the value, so the loop does not read it as a flag. Whatever follows is taken
    // as it is: "--scene --verbose" asks for a scene named "--verbose".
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
      // The comma sets the exit code first and then yields false as the return value.
      if (!value(v)) return exitCode = 2, false;
      o.scene = std::string(v);
    } else if (flag == "--seconds" || flag == "--frame-time") {
      if (!value(v)) return exitCode = 2, false;
      double n = 0;
      if (!ParseNumber(v, n) || n <= 0) {
        // i already stands on the value here, so the flag's own name is one place back.
        std::fprintf(stderr, "skate-race: %s needs a positive number, not '%s'\n", argv[i - 1],
                     std::string(v).c_str());
        return exitCode = 2, false;
      }
      (flag == "--seconds" ? o.seconds : o.frameTime) = n;
    } else if (flag == "--seed") {
      if (!value(v)) return exitCode = 2, false;
      double n = 0;
      // The upper bound is the largest 32-bit unsigned value. The range is tested before the cast,
      // since converting a double that does not fit is undefined; a fraction such as 2.5 comes
      // back as 2, differs and is refused.
      if (!ParseNumber(v, n) || n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<uint64_t>(n))) {
        std::fprintf(stderr, "skate-race: --seed needs a whole number from 0 to 4294967295, not '%s'\n",
                     std::string(v).c_str());
        return exitCode = 2, false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (flag == "--levels") {
      if (!value(v)) return exitCode = 2, false;
      double n = 0;
      // Same order as for the seed: range first, then the round trip through int that refuses
      // fractions. "1e1" counts as 10 levels.
      if (!ParseNumber(v, n) || n < 1 || n > 1000 || n != static_cast<double>(static_cast<int>(n))) {
        std::fprintf(stderr, "skate-race: --levels needs a whole number from 1 to 1000, not '%.64s'\n",
                     std::string(v).c_str());
        return exitCode = 2, false;
      }
      o.levels = static_cast<int>(n);
    } else if (flag == "--date") {
      if (!value(v)) return exitCode = 2, false;
      o.date = std::string(v);
      // Checked here so that a bad date ends with code 2 before the run starts; only the text is
      // kept. The message shows at most 64 characters of it.
      if (!StartDate(o.date)) {
        std::fprintf(stderr, "skate-race: --date needs yyyy-MM-dd or \"yyyy-MM-dd HH:mm:ss\", not '%.64s'\n",
                     o.date.c_str());
        return exitCode = 2, false;
      }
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
  // exitCode is left as the caller set it, since it has meaning only when false is returned.
  return true;
}

}  // namespace skate::app
