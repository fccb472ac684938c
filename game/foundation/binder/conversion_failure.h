#pragma once
// Why one value could not be converted. A refusal is a number that the target type cannot hold as
// the binding allows (precision lost with lossy conversions off, or out of range): the binding then
// leaves its target unchanged. Any other failure falls back to a default value.

#include <stdexcept>
#include <string>

namespace skate {

class ConversionFailure : public std::runtime_error {
 public:
  explicit ConversionFailure(const std::string& message, bool refusal = false)
      : std::runtime_error(message), refusal_(refusal) {}
  bool isRefusal() const { return refusal_; }

 private:
  bool refusal_;
};

}  // namespace skate
