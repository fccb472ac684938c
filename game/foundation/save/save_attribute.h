#pragma once
// The saved-game marker on a field. A class marks a field when it registers it:
//
//   t.Field("coin", &RaceDataCenter::coin).Saved();
//
// The saved-game walk (serializable_data.h) writes and restores exactly the marked fields it reaches.
// Meant for int, float, string and bool fields; other types cannot be held by the document.

#include <string_view>

#include "engine/reflect/type_info.h"

namespace skate {

struct SaveAttribute {
  // The attribute's name in the registry, as TypeBuilder's Saved() records it.
  static constexpr std::string_view kName = "Save";

  static bool IsOn(const engine::FieldInfo& field) { return field.saved || field.HasAttribute(kName); }
};

}  // namespace skate
