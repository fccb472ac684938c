/*
 * Measures how deeply JSON text nests and shortens values and plain text for quoting in messages.
 * The nesting check scans raw characters, so it can run before any parsing. JsonExcerpt serialises
 * until its buffer has passed the limit, and that excess is the signal for TextExcerpt to trim it
 * and add the dots.
 */
#include "engine/reflect/json_limits.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kCut = "...";

// Writes `j` into `out` until `out` is longer than `max`; each level writes at least one character,
// so the recursion is as shallow as the excerpt is short.
void WriteExcerpt(const Json& j, std::string& out, size_t max) {
  if (out.size() > max) return;
  if (j.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& e : j) {
      // Checked between elements too, so a long array ends at the limit instead of adding a comma
      // for each remaining element.
      if (out.size() > max) return;
      if (!first) out += ',';
      first = false;
      WriteExcerpt(e, out, max);
    }
    out += ']';
  } else if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (out.size() > max) return;
      if (!first) out += ',';
      first = false;
      WriteExcerpt(Json(TextExcerpt(it.key(), max)), out, max);
      out += ':';
      WriteExcerpt(it.value(), out, max);
    }
    out += '}';
  } else if (j.is_string() && j.get_ref<const std::string&>().size() > max) {
    WriteExcerpt(Json(j.get_ref<const std::string&>().substr(0, max + 1)), out, max);
  } else {
    // Replacing invalid UTF-8 keeps dump from throwing while a message is being built.
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

// A counter replaces recursion: "[[1],[2]]" reaches depth 2, so a limit of 2 lets it pass and a
// limit of 1 stops at the second bracket.
bool JsonNestsDeeperThan(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        // A stray closing bracket leaves the unsigned count at zero rather than wrapping it.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

std::string TooDeepMessage(size_t limit) { return fmt::format("arrays and objects nest deeper than {} levels", limit); }

std::string JsonExcerpt(const Json& value, size_t max) {
  std::string out;
  WriteExcerpt(value, out, max);
  if (out.size() <= max) return out;
  return TextExcerpt(out, max);
}

// The dots come on top of `max`, so a cut result can have max + 3 bytes.
std::string TextExcerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t end = max;
  // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx).
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  std::string out(text.substr(0, end));
  out += kCut;
  return out;
}

std::string TextEnding(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // Moving forward from here can only shorten the tail below `max` bytes.
  size_t start = text.size() - max;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  std::string out(kCut);
  out += text.substr(start);
  return out;
}

}  // namespace engine
