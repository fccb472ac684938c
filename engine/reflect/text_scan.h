#pragma once
// What the parsers of typed or authored text share: white space around a word, letter case and the
// parts between separators. ASCII only and independent of the C locale, so that a number, member
// name or path reads the same on every device.

#include <string_view>
#include <vector>

namespace engine {

inline bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

inline std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
  return s;
}

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The parts of `text` between any of the `separators`, empty ones included: "a,,b" gives "a", "",
// "b", and "" gives one empty part.
inline std::vector<std::string_view> SplitText(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  size_t end = text.find_first_of(separators);
  while (end != std::string_view::npos) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
    end = text.find_first_of(separators, start);
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace engine
