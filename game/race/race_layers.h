#pragma once
// The physics layers of the race. "Obstacle": what slows a racer that hits it, and what the lane
// avoidance of computer racers and the demo's player driver look for ahead. "Ripper": volumes a
// racer's obstacle detector only announces (effects and sounds follow from the scene). "Player": the
// player's racer, told apart from the computer racers by the zones that only the player sets off
// (coin pick-ups).
// Data files name them, so the names are given as soon as the game's library is loaded, before any
// scene or template is read.

namespace skate {

inline constexpr int kObstacleLayer = 9;  // next to the road layer
inline constexpr const char* kObstacleLayerName = "Obstacle";
inline constexpr int kRipperLayer = 10;
inline constexpr const char* kRipperLayerName = "Ripper";
inline constexpr int kPlayerLayer = 11;
inline constexpr const char* kPlayerLayerName = "Player";

}  // namespace skate
