#pragma once
// Texts that come from outside (a service's answer, a failure's message) as they may appear in a log
// line: cut to a bounded length so that no answer can flood the log.

#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t kMaxLoggedServiceText = 200;

// The text itself when short enough, else its first kMaxLoggedServiceText bytes (not splitting a
// UTF-8 character) followed by "...".
std::string LogSafeText(std::string_view text, size_t maxBytes = kMaxLoggedServiceText);

}  // namespace engine
