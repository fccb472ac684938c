#pragma once
// An image asset, known here by its name and size; the pixels belong to a drawing back end.

#include <string>

#include "engine/core/assets.h"

namespace engine {

class World;

class Texture : public DataAsset {
  SKATE_TYPE(Texture, DataAsset)

 public:
  int width = 0;   // pixels
  int height = 0;  // pixels

  static void Bind(TypeBuilder<Texture>& t);
};

class Texture2D : public Texture {
  SKATE_TYPE(Texture2D, Texture)

 public:
  // A texture made in code, kept by the world's asset store.
  static Texture2D& Create(World& world, std::string name, int width, int height);
};

}  // namespace engine
