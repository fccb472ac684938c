#pragma once
// How much of an outside text (a failure's message, a name from a file) a service's log line quotes,
// so that no answer can flood the log (TextExcerpt, json_limits.h, does the cutting).

#include <cstddef>

#include "engine/reflect/json_limits.h"

namespace engine {

inline constexpr size_t kMaxQuotedServiceText = 200;

}  // namespace engine
