#pragma once
// Field binder of a text label's text, on an object under the label's.

#include <string>

#include "engine/ui/text.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class LettrixtextBinder : public ComponentMemberBinder<engine::Text, std::string> {
  SKATE_TYPE(LettrixtextBinder, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<LettrixtextBinder>& t);

 protected:
  std::string Read(const engine::Text& b) const override { return b.text(); }
  void Write(engine::Text& b, const std::string& value) override { b.setText(value); }
};

}  // namespace skate
