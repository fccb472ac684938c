#pragma once
// Wall-clock date and time in local time, behind a clock that tests can set: daily missions, days
// played and sessions read it. The install-day utilities read UTC.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  static DateTime FromTotalSeconds(int64_t seconds);  // since 0001-01-01 00:00:00
  int64_t TotalSeconds() const;
  int64_t DayNumber() const;  // days since 0001-01-01
  int DayOfWeek() const;      // 0 = Sunday
  DateTime Date() const { return {year, month, day, 0, 0, 0}; }
  DateTime AddSeconds(int64_t s) const { return FromTotalSeconds(TotalSeconds() + s); }
  DateTime AddMinutes(int64_t m) const { return AddSeconds(m * 60); }
  DateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }

  // Custom formats with yyyy, MM, dd, HH, mm, ss; other characters are copied.
  std::string Format(std::string_view format) const;
  static std::optional<DateTime> Parse(std::string_view text, std::string_view format);
  // The invariant general form "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const { return Format("MM/dd/yyyy HH:mm:ss"); }

  // Whole calendar days from a to b (b later gives a positive count), and elapsed minutes.
  static int64_t CalendarDaysBetween(const DateTime& a, const DateTime& b);
  static double MinutesBetween(const DateTime& a, const DateTime& b);

  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.TotalSeconds() <=> b.TotalSeconds(); }
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.TotalSeconds() == b.TotalSeconds(); }
};

class Clock {
 public:
  static DateTime Now();     // local time
  static DateTime UtcNow();  // UTC; a fixed clock gives its one time as both
  static void SetFixed(const DateTime& now);
  static void Advance(int64_t seconds);  // moves a fixed clock on
  static void UseSystem();
  static bool isFixed();
};

}  // namespace engine
