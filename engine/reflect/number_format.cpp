/*
 * Reads numbers from text in a given format and style, and writes numbers in a format. Parsing has
 * two stages: Scan takes off the format's signs and separators and rewrites the number in C
 * notation, then ParseInteger or ParseReal hands that text to std::from_chars and turns range
 * errors into a message, an infinity or a zero. Writing runs the other way, from plain C text
 * through Localize. The device format is one process-wide object, changed through SetDevice and
 * ResetDevice.
 */
#include "engine/reflect/number_format.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/reflect/text_scan.h"

namespace engine {
namespace {

// A function-local static is built on first use, so code that runs during static initialisation
// can use it too.
NumberFormat& DeviceSlot() {
  static NumberFormat device;
  return device;
}

// An empty prefix counts as no match. Without that, an empty group separator would match forever
// in Scan's loop and consume nothing.
bool Consume(std::string_view& s, std::string_view prefix) {
  if (prefix.empty() || s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// A number rewritten in the C form ("-12.5e3") that std::from_chars reads.
struct Scanned {
  // Stays empty when `symbol` is not Number, so callers look at the symbol first.
  std::string text;           // sign, digits, '.', 'e', exponent
  bool negative = false;
  bool hasFraction = false;   // a non-zero digit after the decimal separator
  int magnitude = 0;          // decimal exponent of the leading digit, roughly (for out-of-range results)
  bool isZero = true;
  enum { Number, Infinity, NaN } symbol = Number;
};

// Succeeds only if the whole trimmed input is one number. On failure `out` may be partly filled
// and must not be used.
bool Scan(std::string_view input, const NumberFormat& f, NumberStyle style, Scanned& out) {
  std::string_view s = TrimSpace(input);
  if (Consume(s, f.negativeSign)) out.negative = true;
  else Consume(s, f.positiveSign);
  if (style.allowSymbols) {
    if (EqualsIgnoreCase(s, "Infinity") || s == "\u221E") {
      out.symbol = Scanned::Infinity;
      return true;
    }
    if (EqualsIgnoreCase(s, "NaN")) {
      out.symbol = Scanned::NaN;
      return true;
    }
  }
  // Only a minus is copied, because std::from_chars does not accept a leading plus.
  if (out.negative) out.text.push_back('-');
  int intDigits = 0, leadingFracZeros = 0;
  bool seenPoint = false, significant = false;
  while (!s.empty()) {
    char c = s.front();
    if (c >= '0' && c <= '9') {
      out.text.push_back(c);
      if (c != '0') out.isZero = false;
      if (!seenPoint) {
        // Leading zeros do not count towards the magnitude: "007" gives one integer digit.
        if (significant || c != '0') ++intDigits, significant = true;
      } else {
        if (c != '0') out.hasFraction = true;
        if (!significant && c == '0') ++leadingFracZeros;
        if (c != '0') significant = true;
      }
      s.remove_prefix(1);
      continue;
    }
    bool digitSoFar = out.text.size() > (out.negative ? 1u : 0u);
    // A group separator counts only after a digit and before the decimal separator. Group widths
    // are not checked, so "1,23" reads as 123 in the invariant format.
    if (!seenPoint && style.allowThousands && digitSoFar && Consume(s, f.groupSeparator)) continue;
    if (!seenPoint && style.allowDecimalPoint && Consume(s, f.decimalSeparator)) {
      seenPoint = true;
      out.text.push_back('.');
      continue;
    }
    break;
  }
  // Refuses empty input, a lone sign and a lone decimal separator.
  bool anyDigit = out.text.find_first_of("0123456789") != std::string::npos;
  if (!anyDigit) return false;
  int exponent = 0;
  if (!s.empty() && style.allowExponent && (s.front() == 'e' || s.front() == 'E')) {
    s.remove_prefix(1);
    std::string exp;
    // The exponent's sign as the format writes it (FormatNumber localises it) or in ASCII.
    if (Consume(s, f.negativeSign) || Consume(s, "-")) exp.push_back('-');
    else if (!Consume(s, f.positiveSign)) Consume(s, "+");
    size_t digits = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
      exp.push_back(s.front());
      s.remove_prefix(1);
      ++digits;
    }
    // An exponent letter needs digits after it, so "5e" fails as a whole.
    if (digits == 0) return false;
    auto [p, ec] = std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // An exponent too long for an int is clamped to a value still far outside the range of a
    // double, so the result is decided as for any other out-of-range number.
    if (ec != std::errc()) exponent = exp.front() == '-' ? -100000 : 100000;
    (void)p;
    out.text.push_back('e');
    out.text += std::to_string(exponent);
  }
  if (!s.empty()) return false;
  // "250" gives 3 and "0.002" gives -2.
  out.magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exponent;
  return true;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle style,
                                const char* typeName) {
  // Switched off whatever the caller asked for, since the conversion below reads plain integer
  // digits only.
  style.allowExponent = false;
  style.allowSymbols = false;
  Scanned sc;
  auto fail = [&](std::string msg) -> std::optional<Int> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  if (!Scan(text, f, style, sc)) return fail(kBadNumberFormatMessage);
  // "2.0" passes as 2 when the style allows a decimal point, while "2.5" is refused with the
  // overflow text, not the format one.
  if (sc.hasFraction) return fail(NumberOverflowMessage(typeName));
  std::string digits = sc.text.substr(0, sc.text.find('.'));
  // ".0" and "-.0" leave no integer digits, and both read as 0.
  if (digits == "-" || digits.empty()) digits = "0";
  Int v{};
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc::result_out_of_range) return fail(NumberOverflowMessage(typeName));
  if (ec != std::errc() || p != digits.data() + digits.size()) return fail(kBadNumberFormatMessage);
  return v;
}

template <class Real>
std::optional<Real> ParseReal(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle style,
                              const char* typeName) {
  Scanned sc;
  if (!Scan(text, f, style, sc)) {
    if (error) *error = kBadNumberFormatMessage;
    return std::nullopt;
  }
  if (sc.symbol == Scanned::Infinity)
    return sc.negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
  if (sc.symbol == Scanned::NaN) return std::numeric_limits<Real>::quiet_NaN();
  Real v{};
  const char* begin = sc.text.data();
  const char* end = begin + sc.text.size();
  auto [p, ec] = std::from_chars(begin, end, v, std::chars_format::general);
  // from_chars gives the same error at both ends of the range and leaves v unmodified, so the
  // magnitude tells them apart: "1e400" has 401 and counts as too large, "1e-400" has -399 and
  // becomes zero.
  if (ec == std::errc::result_out_of_range) {
    // Too large reads as infinity (or fails, as the style says) and too small as zero, keeping the sign.
    const bool tooLarge = !sc.isZero && sc.magnitude > 0;
    if (tooLarge && !style.overflowToInfinity) {
      if (error) *error = NumberOverflowMessage(typeName);
      return std::nullopt;
    }
    Real r = tooLarge ? std::numeric_limits<Real>::infinity() : Real(0);
    return sc.negative ? -r : r;
  }
  if (ec != std::errc() || p != end) {
    if (error) *error = kBadNumberFormatMessage;
    return std::nullopt;
  }
  return v;
}

// One pass replaces each character once, so a sign or separator just inserted is not replaced
// again. The minus of an exponent changes as well, which Scan accepts when reading back. No group
// separators are added.
std::string Localize(std::string text, const NumberFormat& f) {
  if (f.decimalSeparator == "." && f.negativeSign == "-") return text;
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '.') out += f.decimalSeparator;
    else if (c == '-') out += f.negativeSign;
    else out.push_back(c);
  }
  return out;
}

}  // namespace

