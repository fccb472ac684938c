#pragma once
// Runs the app as the command line does, capturing what it prints.

#include <string>
#include <vector>

#include "app/run_options.h"

namespace skate::testing {

struct RunOutput {
  int code = 0;
  std::string out, err;
};

RunOutput RunCaptured(const app::RunOptions& options);
// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace skate::testing
