#pragma once
// A shader asset: its name and the property names it declares. Property names can also be turned
// into process-wide integer ids, so that code setting a property every frame need not compare texts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

class Shader : public DataAsset {
  SKATE_TYPE(Shader, DataAsset)

 public:
  std::vector<std::string> properties;  // declared property names ("_Color", "_BlurIntensity")

  bool Declares(std::string_view property) const;

  // The same id for the same name for the whole run; ids start at 1.
  static int PropertyToID(std::string_view name);
  // The name of an id handed out by PropertyToID; empty for any other number.
  static const std::string& PropertyName(int id);

  static void Bind(TypeBuilder<Shader>& t);
};

}  // namespace engine
