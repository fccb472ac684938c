#pragma once
// The names of the first day's play-time checkpoints, by index (0 to 13): the minutes of play
// after install at which the game reports one.

#include <array>
#include <string_view>

namespace skate {

inline constexpr std::array<std::string_view, 14> kDay0CheckpointNames = {
    "D0_01_minute", "D0_05_minute", "D0_10_minute", "D0_15_minute", "D0_20_minute",
    "D0_25_minute", "D0_30_minute", "D0_40_minute", "D0_50_minute", "D0_60_minute",
    "D0_75_minute", "D0_90_minute", "D0_105_minute", "D0_120_minute",
};

}  // namespace skate
