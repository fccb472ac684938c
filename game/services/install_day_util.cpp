/*
 * Turns an install time into a day number by comparing UTC calendar dates, then derives the label
 * and the interstitial interval from it.
 */
#include "game/services/install_day_util.h"

#include <fmt/format.h>

#include "engine/core/clock.h"

namespace skate {
namespace {

constexpr int kDay0CappingSeconds = 300;
constexpr int kDay1CappingSeconds = 120;
constexpr int kLaterCappingSeconds = 45;

}  // namespace

// Dates count, not elapsed hours: an install at 23:59 UTC is on day 1 two minutes later, which
// already shortens the interval from 300 to 120 seconds.
int InstallDayUtil::GetInstallDayIndexUtc(int64_t installTicksUtc) {
  if (installTicksUtc <= 0) return 0;
  const engine::DateTime installed = engine::DateTime::FromTotalSeconds(installTicksUtc / kTicksPerSecond);
  const int64_t days = engine::Clock::UtcNow().DayNumber() - installed.DayNumber();
  // Ticks reach only some 29,000 years: the count always fits.
  return days < 0 ? 0 : static_cast<int>(days);
}

std::string InstallDayUtil::GetInstallDayLabelUtc(int64_t installTicksUtc) {
  return fmt::format("D{}", GetInstallDayIndexUtc(installTicksUtc));
}

int InstallDayUtil::GetCappingSecondsByInstallDayUtc(int64_t installTicksUtc) {
  switch (GetInstallDayIndexUtc(installTicksUtc)) {
    case 0: return kDay0CappingSeconds;
    case 1: return kDay1CappingSeconds;
    default: return kLaterCappingSeconds;
  }
}

}  // namespace skate
