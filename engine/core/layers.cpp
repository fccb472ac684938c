/*
 * Keeps one process-wide table of layer names, filled with the defaults on first use, and turns
 * names into indices and bit masks by linear search. Nothing here locks the table, and references
 * from Name() show later renames.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

const std::string& Layers::Name(int layer) {
  static const std::string kNone;
  if (layer < 0 || layer >= kCount) return kNone;
  return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // "Water" and "UI" give 1<<4 | 1<<5 = 48. The unsigned 1 keeps the shift to bit 31 well
    // defined.
    if (l >= 0) bits |= 1u << l;
  }
  return LayerMask(bits);
}

void Layers::ResetToDefaults() {
  auto& n = Names();
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
