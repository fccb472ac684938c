#pragma once
// Texts of values in the log lines of the spline mesh components, in the forms their maintainers read
// elsewhere in the engine's log: "True" / "False", vectors as "(1.00, 2.00, 3.00)" and boxes as
// "Center: (...), Extents: (...)".

#include <string>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace skate::mesh_text {

inline const char* Bool(bool b) { return b ? "True" : "False"; }

inline std::string Vec(const engine::Vec3& v) { return engine::math::ToString(v); }

inline std::string Box(const engine::Bounds& b) {
  return "Center: " + engine::math::ToString(b.center) + ", Extents: " + engine::math::ToString(b.extents);
}

// An object's name, or "null" when there is none.
inline std::string NameOf(const engine::Object* o) { return o ? o->name() : std::string("null"); }

}  // namespace skate::mesh_text