const NumberFormat& NumberFormat::Invariant() {
  static const NumberFormat invariant;
  return invariant;
}
// Refers to the live slot, so a reference that is kept sees later changes of the device format.
const NumberFormat& NumberFormat::Device() { return DeviceSlot(); }
void NumberFormat::SetDevice(NumberFormat format) { DeviceSlot() = std::move(format); }
void NumberFormat::ResetDevice() { DeviceSlot() = NumberFormat(); }

std::string NumberOverflowMessage(std::string_view typeName) {
  // The article follows the sound of the type name: "an Int32", "a Single".
  const bool vowel = !typeName.empty() && std::string_view("AEIOU").find(typeName.front()) != std::string_view::npos;
  return fmt::format("Value was either too large or too small for {} {}.", vowel ? "an" : "a", typeName);
}

std::optional<int32_t> ParseInt32(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle s) {
  return ParseInteger<int32_t>(text, f, error, s, "Int32");
}
std::optional<int64_t> ParseInt64(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle s) {
  return ParseInteger<int64_t>(text, f, error, s, "Int64");
}
std::optional<float> ParseFloat(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle s) {
  return ParseReal<float>(text, f, error, s, "Single");
}
std::optional<double> ParseDouble(std::string_view text, const NumberFormat& f, std::string* error, NumberStyle s) {
  return ParseReal<double>(text, f, error, s, "Double");
}

std::string FormatNumber(float v, const NumberFormat& f) {
  // Handled before fmt, which would write "inf", a spelling that Scan does not accept.
  if (std::isinf(v)) return v < 0 ? f.negativeSign + "Infinity" : "Infinity";
  if (std::isnan(v)) return "NaN";
  return Localize(fmt::format("{}", v), f);
}
std::string FormatNumber(double v, const NumberFormat& f) {
  if (std::isinf(v)) return v < 0 ? f.negativeSign + "Infinity" : "Infinity";
  if (std::isnan(v)) return "NaN";
  return Localize(fmt::format("{}", v), f);
}
std::string FormatNumber(int64_t v, const NumberFormat& f) { return Localize(std::to_string(v), f); }

double FloatToShortestDouble(float v) {
  // Infinities and NaN have no decimal digits to go through, so they are widened directly.
  if (!std::isfinite(v)) return static_cast<double>(v);
  std::array<char, 32> buf;
  // to_chars writes no terminating zero, so the returned end marks where the text stops for the
  // read back.
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  if (ec != std::errc()) return static_cast<double>(v);
  double d = 0;
  std::from_chars(buf.data(), end, d);
  return d;
}

}  // namespace engine
