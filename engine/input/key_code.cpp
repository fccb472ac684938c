/*
 * Describes KeyCode to the reflection layer as a list of names and numbers. The table is built on
 * the first call of SkateEnumType, and later calls return the same pointer. The registrar at the
 * end is given a lambda that makes this call.
 */
#include "engine/input/key_code.h"

#include "engine/reflect/type_builder.h"

namespace engine {

// Written out by hand: the member list is longer than the enumeration macro takes.
const TypeInfo* SkateEnumType(KeyCode*) {
  using K = KeyCode;
  // Name and enumerator are passed separately and nothing here compares them, so a renamed key has
  // to be changed in both places.
  auto m = [](const char* name, K k) { return EnumMember{name, static_cast<int64_t>(k)}; };
  // A function-local static, so the table is ready whichever caller comes first, also during
  // static initialization.
  static const TypeInfo* info = detail::DefineEnum(
      "KeyCode", typeid(KeyCode),
      {m("None", K::None), m("Backspace", K::Backspace), m("Tab", K::Tab), m("Return", K::Return),
       m("Escape", K::Escape), m("Space", K::Space), m("Alpha0", K::Alpha0), m("Alpha1", K::Alpha1),
       m("Alpha2", K::Alpha2), m("Alpha3", K::Alpha3), m("Alpha4", K::Alpha4), m("Alpha5", K::Alpha5),
       m("Alpha6", K::Alpha6), m("Alpha7", K::Alpha7), m("Alpha8", K::Alpha8), m("Alpha9", K::Alpha9),
       m("A", K::A), m("B", K::B), m("C", K::C), m("D", K::D), m("E", K::E), m("F", K::F), m("G", K::G),
       m("H", K::H), m("I", K::I), m("J", K::J), m("K", K::K), m("L", K::L), m("M", K::M), m("N", K::N),
       m("O", K::O), m("P", K::P), m("Q", K::Q), m("R", K::R), m("S", K::S), m("T", K::T), m("U", K::U),
       m("V", K::V), m("W", K::W), m("X", K::X), m("Y", K::Y), m("Z", K::Z), m("Delete", K::Delete),
       m("UpArrow", K::UpArrow), m("DownArrow", K::DownArrow), m("RightArrow", K::RightArrow),
       m("LeftArrow", K::LeftArrow), m("F1", K::F1), m("F2", K::F2), m("F3", K::F3), m("F4", K::F4),
       m("F5", K::F5), m("F6", K::F6), m("F7", K::F7), m("F8", K::F8), m("F9", K::F9), m("F10", K::F10),
       m("F11", K::F11), m("F12", K::F12), m("RightShift", K::RightShift), m("LeftShift", K::LeftShift),
       m("RightControl", K::RightControl), m("LeftControl", K::LeftControl), m("RightAlt", K::RightAlt),
       m("LeftAlt", K::LeftAlt)});
  return info;
}
// The null pointer only selects the overload by its type; the function does not read it.
static const detail::TypeRegistrar skate_keycode_registrar{[] { return SkateEnumType(static_cast<KeyCode*>(nullptr)); }};

}  // namespace engine
