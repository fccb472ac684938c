#pragma once
// The 32 named layers of scene objects (shared by display and physics).

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflect/value.h"

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static const std::string& Name(int layer);           // "" for an unnamed layer
  static int NameToLayer(std::string_view name);       // -1 for an unknown name
  static void SetName(int layer, std::string name);
  static LayerMask Mask(std::initializer_list<std::string_view> names);  // unknown names are left out
  static void ResetToDefaults();  // Default, TransparentFX, Ignore Raycast, Water, UI
};

}  // namespace engine
