#pragma once
// Number formats for reading and writing numbers as text. The invariant format (point as decimal
// separator) is the one authored data uses; the device format follows the player's language and is
// what text typed or shown on the device uses. Only the device format can be changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NumberFormat {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string negativeSign = "-";
  std::string positiveSign = "+";

  static const NumberFormat& Invariant();
  static const NumberFormat& Device();
  // Sets the device format (the invariant one until set).
  static void SetDevice(NumberFormat format);
  static void ResetDevice();
};

// How much a parser accepts besides the digits. White space around the number and one leading sign
// are always accepted.
struct NumberStyle {
  bool allowDecimalPoint = true;
  bool allowExponent = true;
  bool allowThousands = false;  // group separators between the digits of the integer part
  // Accepts "Infinity", "-Infinity" and "NaN" (any letter case) for floating kinds.
  bool allowSymbols = true;
  // A floating number beyond the kind's range reads as the infinity of its sign; without this it
  // fails with the overflow text. A non-zero number too small for the kind reads as a zero either way.
  bool overflowToInfinity = true;

  static constexpr NumberStyle Integer() { return {false, false, false, false}; }
  static constexpr NumberStyle Float() { return {}; }
  // Floats as people type them: "1,234.5" in the invariant format.
  static constexpr NumberStyle FloatWithGroups() { return {true, true, true, true}; }
};

// The failure texts of the parsers, as callers log them.
inline constexpr const char* kBadNumberFormatMessage = "Input string was not in a correct format.";
// "Value was either too large or too small for an Int32." ("a Single", "a Double").
std::string NumberOverflowMessage(std::string_view typeName);

// Parsers. Each returns the number, or nothing with `error` set to one of the texts above.
std::optional<int32_t> ParseInt32(std::string_view text, const NumberFormat& format, std::string* error = nullptr,
                                  NumberStyle style = NumberStyle::Integer());
std::optional<int64_t> ParseInt64(std::string_view text, const NumberFormat& format, std::string* error = nullptr,
                                  NumberStyle style = NumberStyle::Integer());
std::optional<float> ParseFloat(std::string_view text, const NumberFormat& format, std::string* error = nullptr,
                                NumberStyle style = NumberStyle::Float());
std::optional<double> ParseDouble(std::string_view text, const NumberFormat& format, std::string* error = nullptr,
                                  NumberStyle style = NumberStyle::Float());

// Shortest text that reads back as the same number, written in `format` ("2.5" or "2,5").
std::string FormatNumber(float v, const NumberFormat& format = NumberFormat::Invariant());
std::string FormatNumber(double v, const NumberFormat& format = NumberFormat::Invariant());
std::string FormatNumber(int64_t v, const NumberFormat& format = NumberFormat::Invariant());

// The double nearest to the shortest decimal text of a float: 0.1f becomes 0.1, not
// 0.10000000149011612, so that floats written as JSON numbers read as authored.
double FloatToShortestDouble(float v);

}  // namespace engine
