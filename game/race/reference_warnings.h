#pragma once
// Scene references that a race component cannot work without in one of its steps: a missing one is
// warned about once per component and reference, and the step that needs it is skipped.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace skate {

class ReferenceWarnings {
 public:
  // Whether `ref` is set and alive; the first time reference number `slot` (0..31) is found missing
  // the log gets "<prefix><owner>: no <field> set; <skipped>".
  template <class T>
  bool Present(const engine::Ref<T>& ref, int slot, std::string_view prefix, std::string_view owner,
               std::string_view field, std::string_view skipped, const engine::Object* context) {
    if (ref) return true;
    WarnOnce(slot, prefix, owner, field, skipped, context);
    return false;
  }

 private:
  void WarnOnce(int slot, std::string_view prefix, std::string_view owner, std::string_view field,
                std::string_view skipped, const engine::Object* context);

  uint32_t warned_ = 0;  // one bit per reference already warned about
};

}  // namespace skate
