/*
 * Runs the app inside the test process with stdout and stderr captured as strings, and splits such
 * text into lines for tests to compare.
 */
#include "tests/app/run/run_capture.h"

#include <gtest/gtest.h>

#include "app/runner.h"

namespace skate::testing {

RunOutput RunCaptured(const app::RunOptions& options) {
  RunOutput r;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  r.code = app::Run(options);
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // Only text ended by a newline counts: "a\nb" gives just "a".
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

}  // namespace skate::testing
