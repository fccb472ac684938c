#pragma once
// Implemented by a demo scene's component that has something to tell whoever runs the scene from
// the command line: the lines it prints at the end of the run.

#include <string>
#include <vector>

namespace skate {

class DemoReport {
 public:
  virtual ~DemoReport() = default;
  virtual std::vector<std::string> FinalLines() const = 0;
};

}  // namespace skate
