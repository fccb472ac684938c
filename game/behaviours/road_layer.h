#pragma once
// The physics layer of road colliders. Racer templates put their road ray on it and level pieces put
// their road meshes on it; data files name it "Road", so the name is given as soon as the game's
// library is loaded, before any scene or template is read.

namespace skate {

inline constexpr int kRoadLayer = 8;  // the first layer after the engine's reserved ones
inline constexpr const char* kRoadLayerName = "Road";

}  // namespace skate
