#pragma once
// Object names as race log lines show them: authored names are outside input, so a line quotes at
// most the first 80 bytes of one.

#include <string>
#include <string_view>

#include "engine/reflect/json_limits.h"

namespace skate {

inline constexpr size_t kShownNameLength = 80;

inline std::string ShownName(std::string_view name) { return engine::TextExcerpt(name, kShownNameLength); }

}  // namespace skate
