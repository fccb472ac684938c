#pragma once
// The play-time checkpoints: the minutes of play after install at which the game reports one, and
// the event names of each day's checkpoints, by index (the first day 0 to 13, days 1 and 7 0 to 5).

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace skate {

inline constexpr std::array<int, 14> kDay0CheckpointMinutes = {1, 5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 90, 105, 120};

inline constexpr std::array<std::string_view, 14> kDay0CheckpointNames = {
    "D0_01_minute", "D0_05_minute", "D0_10_minute", "D0_15_minute", "D0_20_minute",
    "D0_25_minute", "D0_30_minute", "D0_40_minute", "D0_50_minute", "D0_60_minute",
    "D0_75_minute", "D0_90_minute", "D0_105_minute", "D0_120_minute",
};
inline constexpr std::array<std::string_view, 6> kDay1CheckpointNames = {
    "D1_05_minute", "D1_15_minute", "D1_30_minute", "D1_60_minute", "D1_90_minute", "D1_120_minute",
};
inline constexpr std::array<std::string_view, 6> kDay7CheckpointNames = {
    "D7_05_minute", "D7_15_minute", "D7_30_minute", "D7_60_minute", "D7_90_minute", "D7_120_minute",
};

// The name at `index`, or nothing for an index outside the list.
inline std::optional<std::string_view> CheckpointName(std::span<const std::string_view> names, int index) {
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return std::nullopt;
  return names[static_cast<size_t>(index)];
}

}  // namespace skate
