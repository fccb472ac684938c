#pragma once
// RGBA colour with float channels in [0, 1] (values outside are kept, as lights and HDR tints use them).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  static Color Lerp(const Color& a, const Color& b, float t);  // t clamped
  // "RGBA(1.000, 0.000, 0.000, 1.000)"
  std::string ToString() const;
  // HTML syntax: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a known colour name ("red", "cyan", ...).
  static std::optional<Color> ParseHtml(std::string_view text);
  // "#RRGGBBAA"
  std::string ToHtml() const;
};

}  // namespace engine
