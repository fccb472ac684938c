#pragma once
// The physics layer of obstacles on the road: what the lane avoidance of computer racers and the
// demo's player driver look for ahead. Data files name it "Obstacle", so the name is given as soon
// as the game's library is loaded, before any scene or template is read.

namespace skate {

inline constexpr int kObstacleLayer = 9;  // next to the road layer
inline constexpr const char* kObstacleLayerName = "Obstacle";

}  // namespace skate
