/*
 * Converts calendar fields to and from one count of seconds since 0001-01-01, formats and parses
 * dates, and supplies the current time. Date arithmetic and the check for impossible days go
 * through that count. The clock reads the system time until SetFixed or Advance freezes it; the
 * frozen time is shared by the whole process and stays until UseSystem.
 */
#include "engine/core/clock.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace engine {
namespace {
// Days from 0001-01-01 (proleptic Gregorian), after H. Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
  // negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March. With March as month 0, (153 * month + 2) / 5 gives the days before it: 31
  // for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 0001-01-01 becomes day 306 of era 0, and 306 - 719468 + 719162 = 0.
  return era * 146097 + doe - 719468 + 719162;  // shift the 1970 epoch to 0001-01-01
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z = z - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days so that dividing by 365 gives a year from 0 to 399. The last term
  // keeps the era's final day, 146096, in year 399 rather than 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

struct ClockState {
  bool fixed = false;
  int64_t fixedSeconds = 0;
};
ClockState& State() {
  static ClockState s;
  return s;
}
}  // namespace

int64_t DateTime::DayNumber() const { return DaysFromCivil(year, month, day); }
int64_t DateTime::TotalSeconds() const { return DayNumber() * 86400 + hour * 3600 + minute * 60 + second; }
DateTime DateTime::FromTotalSeconds(int64_t s) {
  // Rounds down for negative counts too, so the rest stays within 0 to 86399: -1 gives day -1 and
  // 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}
int DateTime::DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }  // 0001-01-01 was a Monday

// Tokens are case-sensitive: MM is the month, mm the minute.
std::string DateTime::Format(std::string_view f) const {
  std::string out;
  for (size_t i = 0; i < f.size();) {
    auto starts = [&](std::string_view token) { return f.substr(i, token.size()) == token; };
    if (starts("yyyy")) { out += fmt::format("{:04}", year); i += 4; }
    else if (starts("MM")) { out += fmt::format("{:02}", month); i += 2; }
    else if (starts("dd")) { out += fmt::format("{:02}", day); i += 2; }
    else if (starts("HH")) { out += fmt::format("{:02}", hour); i += 2; }
    else if (starts("mm")) { out += fmt::format("{:02}", minute); i += 2; }
    else if (starts("ss")) { out += fmt::format("{:02}", second); i += 2; }
    else { out += f[i]; ++i; }
  }
  return out;
}

// Each token needs its full count of digits, so "7" does not match MM. Fields the format leaves
// out keep their defaults: "HH:mm" gives a time on 0001-01-01.
std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view f) {
  DateTime t;
  size_t p = 0;
  auto number = [&](size_t digits, int& into) {
    if (p + digits > text.size()) return false;
    int v = 0;
    for (size_t k = 0; k < digits; ++k) {
      char c = text[p + k];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
    }
    into = v;
    p += digits;
    return true;
  };
  for (size_t i = 0; i < f.size();) {
    auto starts = [&](std::string_view token) { return f.substr(i, token.size()) == token; };
    bool ok = true;
    if (starts("yyyy")) { ok = number(4, t.year); i += 4; }
    else if (starts("MM")) { ok = number(2, t.month); i += 2; }
    else if (starts("dd")) { ok = number(2, t.day); i += 2; }
    else if (starts("HH")) { ok = number(2, t.hour); i += 2; }
    else if (starts("mm")) { ok = number(2, t.minute); i += 2; }
    else if (starts("ss")) { ok = number(2, t.second); i += 2; }
    else {
      ok = p < text.size() && text[p] == f[i];
      ++p;
      ++i;
    }
    if (!ok) return std::nullopt;
  }
  // Text left over after the format is a failure.
  if (p != text.size()) return std::nullopt;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  // Reject days past the month's end (31 April and the like).
  DateTime round = FromTotalSeconds(t.TotalSeconds());
  // 31 April converts back as 1 May, so the fields no longer match.
  if (round.day != t.day || round.month != t.month) return std::nullopt;
  return t;
}

// Ignores the time of day: 23:59 to 00:01 the next day is 1.
int64_t DateTime::CalendarDaysBetween(const DateTime& a, const DateTime& b) { return b.DayNumber() - a.DayNumber(); }
double DateTime::MinutesBetween(const DateTime& a, const DateTime& b) {
  return static_cast<double>(b.TotalSeconds() - a.TotalSeconds()) / 60.0;
}

DateTime Clock::Now() {
  if (State().fixed) return DateTime::FromTotalSeconds(State().fixedSeconds);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
DateTime Clock::UtcNow() {
  if (State().fixed) return DateTime::FromTotalSeconds(State().fixedSeconds);
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}
void Clock::SetFixed(const DateTime& now) {
  State().fixed = true;
  State().fixedSeconds = now.TotalSeconds();
}
void Clock::Advance(int64_t seconds) {
  // Advancing a running clock first freezes it at the present local time.
  if (!State().fixed) SetFixed(Now());
  State().fixedSeconds += seconds;
}
void Clock::UseSystem() { State().fixed = false; }
bool Clock::isFixed() { return State().fixed; }

}  // namespace engine
