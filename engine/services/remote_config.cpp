/*
 * Reads the text of a remote value as a number, a whole number or a truth value on each request;
 * text that does not parse ends in one shared exception.
 */
#include "engine/services/remote_config.h"

#include <fmt/format.h>

#include "engine/reflect/number_format.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/service_text.h"

namespace engine {

SKATE_DEFINE_ENUM(FetchStatus, Success, Failure, Cancelled)
SKATE_DEFINE_ENUM(RemoteValueSource, Static, Default, Remote)

namespace {
// Being noreturn, it lets AsBool end without a return. The message carries an excerpt of the
// value.
[[noreturn]] void Refuse(const std::string& text, const char* kind) {
  throw RemoteValueError(fmt::format("The remote value '{}' is not {}", TextExcerpt(text), kind));
}
}  // namespace

double RemoteValue::AsNumber() const {
  NumberStyle style;
  style.allowThousands = false;
  style.allowSymbols = false;
  style.overflowToInfinity = false;
  std::optional<double> v = ParseDouble(text_, NumberFormat::Invariant(), nullptr, style);
  if (!v) Refuse(text_, "a number");
  return *v;
}

int64_t RemoteValue::AsLong() const {
  std::optional<int64_t> v = ParseInt64(text_, NumberFormat::Invariant());
  if (!v) Refuse(text_, "a whole number");
  return *v;
}

bool RemoteValue::AsBool() const {
  std::string_view t = TrimSpace(text_);
  // Spaces around the text are ignored, so " TRUE " gives true, while "yes" or "2" matches neither
  // line and is refused.
  if (EqualsIgnoreCase(t, "true") || t == "1") return true;
  if (EqualsIgnoreCase(t, "false") || t == "0") return false;
  Refuse(text_, "true or false");
}

}  // namespace engine
