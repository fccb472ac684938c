/*
 * Blends colours and converts them to and from text. Parsing takes either a colour name or '#'
 * with hex digits, and gives no value for anything else. Writing always uses eight digits, so
 * channels outside 0 to 1 are clamped and do not survive a round trip.
 */
#include "engine/core/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string Color::ToString() const { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a); }

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names must be lower case, as ParseHtml lowers its input before comparing. Some differ from the
// constants in Color: "green" is 128/255 here, while Color::Green() is full green, which this
// table calls "lime".
const std::pair<const char*, Color> kNamed[] = {
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},        {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"magenta", {1, 0, 1, 1}},     {"white", {1, 1, 1, 1}},
    {"silver", {0.752941f, 0.752941f, 0.752941f, 1}}, {"grey", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"gray", {0.501961f, 0.501961f, 0.501961f, 1}}, {"black", {0, 0, 0, 1}},
    {"orange", {1, 0.647059f, 0, 1}}, {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
    {"maroon", {0.501961f, 0, 0, 1}}, {"green", {0, 0.501961f, 0, 1}}, {"olive", {0.501961f, 0.501961f, 0, 1}},
    {"navy", {0, 0, 0.501961f, 1}},  {"teal", {0, 0.501961f, 0.501961f, 1}}, {"aqua", {0, 1, 1, 1}},
};
}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, color] : kNamed)
      if (lower == name) return color;
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  // Checking every digit first lets the helpers below use HexDigit without meeting its -1.
  for (char c : hex)
    if (HexDigit(c) < 0) return std::nullopt;
  // Multiplying by 17 doubles the digit: '8' becomes 0x88, or 136.
  auto nib = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
  auto byte = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
  switch (hex.size()) {
    case 3: return Color(nib(0), nib(1), nib(2), 1);
    case 4: return Color(nib(0), nib(1), nib(2), nib(3));
    case 6: return Color(byte(0), byte(2), byte(4), 1);
    case 8: return Color(byte(0), byte(2), byte(4), byte(6));
    // Any other length fails, including a lone '#'.
    default: return std::nullopt;
  }
}

std::string Color::ToHtml() const {
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, written 80.
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ch(r), ch(g), ch(b), ch(a));
}

}  // namespace engine
