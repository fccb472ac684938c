#pragma once
// The play day counted from install (0 on the install's UTC date), its label and the interstitial
// interval by install day. Install times are 64-bit tick counts in UTC: units of 100 ns since
// 0001-01-01 00:00. Nothing in the game calls these.

#include <cstdint>
#include <string>

namespace skate {

class InstallDayUtil {
 public:
  // Whole calendar days from the install's UTC date to today's; 0 for ticks of 0 or less and for an
  // install in the future.
  static int GetInstallDayIndexUtc(int64_t installTicksUtc);
  // "D0", "D1", ...
  static std::string GetInstallDayLabelUtc(int64_t installTicksUtc);
  // 300 s on day 0 (the default interstitial interval), 120 s on day 1, 45 s on every later day.
  static int GetCappingSecondsByInstallDayUtc(int64_t installTicksUtc);

  static constexpr int64_t kTicksPerSecond = 10'000'000;
};

}  // namespace skate
